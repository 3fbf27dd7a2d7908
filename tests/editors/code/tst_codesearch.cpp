#include "editors/code/codeeditor.h"
#include "editors/code/codesearch.h"
#include "editors/code/sci.h"

#include <QtTest>

namespace {

using Match = QPair<long, long>;

QList<Match> matchesOf(const CodeEditor &e, const QString &text, int flags)
{
    QList<Match> out;
    codesearch::forEachMatch(
        &e, text.toUtf8(), flags, 0, sci::length(&e), false, [&](const codesearch::Match &m) {
            out.append({m.start, m.end});
            return true;
        });
    return out;
}

} // namespace

// The literal scan over the document's bytes answers as Scintilla's own search does.
class TestCodeSearch : public QObject
{
    Q_OBJECT

private slots:
    void literal_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("flags");
        QTest::newRow("case folded") << "Cat cAT cat"
                                     << "CAT" << 0;
        QTest::newRow("case kept") << "Cat cAT cat"
                                   << "cat" << int(codesearch::MatchCase);
        QTest::newRow("whole word") << "cat concat cat_x cat2 (cat)"
                                    << "cat" << int(codesearch::WholeWord);
        QTest::newRow("accents around") << "ação cat ção"
                                        << "CAT" << 0;
        QTest::newRow("non-ASCII folded by Scintilla") << "Été ÉTÉ été"
                                                       << "été" << 0;
        QTest::newRow("no overlap") << "aaaa"
                                    << "aa" << int(codesearch::MatchCase);
        QTest::newRow("at the very end") << "xx ab"
                                         << "ab" << 0;
        QTest::newRow("longer than the text") << "ab"
                                              << "abc" << 0;
        QTest::newRow("line ends inside") << "a\r\nb a\r\nb"
                                          << "a\r\nb" << 0;
    }

    void literal()
    {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(int, flags);
        CodeEditor e;
        e.setAllText(text);
        const QList<Match> fast = matchesOf(e, pattern, flags);

        // Scintilla's target search, one match after the other.
        QList<Match> expected;
        const QByteArray bytes = pattern.toUtf8();
        sci::send(&e, QsciScintillaBase::SCI_SETSEARCHFLAGS, flags);
        long pos = 0;
        const long length = sci::length(&e);
        while (pos <= length) {
            sci::send(&e, QsciScintillaBase::SCI_SETTARGETRANGE, pos, length);
            if (sci::sendText(
                    &e, QsciScintillaBase::SCI_SEARCHINTARGET, bytes.size(), bytes.constData())
                < 0)
                break;
            const long s = sci::send(&e, QsciScintillaBase::SCI_GETTARGETSTART);
            const long end = sci::send(&e, QsciScintillaBase::SCI_GETTARGETEND);
            expected.append({s, end});
            pos = end;
        }
        QCOMPARE(fast, expected);
    }

    void findBothWays()
    {
        CodeEditor e;
        e.setAllText(QStringLiteral("one two one two"));
        codesearch::Match m;
        QVERIFY(codesearch::find(&e, "TWO", 0, 0, sci::length(&e), &m));
        QCOMPARE(Match(m.start, m.end), Match(4, 7));
        QCOMPARE(m.captures.value(0), QStringLiteral("two"));
        QVERIFY(codesearch::find(&e, "one", 0, sci::length(&e), 0, &m));
        QCOMPARE(Match(m.start, m.end), Match(8, 11));
        QVERIFY(codesearch::find(&e, "one", 0, 10, 0, &m));
        QCOMPARE(Match(m.start, m.end), Match(0, 3));
        QVERIFY(!codesearch::find(&e, "three", 0, 0, sci::length(&e), &m));
        // Backward finds the last start, also inside a run of the same letter.
        e.setAllText(QStringLiteral("aaa"));
        QVERIFY(codesearch::find(&e, "aa", codesearch::MatchCase, 3, 0, &m));
        QCOMPARE(Match(m.start, m.end), Match(1, 3));
    }

    void nulBytes()
    {
        CodeEditor e;
        e.setAllText(QStringLiteral("a") + QChar(0) + QStringLiteral("b a") + QChar(0)
                     + QStringLiteral("b"));
        const QString pattern = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
        QCOMPARE(matchesOf(e, pattern, codesearch::MatchCase), (QList<Match>{{0, 3}, {4, 7}}));
    }
};

QTEST_MAIN(TestCodeSearch)
#include "tst_codesearch.moc"
