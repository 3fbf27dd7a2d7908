#include "app/store/store.h"
#include "editors/code/codeeditor.h"
#include "editors/code/sci.h"
#include "editors/markdown/editor/markdowneditor.h"
#include "window/find/findbar.h"
#include "window/find/findhistory.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

using Sci = QsciScintillaBase;

QPair<long, long> selectionOf(const CodeEditor &e)
{
    return {sci::send(&e, Sci::SCI_GETSELECTIONSTART), sci::send(&e, Sci::SCI_GETSELECTIONEND)};
}

QToolButton *buttonWithText(const FindBar &bar, const QString &text)
{
    for (QToolButton *b : bar.findChildren<QToolButton *>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

QToolButton *buttonWithTip(const FindBar &bar, const QString &tip)
{
    for (QToolButton *b : bar.findChildren<QToolButton *>()) {
        if (b->toolTip() == tip)
            return b;
    }
    return nullptr;
}

void type(FindBar &bar, const QString &text)
{
    bar.findCombo()->setEditText(text);
}

} // namespace

class TestFindBar : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_profile.isValid());
        qputenv("ORVELLE_PROFILE_DIR", m_profile.path().toLocal8Bit());
    }

    void init()
    {
        Store::instance().setStringList(QLatin1String(findhistory::kFindKey), {});
        Store::instance().setStringList(QLatin1String(findhistory::kReplaceKey), {});
    }

    void builtAsItShouldBe()
    {
        FindBar bar;
        QCOMPARE(bar.objectName(), QStringLiteral("findBar"));
        QCOMPARE(bar.findCombo()->objectName(), QStringLiteral("findCombo"));
        QCOMPARE(bar.findCombo()->lineEdit()->placeholderText(), QStringLiteral("Localizar"));
        QCOMPARE(bar.replaceCombo()->lineEdit()->placeholderText(),
                 QStringLiteral("Substituir por"));
        QCOMPARE(bar.findCombo()->insertPolicy(), QComboBox::NoInsert);
        QCOMPARE(bar.findCombo()->currentIndex(), -1);
        QVERIFY(bar.findChild<QToolButton *>(QStringLiteral("moreBtn")));
        QVERIFY(buttonWithText(bar, QStringLiteral("Aa")));
        QVERIFY(buttonWithTip(bar, QStringLiteral("Próximo (F3)")));
        QVERIFY(buttonWithTip(bar, QStringLiteral("Fechar")));
        // Every button draws its picture.
        for (QToolButton *b : bar.findChildren<QToolButton *>()) {
            if (b->text().isEmpty() || b->objectName() == QLatin1String("moreBtn"))
                QVERIFY2(!b->icon().pixmap(16, 16).isNull(), qPrintable(b->toolTip()));
        }
        QVERIFY(!bar.hasFindText());
    }

    void typingExtendsTheMatchAndF3MovesOn()
    {
        CodeEditor e;
        e.setAllText(QStringLiteral("ab ab abc"));
        FindBar bar;
        bar.setTarget(&e);
        bar.open(false);
        QVERIFY(!bar.isReplaceRowVisible());
        type(bar, QStringLiteral("a"));
        QCOMPARE(selectionOf(e), (QPair<long, long>{0, 1}));
        type(bar, QStringLiteral("ab"));
        QCOMPARE(selectionOf(e), (QPair<long, long>{0, 2}));
        QCOMPARE(bar.countLabel()->text(), QStringLiteral("1 de 3"));
        QCOMPARE(e.highlightedLines(10), QList<int>{0});
        bar.findNext();
        QCOMPARE(selectionOf(e), (QPair<long, long>{3, 5}));
        QCOMPARE(bar.countLabel()->text(), QStringLiteral("2 de 3"));
        bar.findPrev();
        QCOMPARE(selectionOf(e), (QPair<long, long>{0, 2}));
        // Searching wraps past either end.
        bar.findPrev();
        QCOMPARE(selectionOf(e), (QPair<long, long>{6, 8}));

        type(bar, QStringLiteral("zz"));
        QCOMPARE(bar.countLabel()->text(), QStringLiteral("0 de 0"));
        QVERIFY(bar.countLabel()->styleSheet().startsWith(QStringLiteral("color:#")));
        QVERIFY(!buttonWithTip(bar, QStringLiteral("Próximo (F3)"))->isEnabled());
        QVERIFY(e.highlightedLines(10).isEmpty());
        type(bar, QString());
        QVERIFY(bar.countLabel()->text().isEmpty());
        QVERIFY(bar.countLabel()->styleSheet().isEmpty());
    }

    void countWithoutSelectedMatch()
    {
        CodeEditor e;
        e.setAllText(QStringLiteral("x y x"));
        FindBar bar;
        bar.setTarget(&e);
        type(bar, QStringLiteral("x"));
        QCOMPARE(bar.countLabel()->text(), QStringLiteral("1 de 2"));
        sci::send(&e, Sci::SCI_SETEMPTYSELECTION, 2);
        bar.open(false);
        QCOMPARE(bar.findCombo()->currentText(), QStringLiteral("x"));
        QCOMPARE(bar.countLabel()->text(), QStringLiteral("2"));
    }

    void moreThanTenThousand()
    {
        CodeEditor e;
        e.setAllText(QString(10001, QChar('a')));
        FindBar bar;
        bar.setTarget(&e);
        type(bar, QStringLiteral("a"));
        QCOMPARE(bar.countLabel()->text(), QStringLiteral("1 de mais de 10000"));
        sci::send(&e, Sci::SCI_SETEMPTYSELECTION, 0);
        bar.open(false);
        QCOMPARE(bar.countLabel()->text(), QStringLiteral("mais de 10000"));
    }

    void seedFromOneLineSelectionOnly()
    {
        CodeEditor e;
        e.setAllText(QStringLiteral("alpha beta\ngamma"));
        FindBar bar;
        bar.setTarget(&e);
        type(bar, QStringLiteral("gamma"));
        sci::send(&e, Sci::SCI_SETSEL, 0, 13);
        bar.open(true);
        QCOMPARE(bar.findCombo()->currentText(), QStringLiteral("gamma"));
        QVERIFY(bar.isReplaceRowVisible());
        sci::send(&e, Sci::SCI_SETSEL, 6, 10);
        bar.open(false);
        QCOMPARE(bar.findCombo()->currentText(), QStringLiteral("beta"));
        QCOMPARE(bar.countLabel()->text(), QStringLiteral("1 de 1"));
    }

    void history()
    {
        CodeEditor e;
        e.setAllText(QStringLiteral("text"));
        FindBar bar;
        bar.setTarget(&e);
        for (int i = 1; i <= 11; ++i) {
            type(bar, QStringLiteral("t%1").arg(i));
            bar.findNext();
        }
        QStringList stored = Store::instance().stringList(QStringLiteral("findHistory"));
        QCOMPARE(stored.size(), 10);
        QCOMPARE(stored.first(), QStringLiteral("t11"));
        QVERIFY(!stored.contains(QStringLiteral("t1")));
        type(bar, QStringLiteral("t5"));
        bar.findNext();
        stored = Store::instance().stringList(QStringLiteral("findHistory"));
        QCOMPARE(stored.first(), QStringLiteral("t5"));
        QCOMPARE(stored.count(QStringLiteral("t5")), 1);
        type(bar, QStringLiteral("T5"));
        bar.findNext();
        stored = Store::instance().stringList(QStringLiteral("findHistory"));
        QCOMPARE(stored.mid(0, 2), (QStringList{QStringLiteral("T5"), QStringLiteral("t5")}));
        QCOMPARE(bar.findCombo()->count(), 10);
        QCOMPARE(bar.findCombo()->currentText(), QStringLiteral("T5"));

        // An empty find field still stores the replacement.
        type(bar, QString());
        bar.replaceCombo()->setEditText(QStringLiteral("novo"));
        bar.findNext();
        QCOMPARE(Store::instance().stringList(QStringLiteral("replaceHistory")),
                 QStringList{QStringLiteral("novo")});

        // A second bar starts with the stored history.
        FindBar other;
        QCOMPARE(other.findCombo()->count(), 10);
        QVERIFY(other.findCombo()->currentText().isEmpty());
    }

    void replaceSelectsFirstThenReplaces()
    {
        CodeEditor e;
        e.setAllText(QStringLiteral("one cat two cat"));
        FindBar bar;
        bar.setTarget(&e);
        bar.open(true);
        type(bar, QStringLiteral("cat"));
        bar.replaceCombo()->setEditText(QStringLiteral("dog"));
        // A selection that is no match: only the next match gets selected.
        sci::send(&e, Sci::SCI_SETSEL, 0, 3);
        bar.replaceOne();
        QCOMPARE(e.allText(), QStringLiteral("one cat two cat"));
        QCOMPARE(selectionOf(e), (QPair<long, long>{4, 7}));
        bar.replaceOne();
        QCOMPARE(e.allText(), QStringLiteral("one dog two cat"));
        QCOMPARE(selectionOf(e), (QPair<long, long>{12, 15}));
    }

    void replaceAllIsOneUndoStep()
    {
        CodeEditor e;
        e.setAllText(QStringLiteral("a-a-a\nb a"));
        sci::send(&e, Sci::SCI_EMPTYUNDOBUFFER);
        FindBar bar;
        bar.setTarget(&e);
        bar.open(true);
        type(bar, QStringLiteral("a"));
        bar.replaceCombo()->setEditText(QStringLiteral("xy"));
        bar.replaceAll();
        QCOMPARE(e.allText(), QStringLiteral("xy-xy-xy\nb xy"));
        QCOMPARE(bar.countLabel()->text(), QStringLiteral("0 de 0"));
        e.undo();
        QCOMPARE(e.allText(), QStringLiteral("a-a-a\nb a"));
        QVERIFY(!sci::send(&e, Sci::SCI_CANUNDO));
    }

    void markdownEditorToo()
    {
        MarkdownEditor md;
        md.setPlainText(QStringLiteral("# Título\n\nUm texto com texto."));
        FindBar bar;
        bar.setTarget(&md);
        bar.open(true);
        type(bar, QStringLiteral("texto"));
        QCOMPARE(md.textCursor().selectedText(), QStringLiteral("texto"));
        QCOMPARE(bar.countLabel()->text(), QStringLiteral("1 de 2"));
        bar.findNext();
        QCOMPARE(bar.countLabel()->text(), QStringLiteral("2 de 2"));
        bar.replaceCombo()->setEditText(QStringLiteral("nota"));
        bar.replaceAll();
        QCOMPARE(md.toPlainText(), QStringLiteral("# Título\n\nUm nota com nota."));
        md.undo();
        QCOMPARE(md.toPlainText(), QStringLiteral("# Título\n\nUm texto com texto."));
    }

    void readOnlyTarget()
    {
        CodeEditor e;
        e.setAllText(QStringLiteral("x"));
        FindBar bar;
        QWidget *replace = bar.replaceCombo();
        const QString tip = QStringLiteral("Substituir tudo");
        QToolButton *all = buttonWithTip(bar, tip);
        QVERIFY(all);
        sci::send(&e, Sci::SCI_SETREADONLY, 1);
        bar.setTarget(&e);
        QVERIFY(!replace->isEnabled());
        QVERIFY(!all->isEnabled());
        QCOMPARE(
            all->toolTip(),
            QStringLiteral("O modo de leitura é somente-leitura. Ctrl+E volta para a edição."));
        // Searching still works.
        type(bar, QStringLiteral("x"));
        QCOMPARE(bar.countLabel()->text(), QStringLiteral("1 de 1"));
        sci::send(&e, Sci::SCI_SETREADONLY, 0);
        bar.setTarget(&e);
        QVERIFY(all->isEnabled());
        QCOMPARE(all->toolTip(), tip);
        QVERIFY(!all->property("zuTipOriginal").isValid());
        bar.setTarget(nullptr);
        QVERIFY(all->isEnabled());
    }

    void escapeClosesAndClearsHighlights()
    {
        CodeEditor e;
        e.setAllText(QStringLiteral("k k k"));
        FindBar bar;
        bar.setTarget(&e);
        bar.open(false);
        type(bar, QStringLiteral("k"));
        QCOMPARE(e.highlightedLines(5), QList<int>{0});
        QTest::keyClick(&bar, Qt::Key_A);
        QVERIFY(bar.isVisible());
        QTest::keyClick(&bar, Qt::Key_Escape);
        QVERIFY(!bar.isVisible());
        QVERIFY(e.highlightedLines(5).isEmpty());
    }

    void advancedHandsOverAndHides()
    {
        CodeEditor e;
        e.setAllText(QStringLiteral("k"));
        FindBar bar;
        bar.setTarget(&e);
        bar.open(false);
        type(bar, QStringLiteral("k"));
        buttonWithText(bar, QStringLiteral("Aa"))->setChecked(true);
        buttonWithText(bar, QStringLiteral(".*"))->setChecked(true);
        QSignalSpy advanced(&bar, &FindBar::advancedRequested);
        bar.findChild<QToolButton *>(QStringLiteral("moreBtn"))->click();
        QCOMPARE(advanced.count(), 1);
        QCOMPARE(advanced.at(0).at(0).toString(), QStringLiteral("k"));
        QCOMPARE(advanced.at(0).at(1).toBool(), true);
        QCOMPARE(advanced.at(0).at(2).toBool(), false);
        QCOMPARE(advanced.at(0).at(3).toBool(), true);
        QVERIFY(!bar.isVisible());
        // The highlights stay for the dialog.
        QCOMPARE(e.highlightedLines(5), QList<int>{0});
    }

    void noTargetDoesNothing()
    {
        FindBar bar;
        bar.open(true);
        type(bar, QStringLiteral("x"));
        bar.findNext();
        bar.replaceOne();
        bar.replaceAll();
        QVERIFY(bar.countLabel()->text().isEmpty());
    }

private:
    QTemporaryDir m_profile;
};

QTEST_MAIN(TestFindBar)
#include "tst_findbar.moc"
