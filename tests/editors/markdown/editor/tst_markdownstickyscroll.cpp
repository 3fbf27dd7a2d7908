#include "editors/markdown/editor/markdowneditor.h"
#include "editors/markdown/editor/markdownstickyscroll.h"
#include "editors/markdown/markdownhost.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QtTest>

namespace {

void setSticky(bool on)
{
    MarkdownHost::instance().configSource = [on](const QString &key) {
        return key == QLatin1String("stickyScroll") ? QVariant(on) : QVariant();
    };
    emit MarkdownHost::instance().configChanged();
}

QString filler(int lines)
{
    QString text;
    for (int i = 0; i < lines; ++i)
        text += QStringLiteral("line %1\n").arg(i);
    return text;
}

// Scrolls so that the line is the first visible one.
void scrollTo(MarkdownEditor &e, int line)
{
    e.verticalScrollBar()->setValue(line);
    QCoreApplication::processEvents();
}

} // namespace

// The strip of enclosing headings over the note editor.
class TestMarkdownStickyScroll : public QObject
{
    Q_OBJECT

private slots:
    void cleanupTestCase() { MarkdownHost::instance().configSource = nullptr; }

    void enclosingChain()
    {
        setSticky(true);
        MarkdownEditor e;
        e.resize(500, 300);
        e.setPlainText(QStringLiteral("intro\n# A\n") + filler(5) + QStringLiteral("## B\n")
                       + filler(40) + QStringLiteral("# C\n") + filler(40));
        e.show();
        QVERIFY(QTest::qWaitForWindowExposed(&e));
        MarkdownStickyScroll *strip = e.stickyScroll();
        QVERIFY(strip);
        scrollTo(e, 0);
        strip->invalidate();
        QVERIFY(!strip->isVisible());

        scrollTo(e, 20);
        strip->invalidate();
        QCOMPARE(strip->rows(), QList<int>({1, 7}));
        QVERIFY(strip->isVisible());
        QCOMPARE(strip->height(), 2 * strip->rowHeight());

        // A heading of the same level closes the chain.
        scrollTo(e, 60);
        strip->invalidate();
        QCOMPARE(strip->rows(), QList<int>({48}));

        // A click on a row goes to its heading.
        scrollTo(e, 20);
        strip->invalidate();
        QTest::mouseClick(strip,
                          Qt::LeftButton,
                          Qt::NoModifier,
                          QPoint(20, strip->rowHeight() + strip->rowHeight() / 2));
        QCOMPARE(e.textCursor().blockNumber(), 7);

        setSticky(false);
        strip->invalidate();
        QVERIFY(!strip->isVisible());
    }

    void innermostFour()
    {
        setSticky(true);
        MarkdownEditor e;
        e.resize(500, 300);
        QString text;
        for (int level = 1; level <= 6; ++level)
            text += QString(level, QLatin1Char('#')) + QStringLiteral(" H%1\n").arg(level);
        e.setPlainText(text + filler(80));
        e.show();
        QVERIFY(QTest::qWaitForWindowExposed(&e));
        scrollTo(e, 30);
        e.stickyScroll()->invalidate();
        QCOMPARE(e.stickyScroll()->rows(), QList<int>({2, 3, 4, 5}));
        setSticky(false);
    }
};

QTEST_MAIN(TestMarkdownStickyScroll)
#include "tst_markdownstickyscroll.moc"
