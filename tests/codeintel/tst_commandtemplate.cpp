#include "ai/aicli.h"
#include "codeintel/commandtemplate.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Catalogue commands with path placeholders: split first, filled per word, run without a shell.
class TestCommandTemplate : public QObject
{
    Q_OBJECT

private slots:
    void split_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("plain") << "black -q -" << QStringList{"black", "-q", "-"};
        QTest::newRow("quoted blank")
            << "python3 -u \"{arquivo}\"" << QStringList{"python3", "-u", "{arquivo}"};
        QTest::newRow("empty quotes") << "a \"\" b" << QStringList{"a", "", "b"};
        QTest::newRow("runs of blanks") << "  a   b  " << QStringList{"a", "b"};
        QTest::newRow("tab is ordinary") << "a\tb" << QStringList{"a\tb"};
        QTest::newRow("single quotes kept")
            << "sqlite3 :memory: \".read '{arquivo}'\""
            << QStringList{"sqlite3", ":memory:", ".read '{arquivo}'"};
    }

    void split()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, words);
        QCOMPARE(aicli::splitCommandLine(line), words);
    }

    void fillingKeepsOneArgument()
    {
        const QString evil = QStringLiteral("/tmp/a b\"; rm -rf ~; $(touch x) `id`.py");
        const QStringList args
            = scriptrun::templateArguments(QStringLiteral("python3 -u \"{arquivo}\" --name={nome}"),
                                           evil,
                                           QStringLiteral("/tmp"),
                                           QStringLiteral("a b.py"));
        QCOMPARE(args, (QStringList{"python3", "-u", evil, "--name=a b.py"}));
        QVERIFY(scriptrun::hasPlaceholder(QStringLiteral("x{pasta}")));
        QVERIFY(!scriptrun::hasPlaceholder(QStringLiteral("{Arquivo}")));
        QCOMPARE(scriptrun::fillPlaceholders(QStringLiteral("{file}|{folder}|{name}|{NOME}"),
                                             QStringLiteral("F"),
                                             QStringLiteral("D"),
                                             QStringLiteral("N")),
                 QStringLiteral("F|D|N|{NOME}"));
    }

    // A real child gets the hostile name as one argument and no shell ever sees it.
    void childProcessSeesOneArgument()
    {
        QTemporaryDir dir;
        const QString name = QStringLiteral("x; touch pwned $(touch pwned2).txt");
        const QStringList args = scriptrun::templateArguments(
            QStringLiteral("printf %s \"{arquivo}\""), dir.filePath(name), dir.path(), name);
        QProcess p;
        p.setWorkingDirectory(dir.path());
        p.start(args.first(), args.mid(1));
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()), dir.filePath(name));
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("pwned"))));
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("pwned2"))));
    }
};

QTEST_GUILESS_MAIN(TestCommandTemplate)
#include "tst_commandtemplate.moc"
