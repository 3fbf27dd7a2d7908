#include "codeintel/text/textmerge.h"

#include <QtTest>

namespace {

QString numbered(int count)
{
    QString text;
    for (int i = 1; i <= count; ++i)
        text += QStringLiteral("line %1\n").arg(i);
    return text;
}

QString replaced(const QString &text, int line, const QString &with)
{
    QStringList lines = text.split(u'\n');
    lines[line - 1] = with;
    return lines.join(u'\n');
}

} // namespace

class TestTextMerge : public QObject
{
    Q_OBJECT

private slots:
    void merges_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("ours");
        QTest::addColumn<QString>("theirs");
        QTest::addColumn<bool>("unionInserts");
        QTest::addColumn<bool>("clean");
        QTest::addColumn<int>("conflicts");
        QTest::addColumn<QString>("text");

        const QString base = numbered(20);
        const QString both = replaced(replaced(base, 3, "ours 3"), 10, "theirs 10");
        QTest::newRow("apart") << base << replaced(base, 3, "ours 3")
                               << replaced(base, 10, "theirs 10") << false << true << 0 << both;
        QTest::newRow("same change once")
            << base << replaced(base, 3, "x") << replaced(base, 3, "x") << false << true << 0
            << replaced(base, 3, "x");
        QTest::newRow("different change") << base << replaced(base, 3, "x")
                                          << replaced(base, 3, "y") << false << false << 1 << "";
        QTest::newRow("touching changes conflict")
            << base << replaced(base, 3, "x") << replaced(base, 4, "y") << false << false << 1
            << "";
        QTest::newRow("ours deletes, theirs unchanged") << "a\nb\nc\nd\ne\n"
                                                        << "a\ne\n"
                                                        << "a\nb\nc\nd\ne\n"
                                                        << false << true << 0 << "a\ne\n";
        QTest::newRow("crlf base, lf sides") << "a\r\nb\r\nc\r\n"
                                             << "a\nB\nc\n"
                                             << "a\nb\nc\n"
                                             << false << true << 0 << "a\nB\nc\n";
        QTest::newRow("empty texts") << ""
                                     << ""
                                     << "" << false << true << 0 << "";
        QTest::newRow("insert into empty base") << ""
                                                << "x"
                                                << "" << false << true << 0 << "x";

        const QString inserts = "1\n2\n3\n4\n5\n6\n7\n";
        const QString oursIns = "1\n2\n3\n4\n5\nours\n6\n7\n";
        const QString theirsIns = "1\n2\n3\n4\n5\ntheirs a\ntheirs b\n6\n7\n";
        QTest::newRow("inserts at one place, option off")
            << inserts << oursIns << theirsIns << false << false << 1 << "";
        QTest::newRow("inserts at one place, option on")
            << inserts << oursIns << theirsIns << true << true << 0
            << "1\n2\n3\n4\n5\ntheirs a\ntheirs b\nours\n6\n7\n";
        QTest::newRow("insert and change at one place stay a conflict")
            << inserts << "1\n2\n3\n4\n5\nours\n6\n7\n"
            << "1\n2\n3\n4\n5\nSIX\n7\n"
            << true << false << 1 << "";

        QTest::newRow("ours lost final newline, option on") << "a\nb\nc\n"
                                                            << "A\nb\nc"
                                                            << "a\nb\nC\n"
                                                            << true << true << 0 << "A\nb\nC";
        QTest::newRow("ours lost final newline, option off") << "a\nb\nc\n"
                                                             << "a\nb\nc"
                                                             << "a\nb\nC\n"
                                                             << false << false << 1 << "";
        QTest::newRow("theirs lost final newline, option on")
            << "a\nb\nc\n"
            << "A\nb\nc\n"
            << "a\nb\nc" << true << true << 0 << "A\nb\nc\n";
    }

    void merges()
    {
        QFETCH(QString, base);
        QFETCH(QString, ours);
        QFETCH(QString, theirs);
        QFETCH(bool, unionInserts);
        QFETCH(bool, clean);
        QFETCH(int, conflicts);
        QFETCH(QString, text);
        const textmerge::Result r = textmerge::merge3(base, ours, theirs, unionInserts);
        QVERIFY(r.ok);
        QCOMPARE(r.clean, clean);
        QCOMPARE(r.conflicts, conflicts);
        QCOMPARE(r.text, text);
        if (!unionInserts) {
            const textmerge::Result plain = textmerge::merge(base, ours, theirs);
            QCOMPARE(plain.text, r.text);
            QCOMPARE(plain.conflicts, r.conflicts);
        }
    }

    void conflictsCountGroups()
    {
        const QString base = numbered(20);
        const QString ours = replaced(replaced(base, 2, "o2"), 12, "o12");
        const QString theirs = replaced(replaced(base, 2, "t2"), 12, "t12");
        const textmerge::Result r = textmerge::merge(base, ours, theirs);
        QVERIFY(r.ok);
        QVERIFY(!r.clean);
        QCOMPARE(r.conflicts, 2);
        QVERIFY(r.text.isEmpty());
    }

    void refusesTextsTooLarge()
    {
        // 30001 lines each side: 60002 together is past the line diff's limit.
        const QString big = QString(QStringLiteral("x\n")).repeated(30000);
        const textmerge::Result r = textmerge::merge(big, big + "y", big);
        QVERIFY(!r.ok);
        QVERIFY(!r.clean);
        QVERIFY(r.text.isEmpty());
        // Just under the limit still merges.
        const QString fits = QString(QStringLiteral("x\n")).repeated(29998);
        QVERIFY(textmerge::merge(fits, fits + "y", fits).ok);
    }

    void applySideKeepsOtherSideOut()
    {
        const QStringList base{"a", "b", "c"};
        const QList<textmerge::Edit> group{{1, 2, 0, {"B"}}, {1, 2, 1, {"X", "Y"}}};
        QCOMPARE(textmerge::applySide(base, group, 0, 0, 3), QStringList({"a", "B", "c"}));
        QCOMPARE(textmerge::applySide(base, group, 1, 1, 2), QStringList({"X", "Y"}));
    }
};

QTEST_GUILESS_MAIN(TestTextMerge)
#include "tst_textmerge.moc"
