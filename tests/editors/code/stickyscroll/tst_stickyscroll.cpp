#include "editors/code/codeeditor.h"
#include "editors/code/codeeditorsettingssource.h"
#include "editors/code/sci.h"
#include "editors/code/stickyscroll/stickyscroll.h"

#include <QtTest>

namespace {

using Sci = QsciScintillaBase;

void setSticky(bool on)
{
    CodeEditorSettings s;
    s.config.stickyScroll = on;
    CodeEditorSettingsSource::instance().setSettings(s);
}

// Six nested blocks, each header followed by a few body lines.
QString nestedCode()
{
    QString text;
    for (int level = 0; level < 6; ++level)
        text += QString(level * 4, u' ') + QStringLiteral("if (nivel%1) {\n").arg(level);
    for (int i = 0; i < 100; ++i)
        text += QString(24, u' ') + QStringLiteral("corpo(%1);\n").arg(i);
    for (int level = 5; level >= 0; --level)
        text += QString(level * 4, u' ') + QStringLiteral("}\n");
    return text;
}

long send(const CodeEditor &e, unsigned int m, long w = 0, long l = 0)
{
    return sci::send(&e, m, w, l);
}

} // namespace

class TestStickyScroll : public QObject
{
    Q_OBJECT

    static void prepare(CodeEditor &e)
    {
        e.resize(700, 400);
        e.show();
        QVERIFY(QTest::qWaitForWindowExposed(&e));
        e.setLanguage(QStringLiteral("cpp"));
        e.setAllText(nestedCode());
        send(e, Sci::SCI_COLOURISE, 0, -1);
    }

private slots:
    void init() { setSticky(true); }
    void cleanup() { setSticky(false); }

    void offOrOneLineShowsNothing()
    {
        CodeEditor e;
        prepare(e);
        send(e, Sci::SCI_SETFIRSTVISIBLELINE, 20);
        e.stickyScroll()->refreshSticky();
        QVERIFY(e.stickyScroll()->isVisible());
        setSticky(false);
        QVERIFY(!e.stickyScroll()->isVisible());
        setSticky(true);
        e.setAllText(QStringLiteral("só uma"));
        e.stickyScroll()->refreshSticky();
        QVERIFY(e.stickyScroll()->computeStickyLines().isEmpty());
        QVERIFY(!e.stickyScroll()->isVisible());
    }

    void enclosingHeadersOutermostFirstAtMostFive()
    {
        CodeEditor e;
        prepare(e);
        if (!(send(e, Sci::SCI_GETFOLDLEVEL, 0) & 0x2000))
            QSKIP("the C++ lexer gives no fold levels here");
        // The top line is itself a header: it is not repeated.
        send(e, Sci::SCI_SETFIRSTVISIBLELINE, 0);
        QVERIFY(e.stickyScroll()->computeStickyLines().isEmpty());
        // Headers that the strip would cover join it, up to five rows.
        send(e, Sci::SCI_SETFIRSTVISIBLELINE, 2);
        QCOMPARE(e.stickyScroll()->computeStickyLines(), (QList<int>{0, 1, 2, 3, 4}));

        // Deep inside: six enclosing levels, the outermost drops out.
        send(e, Sci::SCI_SETFIRSTVISIBLELINE, 40);
        QCOMPARE(e.stickyScroll()->computeStickyLines(), (QList<int>{1, 2, 3, 4, 5}));
        e.stickyScroll()->refreshSticky();
        QCOMPARE(e.stickyScroll()->height(), 5 * e.stickyScroll()->rowHeight());
        e.stickyScroll()->grab();

        // A click on the second row goes to that header's line.
        const int row = e.stickyScroll()->rowHeight();
        QTest::mouseClick(
            e.stickyScroll(), Qt::LeftButton, Qt::NoModifier, QPoint(200, row + row / 2));
        int line = -1, column = -1;
        e.caretPosition(&line, &column);
        QCOMPARE(line, 2);
        QCOMPARE(column, 0);
        QCOMPARE(send(e, Sci::SCI_GETFIRSTVISIBLELINE), 2L);
    }

    void providerReplacesTheFoldChoice()
    {
        CodeEditor e;
        prepare(e);
        e.setStickyLinesProvider(
            [](int line) { return line >= 10 ? QList<int>{7} : QList<int>{}; });
        send(e, Sci::SCI_SETFIRSTVISIBLELINE, 30);
        QCOMPARE(e.stickyScroll()->computeStickyLines(), QList<int>{7});
        send(e, Sci::SCI_SETFIRSTVISIBLELINE, 3);
        QVERIFY(e.stickyScroll()->computeStickyLines().isEmpty());
    }

    void horizontalWheelIsNotTaken()
    {
        CodeEditor e;
        prepare(e);
        send(e, Sci::SCI_SETFIRSTVISIBLELINE, 40);
        e.stickyScroll()->refreshSticky();
        QWheelEvent sideways(QPointF(10, 5),
                             QPointF(10, 5),
                             QPoint(),
                             QPoint(120, 0),
                             Qt::NoButton,
                             Qt::NoModifier,
                             Qt::NoScrollPhase,
                             false);
        sideways.setAccepted(true);
        QApplication::sendEvent(e.stickyScroll(), &sideways);
        QVERIFY(!sideways.isAccepted());
        QWheelEvent down(QPointF(10, 5),
                         QPointF(10, 5),
                         QPoint(),
                         QPoint(0, -240),
                         Qt::NoButton,
                         Qt::NoModifier,
                         Qt::NoScrollPhase,
                         false);
        QApplication::sendEvent(e.stickyScroll(), &down);
        QCOMPARE(send(e, Sci::SCI_GETFIRSTVISIBLELINE), 46L);
    }
};

QTEST_MAIN(TestStickyScroll)
#include "tst_stickyscroll.moc"
