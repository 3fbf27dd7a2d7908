#include "terminal/links/outputlinks.h"

#include <QtTest>

class TestOutputLinks : public QObject
{
    Q_OBJECT

private slots:
    void findLinks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("match");
        QTest::newRow("python") << "  File \"/w/app.py\", line 7, in main"
                                << "/w/app.py" << 7 << 0 << "File \"/w/app.py\", line 7";
        QTest::newRow("node frame with drive")
            << "    at run (C:\\proj\\index.js:10:15)"
            << "C:\\proj\\index.js" << 10 << 15 << "at run (C:\\proj\\index.js:10:15)";
        QTest::newRow("parenthesised") << "src/app.ts(14,7): error TS2322"
                                       << "src/app.ts" << 14 << 7 << "src/app.ts(14,7):";
        QTest::newRow("colon style") << "main.c:12:5: warning: x"
                                     << "main.c" << 12 << 5 << "main.c:12:5";
        QTest::newRow("line only") << "lib/a.rs:3 something"
                                   << "lib/a.rs" << 3 << 0 << "lib/a.rs:3";
        QTest::newRow("zero line is one") << "x/y.c:0:"
                                          << "x/y.c" << 1 << 0 << "x/y.c:0";
    }
    void findLinks()
    {
        QFETCH(QString, text);
        QFETCH(QString, path);
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(QString, match);
        const auto found = outputlinks::findLinks(text);
        QCOMPARE(found.size(), 1);
        QCOMPARE(found[0].filePath, path);
        QCOMPARE(found[0].line, line);
        QCOMPARE(found[0].column, column);
        QCOMPARE(text.mid(found[0].start, found[0].length), match);
    }

    void notLocations()
    {
        QVERIFY(outputlinks::findLinks(QStringLiteral("error:0:")).isEmpty());
        QVERIFY(outputlinks::findLinks(QStringLiteral("README:3")).isEmpty());
        const QString longPath = QStringLiteral("a/") + QString(520, QLatin1Char('b')) + ".c:3";
        QVERIFY(outputlinks::findLinks(longPath).isEmpty());
    }

    void oneLocationPerLineWithOffsets()
    {
        const QString text = QStringLiteral("ok\r\na.c:1 b.c:2\r\n\nsrc/x.py:9");
        const auto found = outputlinks::findLinks(text);
        QCOMPARE(found.size(), 2);
        QCOMPARE(found[0].filePath, QStringLiteral("a.c"));
        QCOMPARE(found[0].start, 4);
        QCOMPARE(found[1].filePath, QStringLiteral("src/x.py"));
        QCOMPARE(text.mid(found[1].start, found[1].length), QStringLiteral("src/x.py:9"));
    }

    void resolvePath()
    {
        QCOMPARE(outputlinks::resolvePath(QString(), QStringLiteral("/w")), QString());
        QCOMPARE(outputlinks::resolvePath(QStringLiteral("/a/../b.c"), QStringLiteral("/w")),
                 QStringLiteral("/b.c"));
        QCOMPARE(outputlinks::resolvePath(QStringLiteral("src/./x.c"), QStringLiteral("/w")),
                 QStringLiteral("/w/src/x.c"));
        QCOMPARE(outputlinks::resolvePath(QStringLiteral("src/./x.c"), QString()),
                 QStringLiteral("src/x.c"));
    }
};

QTEST_GUILESS_MAIN(TestOutputLinks)
#include "tst_outputlinks.moc"
