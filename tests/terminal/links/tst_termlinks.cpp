#include "terminal/links/termlinks.h"

#include <QtTest>

class TestTermLinks : public QObject
{
    Q_OBJECT

private slots:
    void linkAt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("span");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::newRow("url loses paren and dot")
            << "see (https://a.org/x). ok" << 8 << 1 << "https://a.org/x"
            << "" << 0 << 0;
        QTest::newRow("url own closing paren") << "https://en.wikipedia.org/wiki/A_(b)" << 3 << 1
                                               << "https://en.wikipedia.org/wiki/A_(b"
                                               << "" << 0 << 0;
        QTest::newRow("traceback") << "  File \"C:\\proj\\x.py\", line 12, in f" << 10 << 2
                                   << "File \"C:\\proj\\x.py\", line 12"
                                   << "C:\\proj\\x.py" << 12 << 0;
        QTest::newRow("paren position")
            << "src/app.ts(14,7): error" << 2 << 2 << "src/app.ts(14,7):"
            << "src/app.ts" << 14 << 7;
        QTest::newRow("colon line column") << "main.c:12:5: warning" << 0 << 2 << "main.c:12:5:"
                                           << "main.c" << 12 << 5;
        QTest::newRow("drive path") << "C:\\work\\notes.md:40" << 5 << 2 << "C:\\work\\notes.md:40"
                                    << "C:\\work\\notes.md" << 40 << 0;
        QTest::newRow("anchor") << "docs/readme.md#L10-L20" << 1 << 2 << "docs/readme.md#L10-L20"
                                << "docs/readme.md" << 10 << 0;
        QTest::newRow("in parentheses") << "(lib/util.py:3)" << 3 << 2 << "lib/util.py:3)"
                                        << "lib/util.py" << 3 << 0;
        QTest::newRow("wrapped name") << "print(config.json)" << 7 << 2 << "print(config.json)"
                                      << "config.json" << 0 << 0;
        QTest::newRow("bare word offered") << "README" << 2 << 2 << "README"
                                           << "README" << 0 << 0;
        QTest::newRow("whitespace") << "a  b" << 1 << 0 << ""
                                    << "" << 0 << 0;
        QTest::newRow("outside") << "abc" << 5 << 0 << ""
                                 << "" << 0 << 0;
        QTest::newRow("before skipped bracket") << "(x.py" << 0 << 0 << ""
                                                << "" << 0 << 0;
    }
    void linkAt()
    {
        QFETCH(QString, text);
        QFETCH(int, position);
        QFETCH(int, kind);
        QFETCH(QString, span);
        QFETCH(QString, path);
        QFETCH(int, line);
        QFETCH(int, column);
        const QStringList known = {"C:\\proj\\x.py",
                                   "src/app.ts",
                                   "main.c",
                                   "C:\\work\\notes.md",
                                   "docs/readme.md",
                                   "lib/util.py",
                                   "config.json",
                                   "README"};
        const termlinks::Link link = termlinks::linkAt(
            text, position, [&](const QString &c) { return known.contains(c); });
        QCOMPARE(link.kind, kind);
        if (kind == 0)
            return;
        QCOMPARE(text.mid(link.start, link.end - link.start), span);
        QCOMPARE(link.text, span);
        QCOMPARE(link.path, path);
        QCOMPARE(link.line, line);
        QCOMPARE(link.column, column);
    }

    void missingFileIsNoLink()
    {
        const termlinks::Link link = termlinks::linkAt(
            QStringLiteral("main.c:3"), 1, [](const QString &) { return false; });
        QCOMPARE(link.kind, 0);
        const termlinks::Link none = termlinks::linkAt(QStringLiteral("main.c:3"), 1, {});
        QCOMPARE(none.kind, 0);
    }

    void unfoundTracebackFallsBackToTheWord()
    {
        const QString text = QStringLiteral("File \"gone.py\", line 3 util.py");
        const termlinks::Link link = termlinks::linkAt(
            text, 1, [](const QString &c) { return c == QLatin1String("File"); });
        QCOMPARE(link.kind, 2);
        QCOMPARE(link.path, QStringLiteral("File"));
    }

    void takeTrailingNumber()
    {
        QString t = QStringLiteral("a:12");
        QCOMPARE(termlinks::takeTrailingNumber(t), 12);
        QCOMPARE(t, QStringLiteral("a"));
        t = QStringLiteral("a:x");
        QCOMPARE(termlinks::takeTrailingNumber(t), -1);
        QCOMPARE(t, QStringLiteral("a:x"));
        t = QStringLiteral("a:");
        QCOMPARE(termlinks::takeTrailingNumber(t), -1);
    }

    void findMatches()
    {
        const QStringList lines
            = {QStringLiteral("ERROR aaa"), QStringLiteral("aaaa"), QStringLiteral("error")};
        const auto hits = termlinks::findMatches(lines, QStringLiteral("aa"), Qt::CaseInsensitive);
        QCOMPARE(hits.size(), 3);
        QCOMPARE(hits[0].line, 0);
        QCOMPARE(hits[0].start, 6);
        QCOMPARE(hits[1].start, 0);
        QCOMPARE(hits[2].start, 2);
        QCOMPARE(termlinks::findMatches(lines, QStringLiteral("err"), Qt::CaseInsensitive).size(),
                 2);
        QVERIFY(termlinks::findMatches(lines, QString(), Qt::CaseInsensitive).isEmpty());
        QVERIFY(
            termlinks::findMatches(lines, QStringLiteral("or\naa"), Qt::CaseInsensitive).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestTermLinks)
#include "tst_termlinks.moc"
