#include "workspace/aliasindex.h"
#include "workspace/derivedtext.h"

#include <QtTest>

class TestDerivedText : public QObject
{
    Q_OBJECT

private slots:
    void codeBlocks()
    {
        const QStringList lines = {"def a():\r", "    return 1\r", "\r", "class B:", "  pass", ""};
        QList<derivedtext::Block> blocks;
        derivedtext::appendCodeBlock(lines, "py", blocks, "", 0, 0); // empty range
        derivedtext::appendCodeBlock(lines, "py", blocks, "parse_line [old]", 0, 3);
        derivedtext::appendCodeBlock(lines, "py", blocks, "B > #", 3, 6);
        QCOMPARE(blocks.size(), 2);
        QCOMPARE(
            blocks.at(0).text,
            QStringLiteral("## parse\\_line \\[old\\]\n\n```py\ndef a():\r\n    return 1\n```"));
        QCOMPARE(blocks.at(0).anchor, QStringLiteral("line=1"));
        QCOMPARE(blocks.at(1).anchor, QStringLiteral("line=4"));
        QVERIFY(blocks.at(1).text.startsWith("## B > #\n\n```py\n"));

        QList<QPair<int, QString>> anchors;
        const QString joined = derivedtext::joinBlocks(blocks, &anchors);
        QCOMPARE(anchors.size(), 2);
        QCOMPARE(anchors.at(1).first, joined.left(joined.indexOf("## B")).count('\n') + 1);
    }

    void fences_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("fence");
        QTest::newRow("none") << "x"
                              << "```";
        QTest::newRow("three") << "a ``` b"
                               << "````";
        QTest::newRow("five") << "`````"
                              << "``````";
    }
    void fences()
    {
        QFETCH(QString, code);
        QFETCH(QString, fence);
        QList<derivedtext::Block> blocks;
        QStringList lines(41, QStringLiteral("x"));
        lines << code << "  ";
        derivedtext::appendCodeBlock(lines, "md", blocks, QString(), 41, 43);
        QCOMPARE(blocks.size(), 1);
        QVERIFY(blocks.at(0).text.startsWith(fence + "md\n"));
        QVERIFY(blocks.at(0).text.endsWith("\n" + fence));
        QCOMPARE(blocks.at(0).anchor, QStringLiteral("line=42"));
    }

    void aliasIndex()
    {
        auto entry = [](const char *path, QStringList aliases) {
            noteindex::Entry e;
            e.path = QString::fromUtf8(path);
            e.aliases = aliases;
            return e;
        };
        const auto idx = noteindex::buildAliasIndex({
            entry("b/nota.md", {" Projeto X", "projeto x"}),
            entry("A/outra.md", {"projeto x"}),
            entry("a/OUTRA.md", {"projeto X"}),
            entry("", {"vazio"}),
            entry("c.md", {"   "}),
        });
        QCOMPARE(idx.paths.keys(), QStringList{"projeto x"});
        QCOMPARE(idx.paths.value("projeto x"), (QStringList{"A/outra.md", "b/nota.md"}));
        QCOMPARE(idx.display.value("projeto x"), QStringLiteral("Projeto X"));
        noteindex::clearAliasMemo();
    }
};

QTEST_GUILESS_MAIN(TestDerivedText)
#include "tst_derivedtext.moc"
