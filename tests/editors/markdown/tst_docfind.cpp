#include "editors/markdown/find/docfind.h"

#include <QTextDocument>
#include <QtTest>

class TestDocFind : public QObject
{
    Q_OBJECT

private slots:
    void replaceAllContinuesAfterReplacement()
    {
        QTextDocument doc("aaa");
        QCOMPARE(docfind::replaceAll(&doc, "a", false, false, false, "aa"), 3);
        QCOMPARE(doc.toPlainText(), QString("aaaaaa"));
        doc.undo();
        QCOMPARE(doc.toPlainText(), QString("aaa"));
        QCOMPARE(docfind::replaceAll(
                     &doc, "a", false, false, false, "b", [](const QTextCursor &) { return true; }),
                 0);
        QCOMPARE(doc.toPlainText(), QString("aaa"));
    }

    void emptyMatchesMoveOn()
    {
        QTextDocument doc("abc");
        QCOMPARE(docfind::findAll(&doc, "x*", true, false, false).size(), 4);
        QCOMPARE(docfind::replaceAll(&doc, "x*", true, false, false, "-"), 4);
        QCOMPARE(doc.toPlainText(), QString("-a-b-c-"));
    }

    void replaceInSelection()
    {
        QTextDocument doc("x x x");
        QTextCursor c(&doc);
        c.setPosition(0);
        c.setPosition(3, QTextCursor::KeepAnchor);
        QCOMPARE(docfind::replaceInSelection(&doc, c, "x", false, false, false, "yy"), 2);
        QCOMPARE(doc.toPlainText(), QString("yy yy x"));
    }

    void positionsAndWrap()
    {
        QTextDocument doc(QString("a ").repeated(150));
        QTextCursor c(&doc);
        QCOMPARE(docfind::matchPosition(&doc, c, "a", false, false, false, 100).count, 101);
        c.setPosition(doc.characterCount() - 1);
        QVERIFY(docfind::findNext(&doc, c, "a", false, false, false, true, false, false).isNull());
        QCOMPARE(docfind::findNext(&doc, c, "a", false, false, false, true, false, true)
                     .selectionStart(),
                 0);
        QVERIFY(docfind::findNext(&doc, c, "[", true, false, false, true, false, true).isNull());
        QTextDocument dots("axb");
        QVERIFY(docfind::findAll(&dots, "a.b", false, false, false).isEmpty());
        QCOMPARE(docfind::findAll(&dots, "a.b", true, false, false).size(), 1);
    }

    void backwardSearchWraps()
    {
        QTextDocument doc("b a b");
        QTextCursor c(&doc);
        c.setPosition(1);
        QVERIFY(docfind::findNext(&doc, c, "a", false, false, false, false, true, false).isNull());
        const QTextCursor found
            = docfind::findNext(&doc, c, "a", false, false, false, false, true, true);
        QCOMPARE(found.selectionStart(), 2);
        QCOMPARE(docfind::matchPosition(&doc, found, "b", false, false, false, 0).index, 0);
        QCOMPARE(docfind::matchPosition(&doc, found, "a", false, false, false, 0).index, 1);
        QVERIFY(docfind::rangeCursor(&doc, 0, 0, 3, 0).isNull());
        QVERIFY(docfind::findAll(nullptr, "a", false, false, false).isEmpty());
    }

    void selectedTextJoinsParagraphs()
    {
        QTextDocument doc("one\ntwo");
        QTextCursor c(&doc);
        c.select(QTextCursor::Document);
        QCOMPARE(docfind::selectedText(c), QString("one\ntwo"));
        const QList<FindHit> hits = docfind::findHits(&doc, "w", false, false, false);
        QCOMPARE(hits.size(), 1);
        QCOMPARE(hits[0].startLine, 1);
        QCOMPARE(hits[0].startColumn, 1);
        QCOMPARE(hits[0].contextLine, QString("two"));
    }
};

QTEST_MAIN(TestDocFind)
#include "tst_docfind.moc"
