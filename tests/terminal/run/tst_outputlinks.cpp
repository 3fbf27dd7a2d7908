#include "terminal/run/outputlinks.h"

#include <QtTest>

class TestOutputLinks : public QObject
{
    Q_OBJECT

private slots:
    void findsOneLocationPerLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("lineNumber");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("match");

        QTest::newRow("python") << QStringLiteral("  File \"/tmp/a b.py\", line 12, in <module>")
                                << QStringLiteral("/tmp/a b.py") << 12 << 0
                                << QStringLiteral("File \"/tmp/a b.py\", line 12");
        QTest::newRow("node") << QStringLiteral("    at main (C:\\proj\\app.js:14:7)")
                              << QStringLiteral("C:\\proj\\app.js") << 14 << 7
                              << QStringLiteral("at main (C:\\proj\\app.js:14:7)");
        QTest::newRow("msbuild") << QStringLiteral("src/app.ts(14,7): error TS1005")
                                 << QStringLiteral("src/app.ts") << 14 << 7
                                 << QStringLiteral("src/app.ts(14,7):");
        QTest::newRow("gcc") << QStringLiteral("main.c:12:5: warning: unused")
                             << QStringLiteral("main.c") << 12 << 5
                             << QStringLiteral("main.c:12:5");
        QTest::newRow("line only")
            << QStringLiteral("lib/util.py:3") << QStringLiteral("lib/util.py") << 3 << 0
            << QStringLiteral("lib/util.py:3");
        QTest::newRow("line zero") << QStringLiteral("x.rb:0: oops") << QStringLiteral("x.rb") << 1
                                   << 0 << QStringLiteral("x.rb:0");
        QTest::newRow("two files, first wins")
            << QStringLiteral("a.c:1:2: note: see b.c:3:4") << QStringLiteral("a.c") << 1 << 2
            << QStringLiteral("a.c:1:2");
    }
    void findsOneLocationPerLine()
    {
        QFETCH(QString, line);
        QFETCH(QString, path);
        QFETCH(int, lineNumber);
        QFETCH(int, column);
        QFETCH(QString, match);
        const QString text = QStringLiteral("first line\r\n") + line + QStringLiteral("\n");
        const QList<outputlinks::Location> found = outputlinks::findLinks(text);
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().filePath, path);
        QCOMPARE(found.first().line, lineNumber);
        QCOMPARE(found.first().column, column);
        QCOMPARE(text.mid(found.first().start, found.first().length), match);
    }

    void rejectsWhatIsNoPath_data()
    {
        QTest::addColumn<QString>("line");
        QTest::newRow("bare word") << QStringLiteral("error:0:");
        QTest::newRow("no number") << QStringLiteral("see main.c for details");
        QTest::newRow("too long")
            << QStringLiteral("/%1.c:3:1").arg(QString(600, QLatin1Char('a')));
        QTest::newRow("empty") << QString();
    }
    void rejectsWhatIsNoPath()
    {
        QFETCH(QString, line);
        QVERIFY(outputlinks::findLinks(line).isEmpty());
    }

    void resolvesAgainstTheFolder()
    {
        QCOMPARE(outputlinks::resolvePath(QStringLiteral("src/../a.py"), QStringLiteral("/w")),
                 QStringLiteral("/w/a.py"));
        QCOMPARE(outputlinks::resolvePath(QStringLiteral("/x//y.py"), QStringLiteral("/w")),
                 QStringLiteral("/x/y.py"));
        QCOMPARE(outputlinks::resolvePath(QStringLiteral("a/./b.py"), QString()),
                 QStringLiteral("a/b.py"));
        QCOMPARE(outputlinks::resolvePath(QString(), QStringLiteral("/w")), QString());
    }
};

QTEST_GUILESS_MAIN(TestOutputLinks)
#include "tst_outputlinks.moc"
