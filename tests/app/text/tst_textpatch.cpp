#include "app/text/textpatch.h"

#include <QtTest>

class TestTextPatch : public QObject
{
    Q_OBJECT

private slots:
    void span_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("removed");
        QTest::addColumn<int>("inserted");
        QTest::newRow("same") << "abc" << "abc" << 3 << 0 << 0;
        QTest::newRow("insert in the middle") << "ab\ncd" << "ab\nX\ncd" << 3 << 0 << 2;
        QTest::newRow("delete at the end") << "abc\ndef" << "abc\n" << 4 << 3 << 0;
        QTest::newRow("replace at the start") << "xbc" << "ybc" << 0 << 1 << 1;
        QTest::newRow("repeated letters") << "aaa" << "aaaa" << 3 << 0 << 1;
        QTest::newRow("from empty") << "" << "new" << 0 << 0 << 3;
        // An emoji differing in its low half is replaced whole.
        QTest::newRow("surrogates") << QString::fromUtf8("a\xF0\x9F\x98\x80") << QString::fromUtf8("a\xF0\x9F\x98\x81")
                                    << 1 << 2 << 2;
    }
    void span()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(int, start);
        QFETCH(int, removed);
        QFETCH(int, inserted);
        const textpatch::Span s = textpatch::changedSpan(before, after);
        QCOMPARE(int(s.start), start);
        QCOMPARE(int(s.removed), removed);
        QCOMPARE(int(s.inserted), inserted);
        // Applying the span to `before` gives `after`.
        QString patched = before;
        patched.replace(s.start, s.removed, after.mid(s.start, s.inserted));
        QCOMPARE(patched, after);
    }

    void positionsFollowTheirText()
    {
        const textpatch::Span s = textpatch::changedSpan("a\nb\nc\n", "a\nNEW\nb\nc\n");
        QCOMPARE(int(textpatch::mapPosition(s, 0)), 0);
        QCOMPARE(int(textpatch::mapPosition(s, 4)), 8); // on "c": still on "c"
    }
};

QTEST_GUILESS_MAIN(TestTextPatch)
#include "tst_textpatch.moc"
