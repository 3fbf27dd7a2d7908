#include "editors/markdown/services/mdlist.h"

#include <QtTest>

namespace {

QString lines(const QStringList &l)
{
    return l.join('\n');
}

int offsetOf(const QString &text, const QString &needle)
{
    return int(text.indexOf(needle));
}

} // namespace

class TestMdlist : public QObject
{
    Q_OBJECT

private slots:
    void indentThenOutdentRestores()
    {
        const QString text = lines({"- a", "- b"});
        const int caret = offsetOf(text, "b");
        mdlist::ShiftResult r;
        QVERIFY(mdlist::shiftItems(text, caret, caret, true, &r));
        QCOMPARE(r.text, lines({"- a", "  - b"}));
        QCOMPARE(r.text.mid(r.position, 1), QString("b"));
        QCOMPARE(r.anchor, r.position);

        mdlist::ShiftResult back;
        QVERIFY(mdlist::shiftItems(r.text, r.position, r.position, false, &back));
        QCOMPARE(back.text, text);
        QCOMPARE(back.position, caret);
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("caretBefore");
        QTest::addColumn<bool>("indent");
        QTest::newRow("first item") << lines({"- a", "- b"}) << "a" << true;
        QTest::newRow("after a blank line") << lines({"- a", "", "- b"}) << "b" << true;
        QTest::newRow("no list item") << lines({"- a", "text"}) << "text" << true;
        QTest::newRow("outdent at column 0") << lines({"9. a", "10. b"}) << "9" << false;
        QTest::newRow("items in a quote") << lines({"> - a", "> - b"}) << "b" << true;
    }
    void refusals()
    {
        QFETCH(QString, text);
        QFETCH(QString, caretBefore);
        QFETCH(bool, indent);
        const int caret = offsetOf(text, caretBefore);
        mdlist::ShiftResult r;
        r.text = "untouched";
        QVERIFY(!mdlist::shiftItems(text, caret, caret, indent, &r));
        QCOMPARE(r.text, QString("untouched"));
    }

    void outdentSelectionOfTwoNumberedItems()
    {
        const QString text = lines({"9. a", "10. b"});
        mdlist::ShiftResult r;
        QVERIFY(!mdlist::shiftItems(text, 0, int(text.size()), false, &r));
    }

    void renumberingAfterIndent()
    {
        const QString text = lines({"1. a", "2. b", "3. c"});
        const int caret = offsetOf(text, "b");
        mdlist::ShiftResult r;
        QVERIFY(mdlist::shiftItems(text, caret, caret, true, &r));
        QCOMPARE(r.text, lines({"1. a", "   1. b", "2. c"}));
        QCOMPARE(r.text.mid(r.position, 1), QString("b"));
    }

    void indentToNestedSibling()
    {
        const QString text = lines({"1. a", "   1. x", "2. b"});
        const int caret = offsetOf(text, "b");
        mdlist::ShiftResult r;
        QVERIFY(mdlist::shiftItems(text, caret, caret, true, &r));
        QCOMPARE(r.text, lines({"1. a", "   1. x", "   2. b"}));
    }

    void outdentJoinsTheParentList()
    {
        const QString text = lines({"1. a", "   1. x", "2. b"});
        const int caret = offsetOf(text, "x");
        mdlist::ShiftResult r;
        QVERIFY(mdlist::shiftItems(text, caret, caret, false, &r));
        QCOMPARE(r.text, lines({"1. a", "2. x", "3. b"}));
    }

    void differentDelimiterStartsANewList()
    {
        const QString text = lines({"1. a", "   1) x", "2. b"});
        const int caret = offsetOf(text, "x");
        mdlist::ShiftResult r;
        QVERIFY(mdlist::shiftItems(text, caret, caret, false, &r));
        QCOMPARE(r.text, lines({"1. a", "1) x", "2. b"}));
    }

    void selectionEndingAtALineStart()
    {
        const QString text = lines({"- a", "- b", "- c"});
        mdlist::ShiftResult r;
        QVERIFY(mdlist::shiftItems(text, offsetOf(text, "- b"), offsetOf(text, "- c"), true, &r));
        QCOMPARE(r.text, lines({"- a", "  - b", "- c"}));
        // Both ends sat at line starts and stay there.
        QCOMPARE(r.anchor, 4);
        QCOMPARE(r.position, offsetOf(r.text, "- c"));
    }

    void selectionOverSeveralItems()
    {
        const QString text = lines({"- a", "- b", "", "- c", "- d"});
        mdlist::ShiftResult r;
        QVERIFY(mdlist::shiftItems(text, offsetOf(text, "b"), offsetOf(text, "c"), true, &r));
        // The blank line is not touched.
        QCOMPARE(r.text, lines({"- a", "  - b", "", "  - c", "- d"}));
    }

    void outdentRemovesATab()
    {
        const QString text = lines({"- a", "\t- b"});
        mdlist::ShiftResult r;
        QVERIFY(mdlist::shiftItems(text, offsetOf(text, "b"), offsetOf(text, "b"), false, &r));
        QCOMPARE(r.text, lines({"- a", "- b"}));
    }

    void taskItemsIndentByTheBulletWidth()
    {
        const QString text = lines({"- [ ] a", "- [ ] b"});
        mdlist::ShiftResult r;
        QVERIFY(mdlist::shiftItems(text, offsetOf(text, "b"), offsetOf(text, "b"), true, &r));
        QCOMPARE(r.text, lines({"- [ ] a", "  - [ ] b"}));
    }

    void caretAtLineStartStaysThere()
    {
        const QString text = lines({"- a", "- b"});
        const int start = offsetOf(text, "- b");
        mdlist::ShiftResult r;
        QVERIFY(mdlist::shiftItems(text, start, start, true, &r));
        QCOMPARE(r.position, start);
    }

    void continuationLinesMoveWithTheItem()
    {
        const QString text = lines({"- a", "- b", "  more of b"});
        mdlist::ShiftResult r;
        QVERIFY(mdlist::shiftItems(text, offsetOf(text, "b"), int(text.size()), true, &r));
        QCOMPARE(r.text, lines({"- a", "  - b", "    more of b"}));
    }

    void helpers()
    {
        QCOMPARE(mdlist::leadingBlanks(" \t x"), 3);
        QVERIFY(mdlist::isListBlockLine("- x"));
        QVERIFY(mdlist::isListBlockLine("  text"));
        QVERIFY(!mdlist::isListBlockLine("text"));
        QVERIFY(!mdlist::isListBlockLine("   "));
        QCOMPARE(mdlist::siblingContentColumn({"10. a", "10. b"}, 1, 0), 4);
        QCOMPARE(mdlist::siblingContentColumn({"- a", "    - x", "  - y", "- b"}, 3, 0), 2);
        QCOMPARE(mdlist::siblingContentColumn({"- a", "- b"}, 0, 0), -1);
    }
};

QTEST_GUILESS_MAIN(TestMdlist)
#include "tst_mdlist.moc"
