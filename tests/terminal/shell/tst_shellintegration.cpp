#include "terminal/shell/shellintegration.h"

#include <QtTest>

using shellintegration::ShellKind;

class TestShellIntegration : public QObject
{
    Q_OBJECT

private slots:
    void kinds_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("kind");
        QTest::newRow("powershell")
            << QStringLiteral("powershell.exe") << int(ShellKind::PowerShell);
        QTest::newRow("pwsh path")
            << QStringLiteral("C:\\P\\pwsh.EXE -NoLogo") << int(ShellKind::PowerShell);
        QTest::newRow("git bash") << QStringLiteral(
            "\"C:\\Program Files\\Git\\bin\\bash.exe\" --login -i")
                                  << int(ShellKind::Bash);
        QTest::newRow("zsh") << QStringLiteral("/bin/zsh") << int(ShellKind::Zsh);
        QTest::newRow("fish") << QStringLiteral("fish") << int(ShellKind::Fish);
        QTest::newRow("cmd") << QStringLiteral("cmd.exe") << int(ShellKind::Other);
        QTest::newRow("wsl") << QStringLiteral("wsl.exe") << int(ShellKind::Other);
    }
    void kinds()
    {
        QFETCH(QString, line);
        QFETCH(int, kind);
        QCOMPARE(int(shellintegration::shellKind(line)), kind);
    }

    void prepare_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("injected");
        QTest::addColumn<bool>("lineKept");
        QTest::newRow("powershell") << QStringLiteral("powershell.exe") << true << false;
        QTest::newRow("powershell -NoExit")
            << QStringLiteral("powershell.exe -NoExit") << false << true;
        QTest::newRow("pwsh -File") << QStringLiteral("pwsh -File script.ps1") << false << true;
        QTest::newRow("pwsh -c") << QStringLiteral("pwsh -c x") << false << true;
        QTest::newRow("bash") << QStringLiteral("bash.exe --login -i") << true << true;
        QTest::newRow("bash -c") << QStringLiteral("bash -c \"make\"") << false << true;
        QTest::newRow("bash -cx is not -c") << QStringLiteral("bash -cx") << true << true;
        QTest::newRow("fish") << QStringLiteral("fish") << true << false;
        QTest::newRow("fish --command") << QStringLiteral("fish --command \"ls\"") << false << true;
        QTest::newRow("cmd") << QStringLiteral("cmd.exe") << false << true;
    }
    void prepare()
    {
        QFETCH(QString, line);
        QFETCH(bool, injected);
        QFETCH(bool, lineKept);
        const shellintegration::Injection out = shellintegration::prepare(line);
        QCOMPARE(out.injected, injected);
        QCOMPARE(out.commandLine == line, lineKept);
        if (!injected)
            QVERIFY(out.environment.isEmpty());
    }

    void bashGetsPromptHooks()
    {
        const shellintegration::Injection out
            = shellintegration::prepare(QStringLiteral("bash -i"));
        QVERIFY(out.environment.value(QStringLiteral("PROMPT_COMMAND"))
                    .contains(QStringLiteral("133;D")));
        QCOMPARE(out.environment.value(QStringLiteral("PS0")), QStringLiteral("\\033]133;C\\007"));
        const shellintegration::Injection ps
            = shellintegration::prepare(QStringLiteral("powershell.exe"));
        QVERIFY(ps.commandLine.startsWith(QStringLiteral("powershell.exe -NoExit -Command \"")));
        QCOMPARE(ps.commandLine.count(QLatin1Char('"')), 2);
    }
};

QTEST_GUILESS_MAIN(TestShellIntegration)
#include "tst_shellintegration.moc"
