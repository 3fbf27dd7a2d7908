#include "workspace/pending/opentask.h"

#include <QRegularExpression>
#include <QtTest>

class TestOpenTask : public QObject
{
    Q_OBJECT

private slots:
    void parsesLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("text");
        QTest::newRow("hyphen") << QStringLiteral("- [ ] comprar pão")
                                << QStringLiteral("comprar pão");
        QTest::newRow("indented star") << QStringLiteral("    * [ ] a") << QStringLiteral("a");
        QTest::newRow("plus") << QStringLiteral("+ [ ] b") << QStringLiteral("b");
        QTest::newRow("number point") << QStringLiteral("3. [ ] c") << QStringLiteral("c");
        QTest::newRow("number paren") << QStringLiteral("12) [ ] d") << QStringLiteral("d");
        QTest::newRow("quotes") << QStringLiteral("> >- [ ] e") << QStringLiteral("e");
        QTest::newRow("nine digits") << QStringLiteral("123456789. [ ] f") << QStringLiteral("f");
        QTest::newRow("ten digits") << QStringLiteral("1234567890. [ ] f") << QString();
        QTest::newRow("ticked") << QStringLiteral("- [x] g") << QString();
        QTest::newRow("ticked upper") << QStringLiteral("- [X] g") << QString();
        QTest::newRow("no space before box") << QStringLiteral("-[ ] g") << QString();
        QTest::newRow("empty brackets") << QStringLiteral("- [] g") << QString();
        QTest::newRow("two spaces inside") << QStringLiteral("- [  ] g") << QString();
        QTest::newRow("nothing after box") << QStringLiteral("- [ ]   ") << QString();
        QTest::newRow("x glued to box") << QStringLiteral("- [ ]x") << QStringLiteral("x");
        QTest::newRow("crlf") << QStringLiteral("- [ ] h\r\n") << QStringLiteral("h");
    }
    void parsesLines()
    {
        QFETCH(QString, line);
        QFETCH(QString, text);
        QCOMPARE(opentask::parseLine(line, QDate(2026, 3, 10)).text, text);
    }

    void readsDateAndTime()
    {
        const opentask::OpenTask t
            = opentask::parseLine(QStringLiteral("- [ ] dentista amanhã 14h"), QDate(2026, 3, 10));
        QCOMPARE(t.text, QStringLiteral("dentista amanhã 14h"));
        QCOMPARE(t.date, QDate(2026, 3, 11));
        QCOMPARE(t.time, QTime(14, 0));
        QVERIFY(!t.dateWritten);
        QVERIFY(
            opentask::parseLine(QStringLiteral("- [ ] x 05/03"), QDate(2026, 3, 10)).dateWritten);
    }

    void patterns()
    {
        QCOMPARE(opentask::linePattern().size(), 42);
        QCOMPARE(opentask::fencePattern().size(), 15);
        const QRegularExpression re(opentask::searchPattern());
        QVERIFY(re.match(QStringLiteral("  - [ ] a")).hasMatch());
        QVERIFY(re.match(QStringLiteral("    ```js")).hasMatch());
        QVERIFY(!re.match(QStringLiteral("- [x] a")).hasMatch());
    }

    // Lines as one ripgrep run reports them for two files.
    void fencesHideTasks()
    {
        opentask::FenceTable fences;
        const QString a = QStringLiteral("a.md");
        const QString b = QStringLiteral("b.md");
        const QList<QPair<QString, QString>> lines = {
            {a, QStringLiteral("- [ ] fora")},
            {a, QStringLiteral("```")},
            {a, QStringLiteral("- [ ] dentro")},
            {a, QStringLiteral("~~~")},
            {a, QStringLiteral("``` js")},
            {a, QStringLiteral("- [ ] ainda dentro")},
            {a, QStringLiteral("````")},
            {a, QStringLiteral("- [ ] depois")},
            {a, QStringLiteral("    ```")},
            {a, QStringLiteral("- [ ] sem fim")},
            {b, QStringLiteral("- [ ] outro arquivo")},
        };
        QStringList found;
        for (const auto &[path, line] : lines) {
            const bool inside = fences.contains(path);
            if (opentask::trackFence(fences, path, line) || inside)
                continue;
            const opentask::OpenTask t = opentask::parseLine(line, QDate(2026, 1, 1));
            if (!t.text.isEmpty())
                found << t.text;
        }
        QCOMPARE(found,
                 (QStringList{QStringLiteral("fora"),
                              QStringLiteral("depois"),
                              QStringLiteral("outro arquivo")}));
        QVERIFY(fences.contains(a));
        QVERIFY(!fences.contains(b));
    }
};

QTEST_GUILESS_MAIN(TestOpenTask)
#include "tst_opentask.moc"
