#include "capture/stickynotes/checklist.h"
#include "capture/stickynotes/stickynotewidget.h"
#include "support/realwindowprofile.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSizeGrip>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QTextList>
#include <QtTest>

#include <memory>

namespace {

stickynotes::Note note(const QString &text = QString(),
                       const QString &color = QStringLiteral("yellow"))
{
    stickynotes::Note n;
    n.id = QStringLiteral("nota-1");
    n.text = text;
    n.color = color;
    n.x = 100;
    n.y = 100;
    n.w = 300;
    n.h = 280;
    return n;
}

std::unique_ptr<StickyNoteWidget> shown(const stickynotes::Note &n)
{
    auto w = std::make_unique<StickyNoteWidget>(n);
    w->show();
    if (!QTest::qWaitForWindowExposed(w.get()))
        return nullptr;
    return w;
}

void moveTo(QTextEdit *editor, int block, int column)
{
    QTextCursor c(editor->document()->findBlockByNumber(block));
    c.setPosition(c.block().position() + column);
    editor->setTextCursor(c);
}

QAction *entry(QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions()) {
        if (a->text() == text)
            return a;
    }
    return nullptr;
}

// The viewport point inside the check box of a block.
QPoint boxPoint(QTextEdit *editor, int blockNumber)
{
    const QTextBlock block = editor->document()->findBlockByNumber(blockNumber);
    const QTextLine line = block.layout()->lineAt(0);
    const QPointF origin = block.layout()->position();
    const int x = int(origin.x() + line.naturalTextRect().left()) - 6
                  - editor->horizontalScrollBar()->value();
    const int y
        = int(origin.y() + line.y() + line.height() / 2) - editor->verticalScrollBar()->value();
    return QPoint(x, y);
}

} // namespace

// One sticky note window: its look, collapse, colours and menu, and the checklist editing.
class TestStickyNoteWidget : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase() { QVERIFY(useTemporaryProfile(m_dir)); }

    // The window is a frameless tool window, not kept above others under "offscreen"; its
    // buttons carry their names, tips and glyphs.
    void build()
    {
        StickyNoteWidget w(note(QStringLiteral("oi")));
        QVERIFY(w.windowFlags() & Qt::Tool);
        QVERIFY(w.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(!(w.windowFlags() & Qt::WindowStaysOnTopHint));
        QVERIFY(w.testAttribute(Qt::WA_TranslucentBackground));
        const QStringList names{
            "stickyNewBtn", "stickyChecklistBtn", "stickyCollapseBtn", "stickyMenuBtn"};
        for (const QString &name : names) {
            auto *b = w.findChild<QPushButton *>(name);
            QVERIFY2(b, qPrintable(name));
            QCOMPARE(b->size(), QSize(22, 22));
            QVERIFY(!b->icon().isNull());
            QCOMPARE(b->focusPolicy(), Qt::NoFocus);
        }
        QCOMPARE(w.findChild<QPushButton *>("stickyCollapseBtn")->toolTip(),
                 QStringLiteral("Recolher"));
        QCOMPARE(w.editor()->objectName(), QStringLiteral("stickyEditor"));
        QCOMPARE(w.editor()->placeholderText(), QStringLiteral("Escreva..."));
        QVERIFY(!w.editor()->acceptRichText());
        QCOMPARE(w.editor()->font().pointSize(), 13);
        QVERIFY(w.findChild<QFrame *>("card")->styleSheet().contains("#fffbd6"));
        QCOMPARE(w.toNote().text, QStringLiteral("oi"));
    }

    // A note stored smaller than the minimum opens at 120 x 120.
    void minimumSize()
    {
        stickynotes::Note n = note();
        n.w = 100;
        n.h = 80;
        StickyNoteWidget w(n);
        QCOMPARE(w.size(), QSize(120, 120));
    }

    // A collapsed note opens 54 high with the editor and the grip hidden and keeps its
    // expanded height for the store and for expanding again.
    void collapse()
    {
        stickynotes::Note n = note();
        n.collapsed = true;
        auto w = shown(n);
        QVERIFY(w);
        QCOMPARE(w->height(), 54);
        QVERIFY(!w->editor()->isVisible());
        QVERIFY(!w->findChild<QSizeGrip *>()->isVisible());
        QCOMPARE(w->findChild<QPushButton *>("stickyCollapseBtn")->toolTip(),
                 QStringLiteral("Expandir"));
        QCOMPARE(w->toNote().h, 280);
        QVERIFY(w->toNote().collapsed);
        w->setCollapsed(true);
        QCOMPARE(w->toNote().h, 280);
        w->setCollapsed(false);
        QCOMPARE(w->height(), 280);
        QVERIFY(w->editor()->isVisible());
        QVERIFY(!w->toNote().collapsed);
        w->resize(300, 200);
        w->setCollapsed(true);
        QCOMPARE(w->toNote().h, 200);
    }

    // Nothing before placement signals a change; afterwards edits, moves, resizes, colours and
    // collapsing do.
    void changesAfterPlacement()
    {
        stickynotes::Note n = note();
        n.collapsed = true;
        StickyNoteWidget w(n);
        QSignalSpy changed(&w, &StickyNoteWidget::changed);
        w.resize(200, 200);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(changed.count(), 0);
        w.setPlaced(true);
        w.setCollapsed(false);
        QVERIFY(changed.count() >= 1);
        QCOMPARE(changed.last().at(0).toString(), QStringLiteral("nota-1"));
        qsizetype before = changed.count();
        w.editor()->insertPlainText(QStringLiteral("x"));
        QCOMPARE(changed.count(), before + 1);
        w.setColor(QStringLiteral("blue"));
        QCOMPARE(changed.count(), before + 2);
        QVERIFY(w.findChild<QFrame *>("card")->styleSheet().contains("#d1e9fc"));
        // The current colour again changes nothing.
        w.setColor(QStringLiteral("blue"));
        QCOMPARE(changed.count(), before + 2);
        w.move(w.pos() + QPoint(5, 5));
        QTRY_VERIFY(changed.count() > before + 2);
    }

    // The colour menu checks the palette entry of the note, none for a custom colour; the
    // custom colour dialog opens on the note's colour, and cancelling changes nothing.
    void colourMenu()
    {
        StickyNoteWidget w(note(QString(), QStringLiteral("green")));
        w.setPlaced(true);
        std::unique_ptr<QMenu> menu(w.buildMenu());
        QMenu *colours = entry(menu.get(), QStringLiteral("Cor"))->menu();
        QStringList checked;
        QStringList names;
        for (QAction *a : colours->actions()) {
            if (a->isSeparator())
                continue;
            names << a->text();
            if (a->isChecked())
                checked << a->text();
        }
        QCOMPARE(
            names,
            QStringList(
                {"Vermelho", "Laranja", "Amarelo", "Verde", "Azul", "Roxo", "Personalizar..."}));
        QCOMPARE(checked, QStringList({"Verde"}));
        QSignalSpy changed(&w, &StickyNoteWidget::changed);
        entry(colours, QStringLiteral("Roxo"))->trigger();
        QCOMPARE(w.color(), QStringLiteral("purple"));
        QCOMPARE(changed.count(), 1);

        QColor asked;
        w.askColor = [&asked](const QColor &initial) {
            asked = initial;
            return QColor();
        };
        w.chooseCustomColor();
        QCOMPARE(asked.name(), QStringLiteral("#ba68c8"));
        QCOMPARE(w.color(), QStringLiteral("purple"));
        QCOMPARE(changed.count(), 1);
        w.askColor = [&asked](const QColor &initial) {
            asked = initial;
            return QColor(0x12, 0xAB, 0x34);
        };
        w.chooseCustomColor();
        QCOMPARE(w.color(), QStringLiteral("#12ab34"));
        QCOMPARE(changed.count(), 2);
        w.chooseCustomColor();
        QCOMPARE(asked.name(), QStringLiteral("#12ab34"));
        QCOMPARE(changed.count(), 2);
        std::unique_ptr<QMenu> custom(w.buildMenu());
        for (QAction *a : entry(custom.get(), QStringLiteral("Cor"))->menu()->actions())
            QVERIFY(!a->isChecked());

        StickyNoteWidget odd(note(QString(), QStringLiteral("pink")));
        odd.askColor = w.askColor;
        odd.chooseCustomColor();
        QCOMPARE(asked.name(), QStringLiteral("#fff176"));
    }

    // The other actions: removing checked items only when there is one, sending and deleting
    // by the note's id.
    void actionsMenu()
    {
        StickyNoteWidget w(note(QStringLiteral("- [ ] a\nb")));
        std::unique_ptr<QMenu> menu(w.buildMenu());
        QVERIFY(!entry(menu.get(), QStringLiteral("Remover itens concluídos"))->isEnabled());
        QSignalSpy send(&w, &StickyNoteWidget::sendToDailyRequested);
        QSignalSpy remove(&w, &StickyNoteWidget::deleteRequested);
        entry(menu.get(), QStringLiteral("Enviar para a nota do dia"))->trigger();
        entry(menu.get(), QStringLiteral("Excluir"))->trigger();
        QCOMPARE(send.count(), 1);
        QCOMPARE(send.first().at(0).toString(), QStringLiteral("nota-1"));
        QCOMPARE(remove.count(), 1);
        w.setText(QStringLiteral("- [x] a\nb"));
        std::unique_ptr<QMenu> again(w.buildMenu());
        QVERIFY(entry(again.get(), QStringLiteral("Remover itens concluídos"))->isEnabled());
        QSignalSpy added(&w, &StickyNoteWidget::newRequested);
        w.findChild<QPushButton *>("stickyNewBtn")->click();
        QCOMPARE(added.count(), 1);
    }

    // The title bar drags the window with the left button only.
    void dragBar()
    {
        auto w = shown(note());
        QVERIFY(w);
        auto *bar = w->findChild<QPushButton *>("stickyNewBtn")->parentWidget();
        const QPoint start = w->pos();
        QTest::mousePress(bar, Qt::RightButton, {}, QPoint(60, 10));
        QMouseEvent rightMove(QEvent::MouseMove,
                              QPointF(90, 30),
                              bar->mapToGlobal(QPointF(90, 30)),
                              Qt::NoButton,
                              Qt::RightButton,
                              Qt::NoModifier);
        QApplication::sendEvent(bar, &rightMove);
        QTest::mouseRelease(bar, Qt::RightButton, {}, QPoint(90, 30));
        QCOMPARE(w->pos(), start);
        QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(60, 10));
        QMouseEvent leftMove(QEvent::MouseMove,
                             QPointF(90, 30),
                             bar->mapToGlobal(QPointF(90, 30)),
                             Qt::NoButton,
                             Qt::LeftButton,
                             Qt::NoModifier);
        QApplication::sendEvent(bar, &leftMove);
        QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(90, 30));
        QTRY_COMPARE(w->pos(), start + QPoint(30, 20));
    }

    // ---- checklist editing

    // Stored lines load as blocks and items and are written back with "\n" alone; loading
    // leaves nothing to undo.
    void loadAndStore()
    {
        StickyNoteWidget w(note(QStringLiteral("a\r\n- [x] feito\r\n- [ ] aberto\n")));
        QTextDocument *doc = w.editor()->document();
        QCOMPARE(doc->blockCount(), 4);
        QVERIFY(!checklist::isItem(doc->findBlockByNumber(0)));
        QVERIFY(checklist::isChecked(doc->findBlockByNumber(1)));
        QVERIFY(checklist::isItem(doc->findBlockByNumber(2)));
        QVERIFY(!checklist::isChecked(doc->findBlockByNumber(2)));
        QCOMPARE(doc->findBlockByNumber(1).textList(), doc->findBlockByNumber(2).textList());
        QCOMPARE(doc->findBlockByNumber(1).blockFormat().leftMargin(), 18.0);
        QCOMPARE(w.toText(), QStringLiteral("a\n- [x] feito\n- [ ] aberto\n"));
        QVERIFY(!doc->isUndoAvailable());
        QCOMPARE(doc->documentMargin(), 8.0);
    }

    // Shift+Enter keeps one block but stores two lines, which load back as two blocks.
    void lineSeparator()
    {
        StickyNoteWidget w(note(QStringLiteral("ab")));
        moveTo(w.editor(), 0, 1);
        QTest::keyClick(w.editor(), Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(w.editor()->document()->blockCount(), 1);
        QCOMPARE(w.toText(), QStringLiteral("a\nb"));
        w.setText(w.toText());
        QCOMPARE(w.editor()->document()->blockCount(), 2);
    }

    void typedBoxes_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("[]") << ""
                            << "[] "
                            << "- [ ]";
        QTest::newRow("- [x]") << ""
                               << "- [x] "
                               << "- [x]";
        QTest::newRow("then text") << ""
                                   << "[ ] pao"
                                   << "- [ ] pao";
        QTest::newRow("after text") << "a "
                                    << "[] "
                                    << "a [] ";
        QTest::newRow("on an item") << "- [ ] "
                                    << "[] "
                                    << "- [ ] [] ";
    }

    void typedBoxes()
    {
        QFETCH(QString, start);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        StickyNoteWidget w(note(start));
        w.editor()->moveCursor(QTextCursor::End);
        QTest::keyClicks(w.editor(), typed);
        QCOMPARE(w.toText(), stored);
    }

    // Enter on an empty item ends the list without a new line; Enter again adds a plain line.
    void enterOnEmptyItem()
    {
        StickyNoteWidget w(note(QStringLiteral("- [ ] a\n- [ ]")));
        w.editor()->moveCursor(QTextCursor::End);
        QTest::keyClick(w.editor(), Qt::Key_Return);
        QCOMPARE(w.toText(), QStringLiteral("- [ ] a\n"));
        QTest::keyClick(w.editor(), Qt::Key_Return);
        QCOMPARE(w.toText(), QStringLiteral("- [ ] a\n\n"));
    }

    // Enter inside a checked item splits it into an unchecked item below; at its start it puts
    // an empty unchecked item above.
    void enterInItems()
    {
        StickyNoteWidget w(note(QStringLiteral("- [x] abcdef")));
        moveTo(w.editor(), 0, 3);
        QTest::keyClick(w.editor(), Qt::Key_Return);
        QCOMPARE(w.toText(), QStringLiteral("- [x] abc\n- [ ] def"));
        QCOMPARE(w.editor()->textCursor().blockNumber(), 1);
        w.setText(QStringLiteral("- [x] abc"));
        moveTo(w.editor(), 0, 0);
        QTest::keyClick(w.editor(), Qt::Key_Return);
        QCOMPARE(w.toText(), QStringLiteral("- [ ]\n- [x] abc"));
        QCOMPARE(w.editor()->document()->findBlockByNumber(0).textList(),
                 w.editor()->document()->findBlockByNumber(1).textList());
    }

    // Backspace at an item's start removes only the box; the next one joins the lines.
    void backspace()
    {
        StickyNoteWidget w(note(QStringLiteral("um\n- [x] dois")));
        moveTo(w.editor(), 1, 0);
        QTest::keyClick(w.editor(), Qt::Key_Backspace);
        QCOMPARE(w.toText(), QStringLiteral("um\ndois"));
        QTest::keyClick(w.editor(), Qt::Key_Backspace);
        QCOMPARE(w.toText(), QStringLiteral("umdois"));
    }

    // A click on a box flips it without moving the caret; a double click flips it twice.
    void clickOnBox()
    {
        auto w = shown(note(QStringLiteral("texto\n- [ ] item")));
        QVERIFY(w);
        QTextEdit *editor = w->editor();
        moveTo(editor, 0, 2);
        QSignalSpy changed(editor, &QTextEdit::textChanged);
        const QPoint box = boxPoint(editor, 1);
        QVERIFY(w->markerBlockAt(box).isValid());
        QVERIFY(!w->markerBlockAt(box + QPoint(40, 0)).isValid());
        QTest::mouseClick(editor->viewport(), Qt::LeftButton, {}, box);
        QCOMPARE(w->toText(), QStringLiteral("texto\n- [x] item"));
        QCOMPARE(editor->textCursor().position(), 2);
        QVERIFY(changed.count() >= 1);
        // A double click arrives as press, release, double click, release: two flips.
        const QPointF global = editor->viewport()->mapToGlobal(QPointF(box));
        for (QEvent::Type type : {QEvent::MouseButtonPress,
                                  QEvent::MouseButtonRelease,
                                  QEvent::MouseButtonDblClick,
                                  QEvent::MouseButtonRelease}) {
            const bool down = type != QEvent::MouseButtonRelease;
            QMouseEvent event(type,
                              QPointF(box),
                              global,
                              Qt::LeftButton,
                              down ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            QApplication::sendEvent(editor->viewport(), &event);
        }
        QCOMPARE(w->toText(), QStringLiteral("texto\n- [x] item"));
        QTest::mouseClick(editor->viewport(), Qt::LeftButton, {}, box);
        QCOMPARE(w->toText(), QStringLiteral("texto\n- [ ] item"));
        editor->undo();
        QCOMPARE(w->toText(), QStringLiteral("texto\n- [x] item"));
    }

    void ctrlShiftEnter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        QTest::newRow("mixed lines") << "a\n- [x] b\nc"
                                     << "- [ ] a\n- [x] b\n- [ ] c";
        QTest::newRow("all checked") << "- [x] a\n- [x] b"
                                     << "- [ ] a\n- [ ] b";
        QTest::newRow("mixed states") << "- [x] a\n- [ ] b"
                                      << "- [x] a\n- [x] b";
    }

    void ctrlShiftEnter()
    {
        QFETCH(QString, text);
        QFETCH(QString, result);
        StickyNoteWidget w(note(text));
        w.editor()->selectAll();
        QTest::keyClick(w.editor(), Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(w.toText(), result);
    }

    // The checklist button makes plain lines items of one list, and plain again.
    void checklistButton()
    {
        StickyNoteWidget w(note(QStringLiteral("a\nb\nc")));
        w.editor()->selectAll();
        w.findChild<QPushButton *>("stickyChecklistBtn")->click();
        QCOMPARE(w.toText(), QStringLiteral("- [ ] a\n- [ ] b\n- [ ] c"));
        QTextDocument *doc = w.editor()->document();
        QVERIFY(doc->firstBlock().textList());
        QCOMPARE(doc->firstBlock().textList()->count(), 3);
        w.findChild<QPushButton *>("stickyChecklistBtn")->click();
        QCOMPARE(w.toText(), QStringLiteral("a\nb\nc"));
        QCOMPARE(doc->lastBlock().blockFormat().leftMargin(), 0.0);
    }

    void removeDone_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        QTest::newRow("only checked") << "- [x] a"
                                      << "";
        QTest::newRow("first") << "- [x] a\n- [ ] b\nc"
                               << "- [ ] b\nc";
        QTest::newRow("middle and last") << "a\n- [x] b\n- [ ] c\n- [x] d"
                                         << "a\n- [ ] c";
        QTest::newRow("none") << "a\n- [ ] b"
                              << "a\n- [ ] b";
    }

    // Checked items go with their lines; one undo brings them all back.
    void removeDone()
    {
        QFETCH(QString, text);
        QFETCH(QString, result);
        StickyNoteWidget w(note(text));
        w.removeDoneItems();
        QCOMPARE(w.toText(), result);
        if (text != result) {
            w.editor()->undo();
            QCOMPARE(w.toText(), text);
        }
    }

    // Checked items are struck through in the text colour at half alpha.
    void strikeOut()
    {
        auto w = shown(note(QStringLiteral("- [x] feito\n- [ ] aberto")));
        QVERIFY(w);
        const QTextDocument *doc = w->editor()->document();
        const QList<QTextLayout::FormatRange> done = doc->firstBlock().layout()->formats();
        QCOMPARE(done.size(), 1);
        QVERIFY(done.first().format.fontStrikeOut());
        QCOMPARE(done.first().format.foreground().color().alpha(), 128);
        QVERIFY(doc->lastBlock().layout()->formats().isEmpty());
    }
};

QTEST_MAIN(TestStickyNoteWidget)
#include "tst_stickynotewidget.moc"
