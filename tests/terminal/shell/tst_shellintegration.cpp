#include "terminal/shell/shellintegration.h"

#include <QTemporaryDir>
#include <QtTest>

using shellintegration::ShellKind;

class TestShellIntegration : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;

private slots:
    void initTestCase()
    {
        // The generated zsh files go to the cache folder of a profile of this test's own.
        qputenv("ORVELLE_PROFILE_DIR", m_tmp.filePath(QStringLiteral("profile")).toUtf8());
        qunsetenv("ZDOTDIR");
    }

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

    void zshReadsGeneratedStartupFiles();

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

void TestShellIntegration::zshReadsGeneratedStartupFiles()
{
    QVERIFY(shellintegration::prepare(QStringLiteral("zsh -c ls")).environment.isEmpty());
    const shellintegration::Injection out = shellintegration::prepare(QStringLiteral("zsh -l"));
    QVERIFY(out.injected);
    QCOMPARE(out.commandLine, QStringLiteral("zsh -l"));
    const QString folder = out.environment.value(QStringLiteral("ZDOTDIR"));
    QVERIFY(folder.endsWith(QStringLiteral("-cache/shell-integration/zsh")));
    QVERIFY(!out.environment.contains(QStringLiteral("ZU_USER_ZDOTDIR")));
    for (const char *name : {".zshrc", ".zshenv", ".zprofile", ".zlogin"})
        QVERIFY2(QFile::exists(folder + QLatin1Char('/') + QLatin1String(name)), name);
    QFile rc(folder + QStringLiteral("/.zshrc"));
    QVERIFY(rc.open(QIODevice::ReadOnly));
    QVERIFY(rc.readAll().contains("add-zsh-hook precmd __zu_precmd"));

    // Unchanged files are not written again.
    const QDateTime before = QFileInfo(folder + QStringLiteral("/.zlogin")).lastModified();
    QTest::qWait(20);
    qputenv("ZDOTDIR", m_tmp.path().toUtf8());
    const shellintegration::Injection again = shellintegration::prepare(QStringLiteral("zsh"));
    qunsetenv("ZDOTDIR");
    QCOMPARE(again.environment.value(QStringLiteral("ZU_USER_ZDOTDIR")), m_tmp.path());
    QCOMPARE(QFileInfo(folder + QStringLiteral("/.zlogin")).lastModified(), before);
    QVERIFY(shellintegration::writeIfChanged(folder + QStringLiteral("/.zlogin"), "x\n"));
    QVERIFY(QFileInfo(folder + QStringLiteral("/.zlogin")).size() == 2);
}

QTEST_GUILESS_MAIN(TestShellIntegration)
#include "tst_shellintegration.moc"
