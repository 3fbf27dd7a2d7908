#include "codeintel/snippets/fieldtracker.h"

#include <QtTest>

using snippets::FieldTracker;
using snippets::TabStop;

namespace {

// "fori" inserted at position 100 with two spaces of indentation and four-space steps.
FieldTracker foriAt100()
{
    FieldTracker t;
    const QString body = QStringLiteral("for (int ${1:i} = 0; $1 < ${2:n}; $1++) {\n\t$0\n}");
    t.start(100, snippets::expand(body, QStringLiteral("  "), QStringLiteral("    ")));
    return t;
}

} // namespace

class TestFieldTracker : public QObject
{
    Q_OBJECT

private slots:
    void startAndWalk()
    {
        FieldTracker t = foriAt100();
        QVERIFY(t.active);
        QCOMPARE(t.regionStart, 100);
        QCOMPARE(t.regionEnd, 100 + 40);
        QCOMPARE(t.currentIndex(), 1);
        QCOMPARE(t.currentStop(), (TabStop{1, 109, 1}));
        QCOMPARE(t.mirrors(), (QList<TabStop>{{1, 116, 1}, {1, 123, 1}}));
        QCOMPARE(t.numberedCount(), 2);
        QVERIFY(!t.previous()); // first field stays
        QVERIFY(t.next());
        QCOMPARE(t.currentIndex(), 2);
        QVERIFY(t.mirrors().isEmpty());
        QVERIFY(t.next());
        QCOMPARE(t.currentIndex(), 0);
        QVERIFY(!t.next());
        QVERIFY(!t.active);
        QVERIFY(!t.next());
        QVERIFY(!t.previous());
    }

    void noFieldsNoWalk()
    {
        FieldTracker t;
        t.start(5, snippets::expand("plain", "", ""));
        QVERIFY(!t.active);
        QCOMPARE(t.currentIndex(), -1);
        QCOMPARE(t.regionEnd, 10);

        FieldTracker onlyFinal;
        onlyFinal.start(0, snippets::expand("TODO: $0", "", ""));
        QVERIFY(onlyFinal.active);
        QCOMPARE(onlyFinal.currentIndex(), 0);
        QCOMPARE(onlyFinal.numberedCount(), 0);
    }

    void fieldWithoutFinalStop()
    {
        FieldTracker t;
        t.start(0, snippets::expand("x ${1:a} ${2:b}", "", ""));
        QCOMPARE(t.order, (QList<int>{1, 2}));
        QVERIFY(t.next());
        QVERIFY(!t.next()); // past the last field the walk ends
        QVERIFY(!t.active);
    }

    void currentStopFallsBackToRegionEnd()
    {
        FieldTracker t;
        t.order = {7};
        t.regionEnd = 42;
        t.active = true;
        QCOMPARE(t.currentStop(), (TabStop{7, 42, 0}));
        t.current = 5; // limited to the last entry
        QCOMPARE(t.currentIndex(), 7);
    }

    void typingIntoCurrentFieldGrowsAllItsOccurrences()
    {
        FieldTracker t = foriAt100();
        // Typing over the selected "i": deleted first, then the new text at the field's start.
        t.textDeleted(109, 1);
        QCOMPARE(t.currentStop(), (TabStop{1, 109, 0}));
        t.textInserted(109, 3);
        QCOMPARE(t.currentStop(), (TabStop{1, 109, 3}));
        // The mirrors follow only when the editor copies the text; their places moved by 2.
        QCOMPARE(t.mirrors(), (QList<TabStop>{{1, 118, 1}, {1, 125, 1}}));
        // Text at the end edge of an occurrence of the current field joins it.
        t.textInserted(119, 2);
        QCOMPARE(t.mirrors().first(), (TabStop{1, 118, 3}));
        QCOMPARE(t.regionEnd, 100 + 40 + 2 + 2);
    }

    void edgesOfOtherFields()
    {
        FieldTracker t = foriAt100();
        const TabStop n = t.stops.at(2);
        QCOMPARE(n, (TabStop{2, 120, 1}));
        t.textInserted(120, 1); // at the start edge: the field moves right
        QCOMPARE(t.stops.at(2), (TabStop{2, 121, 1}));
        t.textInserted(122, 1); // at the end edge: stays outside
        QCOMPARE(t.stops.at(2), (TabStop{2, 121, 1}));
        t.textInserted(121 + 0, 0); // nothing happens for an empty insertion
        QCOMPARE(t.stops.at(2), (TabStop{2, 121, 1}));
    }

    void regionEdges()
    {
        FieldTracker t = foriAt100();
        t.textInserted(100, 2); // before the region's start moves it
        QCOMPARE(t.regionStart, 100);
        QCOMPARE(t.regionEnd, 142);
        t.textInserted(50, 3);
        QCOMPARE(t.regionStart, 103);
        QCOMPARE(t.regionEnd, 145);
        t.textInserted(145, 1); // at the end belongs to the region
        QCOMPARE(t.regionEnd, 146);
        t.textInserted(147, 1);
        QCOMPARE(t.regionEnd, 146);
    }

    void deletions()
    {
        FieldTracker exact = foriAt100();
        exact.textDeleted(100, 40); // exactly the region: the walk goes on
        QVERIFY(exact.active);
        QCOMPARE(exact.regionStart, 100);
        QCOMPARE(exact.regionEnd, 100);
        for (const TabStop &s : exact.stops)
            QCOMPARE(s, (TabStop{s.index, 100, 0}));

        FieldTracker beyond = foriAt100();
        beyond.textDeleted(99, 41);
        QVERIFY(!beyond.active);
        FieldTracker after = foriAt100();
        after.textDeleted(100, 41);
        QVERIFY(!after.active);

        FieldTracker before = foriAt100();
        before.textDeleted(90, 5);
        QCOMPARE(before.regionStart, 95);
        QCOMPARE(before.currentStop(), (TabStop{1, 104, 1}));

        FieldTracker partial = foriAt100();
        partial.textDeleted(108, 2); // the space before the field and the field itself
        QCOMPARE(partial.currentStop(), (TabStop{1, 108, 0}));
        QCOMPARE(partial.regionEnd, 138);
    }

    void multiByteTyping()
    {
        FieldTracker t = foriAt100();
        t.textDeleted(109, 1);
        t.textInserted(109, QStringLiteral("ção").toUtf8().size());
        QCOMPARE(t.currentStop().length, 5);
        QCOMPARE(t.stops.at(2).start, 120 + 4);
    }
};

QTEST_GUILESS_MAIN(TestFieldTracker)
#include "tst_fieldtracker.moc"
