#include "documents/readers/mdbuild.h"

#include <QtTest>

namespace {

mdbuild::RunStyle style(const QString &flags, int verticalAlign = 0)
{
    mdbuild::RunStyle s;
    s.bold = flags.contains(u'b');
    s.italic = flags.contains(u'i');
    s.strike = flags.contains(u's');
    s.code = flags.contains(u'c');
    s.verticalAlign = verticalAlign;
    return s;
}

} // namespace

class TestMdBuild : public QObject
{
    Q_OBJECT

private slots:
    void wrapRun_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("flags");
        QTest::addColumn<int>("vertical");
        QTest::addColumn<QChar>("prev");
        QTest::addColumn<QChar>("next");
        QTest::addColumn<QString>("expected");
        const QChar sp(u' ');
        QTest::newRow("empty") << ""
                               << "b" << 0 << sp << sp << "";
        QTest::newRow("only spaces") << "   "
                                     << "bi" << 0 << sp << sp << "   ";
        QTest::newRow("plain") << "a*b"
                               << "" << 0 << sp << sp << "a*b";
        QTest::newRow("spaces stay outside") << " foo "
                                             << "b" << 0 << sp << sp << " **foo** ";
        QTest::newRow("punctuation alone") << "..."
                                           << "i" << 0 << sp << sp << "...";
        QTest::newRow("punctuation as code") << "..."
                                             << "c" << 0 << sp << sp << "`...`";
        QTest::newRow("punct between letters")
            << "(foo)"
            << "b" << 0 << QChar(u'a') << QChar(u'b') << "(**foo**)";
        QTest::newRow("punct between spaces") << "(foo)"
                                              << "b" << 0 << sp << sp << "**(foo)**";
        QTest::newRow("letter after") << "(foo)"
                                      << "b" << 0 << sp << QChar(u'b') << "**(foo**)";
        QTest::newRow("leading space keeps punct") << " (foo"
                                                   << "b" << 0 << QChar(u'a') << sp << " **(foo**";
        QTest::newRow("superscript") << "2"
                                     << "" << 1 << sp << sp << "^2^";
        QTest::newRow("subscript struck") << "2"
                                          << "s" << -1 << sp << sp << "~~~2~~~";
        QTest::newRow("code with backtick") << "a`b"
                                            << "c" << 0 << sp << sp << "``a`b``";
        QTest::newRow("code starting with backtick") << "`x"
                                                     << "c" << 0 << sp << sp << "`` `x ``";
        QTest::newRow("code and bold") << "x"
                                       << "cb" << 0 << sp << sp << "**`x`**";
        QTest::newRow("all emphasis") << "text"
                                      << "bis" << 0 << sp << sp << "***~~text~~***";
        QTest::newRow("code in a run of three") << "a```b"
                                                << "c" << 0 << sp << sp << "````a```b````";
    }
    void wrapRun()
    {
        QFETCH(QString, text);
        QFETCH(QString, flags);
        QFETCH(int, vertical);
        QFETCH(QChar, prev);
        QFETCH(QChar, next);
        QFETCH(QString, expected);
        QCOMPARE(mdbuild::wrapRun(text, style(flags, vertical), prev, next), expected);
    }

    void formatRunEscapesOutsideCode()
    {
        const QChar sp(u' ');
        QCOMPARE(mdbuild::formatRun("a_b", style("i"), sp, sp), QString("*a\\_b*"));
        QCOMPARE(mdbuild::formatRun("a_b", style("c"), sp, sp), QString("`a_b`"));
        QCOMPARE(mdbuild::formatRun("a\\b", style("c"), sp, sp), QString("`a\\b`"));
        QCOMPARE(mdbuild::formatRun("[x]", style(""), sp, sp), QString("\\[x\\]"));
    }

    void escapeInline()
    {
        QCOMPARE(mdbuild::escapeInline("\\ ` * _ [ ] < > # ! ~ ^ | &"),
                 QString("\\\\ \\` \\* \\_ \\[ \\] \\< > # ! ~ ^ | &"));
        QCOMPARE(mdbuild::escapeInline(QString()), QString());
    }

    void escapeBlockStart_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ordered dot") << "1. x"
                                     << "1\\. x";
        QTest::newRow("ordered paren") << "12) x"
                                       << "12\\) x";
        QTest::newRow("heading") << "# Title"
                                 << "\\# Title";
        QTest::newRow("indented bullet") << "  - item"
                                         << "  \\- item";
        QTest::newRow("lone hash") << "#"
                                   << "\\#";
        QTest::newRow("quote") << "> x"
                               << "\\> x";
        QTest::newRow("plus") << "+ x"
                              << "\\+ x";
        QTest::newRow("star") << "* x"
                              << "\\* x";
        QTest::newRow("hash glued") << "#Title"
                                    << "#Title";
        QTest::newRow("quote glued") << ">x"
                                     << ">x";
        QTest::newRow("double dash") << "-- x"
                                     << "-- x";
        QTest::newRow("ten digits") << "1234567890. x"
                                    << "1234567890. x";
        QTest::newRow("nine digits") << "123456789. x"
                                     << "123456789\\. x";
        QTest::newRow("line feed first") << "\n# x"
                                         << "\n\\# x";
        QTest::newRow("later line untouched") << "a\n# x"
                                              << "a\n# x";
        QTest::newRow("empty") << ""
                               << "";
    }
    void escapeBlockStart()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(mdbuild::escapeBlockStart(text), expected);
    }

    void nextRunChar()
    {
        QCOMPARE(mdbuild::nextRunChar(QString(), style("b"), false), QChar(u' '));
        QCOMPARE(mdbuild::nextRunChar("abc", style("b"), false), QChar(u'*'));
        QCOMPARE(mdbuild::nextRunChar(" abc", style("b"), false), QChar(u' '));
        QCOMPARE(mdbuild::nextRunChar("abc", style(""), false), QChar(u'a'));
        QCOMPARE(mdbuild::nextRunChar("abc", style("b"), true), QChar(u'a'));
        QCOMPARE(mdbuild::nextRunChar("x", style("", 1), false), QChar(u'*'));
    }

    void runsJoinIntoReadableEmphasis()
    {
        // "foo" bold followed by "bar" plain: the reader's neighbour rule keeps the result
        // parseable, and the punctuation next to a letter stays outside.
        const mdbuild::RunStyle bold = style("b");
        const QChar next = mdbuild::nextRunChar("bar", style(""), false);
        QCOMPARE(mdbuild::formatRun("foo:", bold, QChar(u' '), next) + "bar",
                 QString("**foo**:bar"));
    }

    void placeholders()
    {
        QCOMPARE(mdbuild::imagePlaceholder(QString()), QString("*[imagem]*"));
        QCOMPARE(mdbuild::imagePlaceholder("a_b"), QString("*[imagem: a_b]*"));
        QCOMPARE(mdbuild::imagePlaceholder("50%1"), QString("*[imagem: 50%1]*"));
        QCOMPARE(mdbuild::imageAltPlaceholder("  a\n b "), QString("*[imagem: a b]*"));
        QCOMPARE(mdbuild::imageAltPlaceholder("x_y"), QString("*[imagem: x\\_y]*"));
        QCOMPARE(mdbuild::imageAltPlaceholder(" \t\n"), QString("*[imagem]*"));
    }

    void concurrentUse()
    {
        // The constant tables are built on first use; several threads may get there together.
        QList<QThread *> threads;
        QAtomicInt wrong = 0;
        for (int t = 0; t < 4; ++t) {
            threads << QThread::create([&wrong] {
                for (int i = 0; i < 500; ++i) {
                    if (mdbuild::escapeBlockStart("1. x") != QLatin1String("1\\. x"))
                        wrong.ref();
                }
            });
        }
        for (QThread *t : threads)
            t->start();
        for (QThread *t : threads) {
            t->wait();
            delete t;
        }
        QCOMPARE(wrong.loadRelaxed(), 0);
    }
};

QTEST_GUILESS_MAIN(TestMdBuild)
#include "tst_mdbuild.moc"
