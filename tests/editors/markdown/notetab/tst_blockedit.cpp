#include "app/config/appconfig.h"
#include "app/config/configmigrations.h"
#include "app/store/store.h"
#include "diagrams/paint/colorutil.h"
#include "editors/markdown/calendar/calendarblock.h"
#include "editors/markdown/calendar/calendartable.h"
#include "editors/markdown/formatted/wysiwygeditor.h"
#include "editors/markdown/model/documentimages.h"
#include "editors/markdown/notetab/blockeditbar.h"
#include "editors/markdown/notetab/markdownview.h"
#include "editors/markdown/richtext/mdproperty.h"
#include "window/fileops/fileopscontroller.h"
#include "window/fileops/tools/filetools.h"
#include "window/fileops/tools/renameoccurrencesdialog.h"
#include "window/mainwindow.h"
#include "window/tabs/tesseltabwidget.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextTable>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

namespace {

const QByteArray kNote = "# Agenda\n\nTexto antes.\n\n```mermaid\ngraph TD\nA-->B\n```\n\n"
                         "$$x^2$$\n\n```calendar\n2026-09\n15: prova\n```\n\nTexto depois.\n";

const QString kCalendar = QStringLiteral("```calendar\n2026-09\n15: prova\n```");
const QString kFailure = QStringLiteral("Não desenhou — o último desenho válido continua na tela.");

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A picture standing for what the diagram and formula painters will draw.
QImage testPicture()
{
    QImage image(40, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::darkBlue);
    return image;
}

QTextTable *calendarTable(WysiwygEditor *editor)
{
    for (QTextBlock b = editor->document()->begin(); b.isValid(); b = b.next()) {
        QTextTable *table = QTextCursor(b).currentTable();
        if (table && calendartable::isCalendarTable(table))
            return table;
    }
    return nullptr;
}

int imageBlockPosition(WysiwygEditor *editor, int property)
{
    for (QTextBlock b = editor->document()->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (f.isImageFormat() && !f.stringProperty(property).isEmpty())
                return it.fragment().position();
        }
    }
    return -1;
}

void pressCtrlEnterAt(WysiwygEditor *editor, int position)
{
    QTextCursor cursor(editor->document());
    cursor.setPosition(position);
    editor->setTextCursor(cursor);
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier);
}

template<typename T>
T *part(BlockEditBar *bar, const char *name)
{
    return bar->findChild<T *>(QLatin1String(name));
}

} // namespace

// Drawn blocks of a note in the formatted mode of the real window: opened in the block bar with
// their Markdown, redrawn while typed, written back, removed, and the rest of the note locked.
class TestBlockEdit : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_tmp;
    int m_counter = 0;

    QString makeNote(const QByteArray &bytes = kNote)
    {
        const QString root = m_tmp.filePath(QStringLiteral("ws%1").arg(++m_counter));
        QDir().mkpath(root);
        const QString path = root + QStringLiteral("/nota.md");
        writeFile(path, bytes);
        return path;
    }

    static MarkdownView *open(MainWindow &w, const QString &path)
    {
        w.askSaveChanges = [](QWidget *, const QString &) {
            return int(QMessageBox::Discard);
        };
        w.resize(1000, 700);
        w.show();
        if (!QTest::qWaitForWindowExposed(&w))
            return nullptr;
        w.openInTab(path, false);
        MarkdownView *view = w.currentMarkdownView();
        if (!view || view->mode() != MarkdownView::FormattedMode)
            return nullptr;
        view->formattedEditor()->blockRemovalConfirmation = [](const QString &) {
            return true;
        };
        return view;
    }

    static bool save(MainWindow &w)
    {
        return w.saveViewNow(w.mainTabWidget()->currentWidget(), true);
    }

    static void setSource(BlockEditBar *bar, const QString &text)
    {
        auto *source = part<QPlainTextEdit>(bar, "blockEditSource");
        source->selectAll();
        source->insertPlainText(text);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        qputenv("ORVELLE_PROFILE_DIR", m_tmp.filePath(QStringLiteral("profile")).toLocal8Bit());
        QDir().mkpath(m_tmp.filePath(QStringLiteral("xdg-data")));
        qputenv("XDG_DATA_HOME", m_tmp.filePath(QStringLiteral("xdg-data")).toLocal8Bit());
        QVERIFY(Store::instance().isOpen());
        QVERIFY(configmigrations::run(Store::instance()));
    }

    // A month calendar is a table in the editor; the gesture opens its exact Markdown, the
    // table follows the typing, a broken source shows the calendar's own message, and closing
    // writes only that block back.
    void calendarOpensRedrawsAndIsWrittenBack()
    {
        const QString path = makeNote();
        MainWindow w(QFileInfo(path).absolutePath());
        MarkdownView *view = open(w, path);
        QVERIFY(view);
        WysiwygEditor *editor = view->formattedEditor();
        QTextTable *table = calendarTable(editor);
        QVERIFY(table);
        QVERIFY(!view->isModified());
        QVERIFY(save(w));
        QCOMPARE(readFile(path), kNote);

        BlockEditBar *bar = view->blockEditBar();
        QVERIFY(bar && !bar->isVisible());
        QAction *bold = view->toolbar()->findChild<QAction *>(QStringLiteral("mdBoldAction"));
        QVERIFY(bold && bold->isEnabled());
        const QString boldTip = bold->toolTip();

        pressCtrlEnterAt(editor, table->cellAt(2, 3).firstPosition());
        QVERIFY(bar->isVisible());
        QVERIFY(view->isEditingBlock());
        QCOMPARE(bar->blockText(), kCalendar);
        QCOMPARE(bar->source(), QStringLiteral("2026-09\n15: prova"));
        auto *kind = part<QToolButton>(bar, "blockEditKind");
        QVERIFY(kind->isVisible());
        QCOMPARE(kind->text(), QStringLiteral("Calendário"));
        const QList<QAction *> kinds = kind->menu()->actions();
        QCOMPARE(kinds.size(), 5);
        QCOMPARE(kinds.first()->text(), QStringLiteral("Calendário"));
        QVERIFY(kinds.first()->isChecked());
        QVERIFY(!part<QToolButton>(bar, "blockEditAi")->isVisible());
        QVERIFY(part<QPlainTextEdit>(bar, "blockEditSource")->hasFocus());

        // The note is locked meanwhile.
        QVERIFY(editor->isReadOnly());
        QVERIFY(!bold->isEnabled());
        QCOMPARE(bold->toolTip(),
                 QStringLiteral("A nota fica travada enquanto o bloco é editado. Esc fecha e "
                                "aplica."));

        setSource(bar, QStringLiteral("2026-10\n15: prova"));
        QTRY_VERIFY(calendarTable(editor)
                    && calendarTable(editor)
                           ->format()
                           .stringProperty(calendartable::CalendarSource)
                           .startsWith(QStringLiteral("2026-10")));
        auto *status = part<QLabel>(bar, "blockEditStatus");
        QVERIFY(status->text().isEmpty());

        setSource(bar, QStringLiteral("2026-13"));
        const QString message
            = calendartable::errorText(calendarblock::parse(QStringLiteral("2026-13")));
        QVERIFY(!message.isEmpty());
        QTRY_COMPARE(status->text(), message);
        // The last drawing that worked stays.
        QVERIFY(calendarTable(editor)
                    ->format()
                    .stringProperty(calendartable::CalendarSource)
                    .startsWith(QStringLiteral("2026-10")));

        setSource(bar, QStringLiteral("2026-10\n15: prova"));
        QTest::keyClick(part<QPlainTextEdit>(bar, "blockEditSource"), Qt::Key_Escape);
        QVERIFY(!bar->isVisible());
        QVERIFY(!view->isEditingBlock());
        QVERIFY(!editor->isReadOnly());
        QVERIFY(bold->isEnabled());
        QCOMPARE(bold->toolTip(), boldTip);
        QVERIFY(calendarTable(editor));
        QVERIFY(save(w));
        QByteArray expected = kNote;
        expected.replace("2026-09", "2026-10");
        QCOMPARE(readFile(path), expected);

        // One undo takes the whole change back.
        editor->undo();
        QVERIFY(save(w));
        QCOMPARE(readFile(path), kNote);
    }

    // Closing the bar without a change, or after previews that came back to the same text,
    // leaves the note byte for byte; the previews leave no undo steps behind.
    void closingWithoutChangeKeepsTheNote()
    {
        const QString path = makeNote();
        MainWindow w(QFileInfo(path).absolutePath());
        MarkdownView *view = open(w, path);
        QVERIFY(view);
        WysiwygEditor *editor = view->formattedEditor();
        BlockEditBar *bar = view->blockEditBar();
        pressCtrlEnterAt(editor, calendarTable(editor)->cellAt(3, 2).firstPosition());
        QVERIFY(bar->isVisible());
        QTest::keyClick(part<QPlainTextEdit>(bar, "blockEditSource"), Qt::Key_Escape);
        QVERIFY(!bar->isVisible());
        QVERIFY(!view->isModified());

        pressCtrlEnterAt(editor, calendarTable(editor)->cellAt(3, 2).firstPosition());
        setSource(bar, QStringLiteral("2026-11"));
        QTRY_VERIFY(calendarTable(editor)
                        ->format()
                        .stringProperty(calendartable::CalendarSource)
                        .startsWith(QStringLiteral("2026-11")));
        setSource(bar, QStringLiteral("2026-09\n15: prova"));
        QTRY_VERIFY(calendarTable(editor)
                        ->format()
                        .stringProperty(calendartable::CalendarSource)
                        .startsWith(QStringLiteral("2026-09")));
        // The close button applies like Esc.
        QTest::mouseClick(part<QToolButton>(bar, "blockEditClose"), Qt::LeftButton);
        QVERIFY(!bar->isVisible());
        QVERIFY(!editor->document()->isRedoAvailable());
        QVERIFY(save(w));
        QCOMPARE(readFile(path), kNote);
    }

    // The chips over a drawn block open it with the mouse; the window's Edit menu then acts on
    // the bar, and the window's saves wait for the bar instead of closing it.
    void editChipOpensTheBlockAndTheWindowWaits()
    {
        const QString path = makeNote();
        MainWindow w(QFileInfo(path).absolutePath());
        MarkdownView *view = open(w, path);
        QVERIFY(view);
        WysiwygEditor *editor = view->formattedEditor();
        BlockEditBar *bar = view->blockEditBar();
        QTextTable *table = calendarTable(editor);
        QVERIFY(table);
        const QTextBlock first = WysiwygEditor::generatedItemStart(
            editor->document()->findBlock(table->firstPosition()));
        QCOMPARE(editor->blockSourceMarkdown(first), kCalendar);
        QWidget *viewport = editor->viewport();
        const QPointF offset(0, -editor->verticalScrollBar()->value());
        const WysiwygEditor::DrawnBlockChips chips
            = editor->drawnBlockChips(first, nullptr, offset, viewport->width());
        QVERIFY(chips.valid);
        QVERIFY(!chips.edit.isEmpty() && !chips.remove.isEmpty());
        QVERIFY(chips.remove.right() <= chips.copy.left() + 0.5);
        QVERIFY(chips.copy.right() <= chips.edit.left() + 0.5);
        QTest::mouseMove(viewport, chips.edit.center().toPoint());
        QTRY_COMPARE(editor->hoveredDrawnBlock(), first.position());
        // The chips' panel has the page colour that goes with the text colour.
        QImage painted(viewport->size(), QImage::Format_ARGB32);
        painted.fill(Qt::transparent);
        {
            QPainter painter(&painted);
            editor->paintDrawnBlockChips(&painter, editor->document(), offset, viewport->width());
        }
        const QColor page = colorutil::textColorFor(editor->contentColors().text);
        const QColor fill = painted.pixelColor(
            QPointF(chips.remove.left() + 3, chips.remove.center().y()).toPoint());
        QVERIFY2(std::abs(fill.red() - page.red()) <= 1
                     && std::abs(fill.green() - page.green()) <= 1
                     && std::abs(fill.blue() - page.blue()) <= 1,
                 qPrintable(fill.name() + QLatin1Char(' ') + page.name()));
        QTest::mouseClick(viewport, Qt::LeftButton, {}, chips.edit.center().toPoint());
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->blockText(), kCalendar);
        QCOMPARE(w.currentEditTarget(), static_cast<IEditTarget *>(bar));

        setSource(bar, QStringLiteral("2026-12"));
        QTRY_VERIFY(view->isModified());
        // A save waits while the block is open and says it wrote nothing.
        QVERIFY(!save(w));
        QVERIFY(bar->isVisible());
        QCOMPARE(readFile(path), kNote);

        // A click in the note applies the block and places the caret.
        QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(40, 10));
        QVERIFY(!bar->isVisible());
        QVERIFY(save(w));
        QByteArray expected = kNote;
        expected.replace("2026-09\n15: prova", "2026-12");
        QCOMPARE(readFile(path), expected);
    }

    // Closing the tab or the window while the bar holds text that has not reached the note yet
    // asks about the unsaved change, and saving then writes the bar's text.
    void closingWithTheBarOpenKeepsItsText_data()
    {
        QTest::addColumn<bool>("window");
        QTest::newRow("tab") << false;
        QTest::newRow("window") << true;
    }

    void closingWithTheBarOpenKeepsItsText()
    {
        QFETCH(bool, window);
        const QString path = makeNote();
        MainWindow w(QFileInfo(path).absolutePath());
        MarkdownView *view = open(w, path);
        QVERIFY(view);
        WysiwygEditor *editor = view->formattedEditor();
        BlockEditBar *bar = view->blockEditBar();
        pressCtrlEnterAt(editor, calendarTable(editor)->cellAt(2, 2).firstPosition());
        QVERIFY(bar->isVisible());
        // Closed before the bar's pause has drawn anything: the note itself is unchanged.
        setSource(bar, QStringLiteral("2026-12"));
        int asked = 0;
        w.askSaveChanges = [&asked](QWidget *, const QString &) {
            ++asked;
            return int(QMessageBox::Save);
        };
        if (window)
            QVERIFY(w.close());
        else
            w.closeCurrentTab();
        QCOMPARE(asked, 1);
        QByteArray expected = kNote;
        expected.replace("2026-09\n15: prova", "2026-12");
        QCOMPARE(readFile(path), expected);
    }

    // Ctrl+S while the bar is open saves the note with the block as the bar holds it, as
    // closing the bar would write it; autosaves still wait for the bar (above).
    void saveWithTheBarOpenAppliesTheBlock()
    {
        const QString path = makeNote();
        MainWindow w(QFileInfo(path).absolutePath());
        MarkdownView *view = open(w, path);
        QVERIFY(view);
        WysiwygEditor *editor = view->formattedEditor();
        BlockEditBar *bar = view->blockEditBar();
        pressCtrlEnterAt(editor, calendarTable(editor)->cellAt(2, 2).firstPosition());
        QVERIFY(bar->isVisible());
        setSource(bar, QStringLiteral("2026-12"));
        QTest::keyClick(
            part<QPlainTextEdit>(bar, "blockEditSource"), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!bar->isVisible());
        QVERIFY(!view->isEditingBlock());
        QVERIFY(editor->hasFocus());
        QByteArray expected = kNote;
        expected.replace("2026-09\n15: prova", "2026-12");
        QCOMPARE(readFile(path), expected);
        QCOMPARE(w.statusBar()->currentMessage(), QStringLiteral("Salvo: %1").arg(path));
        QVERIFY(!view->isModified());
        // One undo takes the block back.
        editor->undo();
        QVERIFY(w.saveCurrent());
        QCOMPARE(readFile(path), kNote);
    }

    // A window that goes while a block is open and already redrawn takes the note with it.
    void windowGoesWithTheBarOpen()
    {
        const QString path = makeNote();
        auto *w = new MainWindow(QFileInfo(path).absolutePath());
        MarkdownView *view = open(*w, path);
        QVERIFY(view);
        WysiwygEditor *editor = view->formattedEditor();
        BlockEditBar *bar = view->blockEditBar();
        pressCtrlEnterAt(editor, calendarTable(editor)->cellAt(2, 2).firstPosition());
        setSource(bar, QStringLiteral("2026-10"));
        QTRY_VERIFY(calendarTable(editor)
                    && calendarTable(editor)
                           ->format()
                           .stringProperty(calendartable::CalendarSource)
                           .startsWith(QStringLiteral("2026-10")));
        QVERIFY(bar->isVisible());
        delete w;
        QCOMPARE(readFile(path), kNote);
    }

    // Another tab made current applies the open block, and nothing of it is lost.
    void switchingTabsAppliesTheBlock()
    {
        const QString path = makeNote();
        const QString other = QFileInfo(path).absolutePath() + QStringLiteral("/outra.md");
        writeFile(other, "# Outra\n");
        MainWindow w(QFileInfo(path).absolutePath());
        MarkdownView *view = open(w, path);
        QVERIFY(view);
        WysiwygEditor *editor = view->formattedEditor();
        BlockEditBar *bar = view->blockEditBar();
        pressCtrlEnterAt(editor, calendarTable(editor)->cellAt(2, 2).firstPosition());
        setSource(bar, QStringLiteral("2026-12"));
        w.openInTab(other, false);
        QVERIFY(w.currentMarkdownView() != view);
        QVERIFY(!view->isEditingBlock());
        // Leaving the tab saves it with the block applied.
        w.mainTabWidget()->setCurrentWidget(view);
        QVERIFY(!bar->isVisible());
        QVERIFY(w.saveCurrent());
        QByteArray expected = kNote;
        expected.replace("2026-09\n15: prova", "2026-12");
        QCOMPARE(readFile(path), expected);
    }

    // A change on disk while the bar is open waits for the bar; once it is closed the two
    // changes meet in the note and nothing of either is lost.
    void diskChangeWhileTheBarIsOpen()
    {
        const QString path = makeNote();
        MainWindow w(QFileInfo(path).absolutePath());
        MarkdownView *view = open(w, path);
        QVERIFY(view);
        WysiwygEditor *editor = view->formattedEditor();
        BlockEditBar *bar = view->blockEditBar();
        pressCtrlEnterAt(editor, calendarTable(editor)->cellAt(2, 2).firstPosition());
        setSource(bar, QStringLiteral("2026-12"));
        QByteArray outside = kNote;
        outside.replace("Texto depois.", "Texto de fora.");
        QTest::qWait(1100);
        writeFile(path, outside);
        QTest::qWait(1500);
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->source(), QStringLiteral("2026-12"));
        QTest::keyClick(part<QPlainTextEdit>(bar, "blockEditSource"), Qt::Key_Escape);
        QVERIFY(!bar->isVisible());
        QByteArray expected = outside;
        expected.replace("2026-09\n15: prova", "2026-12");
        QTRY_VERIFY_WITH_TIMEOUT(view->markdownText().toUtf8() == expected, 5000);
        QVERIFY(w.saveCurrent());
        QCOMPARE(readFile(path), expected);
    }

    // A renamed note whose links point from a note with an open block: the note counts as
    // unsaved, so the rewrite on disk leaves it alone and the bar keeps its text.
    void linkRenameLeavesANoteWithAnOpenBlock()
    {
        QByteArray linked = kNote;
        linked.replace("Texto depois.", "Veja [[B]].");
        const QString path = makeNote(linked);
        const QString root = QFileInfo(path).absolutePath();
        writeFile(root + QStringLiteral("/B.md"), "# B\n");
        MainWindow w(root);
        MarkdownView *view = open(w, path);
        QVERIFY(view);
        WysiwygEditor *editor = view->formattedEditor();
        BlockEditBar *bar = view->blockEditBar();
        pressCtrlEnterAt(editor, calendarTable(editor)->cellAt(2, 2).firstPosition());
        setSource(bar, QStringLiteral("2026-12"));
        // Should the question come, it is answered yes.
        QTimer answer;
        connect(&answer, &QTimer::timeout, this, [] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                for (QAbstractButton *button : box->buttons()) {
                    if (box->buttonRole(button) == QMessageBox::AcceptRole
                        || box->buttonRole(button) == QMessageBox::YesRole) {
                        button->click();
                        return;
                    }
                }
            }
        });
        answer.start(20);
        QSignalSpy finished(&w, &MainWindow::wikilinksRenameFinished);
        QVERIFY(QFile::rename(root + QStringLiteral("/B.md"), root + QStringLiteral("/C.md")));
        w.fileOps()->queueLinkRename(root + QStringLiteral("/B.md"),
                                     root + QStringLiteral("/C.md"));
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(readFile(path), linked);
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->source(), QStringLiteral("2026-12"));
        QVERIFY(w.saveCurrent());
        QByteArray expected = linked;
        expected.replace("2026-09\n15: prova", "2026-12");
        QCOMPARE(readFile(path), expected);
    }

    // Renaming a word in the workspace's files skips a note with an open block, as it skips
    // notes with unsaved changes: the bar keeps its text and the file stays as it was.
    void wordRenameSkipsANoteWithAnOpenBlock()
    {
        const QString path = makeNote();
        MainWindow w(QFileInfo(path).absolutePath());
        MarkdownView *view = open(w, path);
        QVERIFY(view);
        WysiwygEditor *editor = view->formattedEditor();
        BlockEditBar *bar = view->blockEditBar();
        pressCtrlEnterAt(editor, calendarTable(editor)->cellAt(2, 2).firstPosition());
        setSource(bar, QStringLiteral("2026-12"));
        bool sawDialog = false;
        QTimer::singleShot(0, this, [&sawDialog] {
            auto *dialog
                = qobject_cast<RenameOccurrencesDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            sawDialog = true;
            QSignalSpy done(dialog, &RenameOccurrencesDialog::searchFinished);
            if (dialog->isSearching())
                done.wait(10000);
            dialog->setNewName(QStringLiteral("Pauta"));
            dialog->apply();
            // A skipped file keeps the dialog open with its note.
            if (dialog->isVisible())
                dialog->reject();
        });
        filetools::openRenameOccurrences(&w, QStringLiteral("Agenda"));
        QVERIFY(sawDialog);
        QCOMPARE(readFile(path), kNote);
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->source(), QStringLiteral("2026-12"));
    }

    // Replace all through the open tabs leaves a note with an open block alone: the bar stays
    // with its text and the note is counted as not changed.
    void replaceAllLeavesANoteWithAnOpenBlock()
    {
        const QString path = makeNote();
        MainWindow w(QFileInfo(path).absolutePath());
        MarkdownView *view = open(w, path);
        QVERIFY(view);
        WysiwygEditor *editor = view->formattedEditor();
        BlockEditBar *bar = view->blockEditBar();
        pressCtrlEnterAt(editor, calendarTable(editor)->cellAt(2, 2).firstPosition());
        setSource(bar, QStringLiteral("2026-12"));
        const auto result = w.searchBufferEdit(path, [](const QString &text) {
            return QString(text).replace(QStringLiteral("Texto antes"), QStringLiteral("Outro"));
        });
        QCOMPARE(result, SearchPanel::Refused);
        QVERIFY(bar->isVisible());
        QVERIFY(view->isEditingBlock());
        QCOMPARE(bar->source(), QStringLiteral("2026-12"));
    }

    // The window's own refreshes (here the word count after a change of the settings) read
    // the note without closing the bar under the user's hands.
    void statusRefreshKeepsTheBarOpen()
    {
        const QString path = makeNote();
        MainWindow w(QFileInfo(path).absolutePath());
        MarkdownView *view = open(w, path);
        QVERIFY(view);
        WysiwygEditor *editor = view->formattedEditor();
        BlockEditBar *bar = view->blockEditBar();
        pressCtrlEnterAt(editor, calendarTable(editor)->cellAt(2, 2).firstPosition());
        setSource(bar, QStringLiteral("2026-12"));
        AppConfig &config = AppConfig::instance();
        config.setStickyScroll(!config.stickyScroll);
        QTest::qWait(400);
        config.setStickyScroll(!config.stickyScroll);
        QTest::qWait(400);
        QVERIFY(bar->isVisible());
        QVERIFY(view->isEditingBlock());
        QCOMPARE(bar->source(), QStringLiteral("2026-12"));
    }

    // The context menu over a drawn block offers to edit it.
    void contextMenuOpensTheBlock()
    {
        const QString path = makeNote();
        MainWindow w(QFileInfo(path).absolutePath());
        MarkdownView *view = open(w, path);
        QVERIFY(view);
        WysiwygEditor *editor = view->formattedEditor();
        BlockEditBar *bar = view->blockEditBar();
        QTextCursor inside(editor->document());
        inside.setPosition(calendarTable(editor)->cellAt(3, 3).firstPosition());
        const QPoint point = editor->cursorRect(inside).center();
        bool offered = false;
        QTimer::singleShot(0, this, [&offered] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            QAction *edit = menu ? menu->findChild<QAction *>(QStringLiteral("wysiwygEditBlockAct"))
                                 : nullptr;
            offered = edit != nullptr;
            if (edit)
                edit->trigger();
            if (menu)
                menu->close();
        });
        QContextMenuEvent event(
            QContextMenuEvent::Mouse, point, editor->viewport()->mapToGlobal(point));
        QApplication::sendEvent(editor->viewport(), &event);
        QVERIFY(offered);
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->blockText(), kCalendar);
    }

    // A diagram changed into a code block closes the bar and stays plain code.
    void kindChangeToCodeEndsTheEdit()
    {
        const QString path = makeNote();
        MainWindow w(QFileInfo(path).absolutePath());
        MarkdownView *view = open(w, path);
        QVERIFY(view);
        WysiwygEditor *editor = view->formattedEditor();
        BlockEditBar *bar = view->blockEditBar();
        pressCtrlEnterAt(editor, calendarTable(editor)->cellAt(2, 2).firstPosition());
        QVERIFY(bar->isVisible());
        QAction *code = nullptr;
        for (QAction *action : part<QToolButton>(bar, "blockEditKind")->menu()->actions()) {
            if (action->text() == QStringLiteral("Bloco de código"))
                code = action;
        }
        QVERIFY(code);
        code->trigger();
        QVERIFY(!bar->isVisible());
        QVERIFY(!view->isEditingBlock());
        QVERIFY(!calendarTable(editor));
        QVERIFY(save(w));
        QByteArray expected = kNote;
        expected.replace("```calendar\n", "```\n");
        QCOMPARE(readFile(path), expected);
    }

    // Keys next to a calendar never leave half of it in the note.
    void keysBesideACalendarKeepItWhole_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("after");
        QTest::newRow("backspace after") << int(Qt::Key_Backspace) << true;
        QTest::newRow("delete before") << int(Qt::Key_Delete) << false;
        QTest::newRow("typing after") << int(Qt::Key_X) << true;
    }

    void keysBesideACalendarKeepItWhole()
    {
        QFETCH(int, key);
        QFETCH(bool, after);
        const QString path = makeNote();
        MainWindow w(QFileInfo(path).absolutePath());
        MarkdownView *view = open(w, path);
        QVERIFY(view);
        WysiwygEditor *editor = view->formattedEditor();
        QTextCursor cursor(editor->document());
        for (QTextBlock b = editor->document()->begin(); b.isValid(); b = b.next()) {
            if (b.text() == (after ? QLatin1String("Texto depois.") : QLatin1String("$$x^2$$"))) {
                cursor.setPosition(after ? b.position() : b.position() + b.length() - 1);
                break;
            }
        }
        editor->setTextCursor(cursor);
        editor->setFocus();
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(editor, Qt::Key(key));
        QVERIFY(save(w));
        const QString saved = QString::fromUtf8(readFile(path));
        QVERIFY2(saved.contains(QStringLiteral("\n\n") + kCalendar + QStringLiteral("\n\n")),
                 qPrintable(saved));
    }

    void deleteRemovesTheBlock()
    {
        const QString path = makeNote();
        MainWindow w(QFileInfo(path).absolutePath());
        MarkdownView *view = open(w, path);
        QVERIFY(view);
        WysiwygEditor *editor = view->formattedEditor();
        BlockEditBar *bar = view->blockEditBar();
        pressCtrlEnterAt(editor, calendarTable(editor)->cellAt(2, 1).firstPosition());
        QVERIFY(bar->isVisible());
        QTest::mouseClick(part<QPushButton>(bar, "blockEditDelete"), Qt::LeftButton);
        QVERIFY(!bar->isVisible());
        QVERIFY(!calendarTable(editor));
        QVERIFY(save(w));
        const QString saved = QString::fromUtf8(readFile(path));
        QVERIFY(!saved.contains(QStringLiteral("calendar")));
        QVERIFY(saved.startsWith(QStringLiteral(
            "# Agenda\n\nTexto antes.\n\n```mermaid\ngraph TD\nA-->B\n```\n\n$$x^2$$\n\n")));
        QVERIFY(saved.endsWith(QStringLiteral("Texto depois.\n")));
    }

    // A diagram and a formula drawn as pictures open with their Markdown; the painters here
    // cannot draw the new text, which the bar says, and closing writes the text back, so
    // nothing typed is lost.
    void drawnDiagramAndFormulaOpenAndAreWrittenBack()
    {
        const QString path = makeNote();
        MainWindow w(QFileInfo(path).absolutePath());
        MarkdownView *view = open(w, path);
        QVERIFY(view);
        WysiwygEditor *editor = view->formattedEditor();
        BlockEditBar *bar = view->blockEditBar();

        // A diagram the painter cannot draw stays code, an ordinary block: nothing opens.
        int code = -1;
        for (QTextBlock b = editor->document()->begin(); b.isValid(); b = b.next()) {
            if (b.text() == QLatin1String("graph TD"))
                code = b.position();
        }
        QVERIFY(code >= 0);
        pressCtrlEnterAt(editor, code);
        QVERIFY(!bar->isVisible());

        const auto draw = [](const QString &) {
            return testPicture();
        };
        QTextDocument *doc = editor->document();
        QCOMPARE(wysiwyg::renderFences(doc, QStringLiteral("mermaid"), draw, {}), 1);
        QVERIFY(
            wysiwyg::renderDisplayMath(doc, [](const QString &, bool) { return testPicture(); }, {})
            >= 1);
        doc->setModified(false);

        const int diagram = imageBlockPosition(editor, wysiwyg::FenceSource);
        QVERIFY(diagram >= 0);
        pressCtrlEnterAt(editor, diagram);
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->blockText(), QStringLiteral("```mermaid\ngraph TD\nA-->B\n```"));
        QCOMPARE(part<QToolButton>(bar, "blockEditKind")->text(),
                 QStringLiteral("Diagrama (Mermaid)"));
        // No AI edit service reaches the tab: no AI button.
        QVERIFY(!part<QToolButton>(bar, "blockEditAi")->isVisible());
        setSource(bar, QStringLiteral("graph LR\nA-->C"));
        QTRY_COMPARE(part<QLabel>(bar, "blockEditStatus")->text(), kFailure);
        QTest::keyClick(part<QPlainTextEdit>(bar, "blockEditSource"), Qt::Key_Escape);
        QVERIFY(!bar->isVisible());

        const int formula = imageBlockPosition(editor, wysiwyg::MathSource);
        QVERIFY(formula >= 0);
        // A double click on the formula opens it.
        QTextCursor at(editor->document());
        at.setPosition(formula);
        const QRect caret = editor->cursorRect(at);
        QTest::mouseDClick(editor->viewport(), Qt::LeftButton, {}, caret.center() + QPoint(6, 0));
        QVERIFY(bar->isVisible());
        QVERIFY(editor->isDrawnBlockEdit());
        QCOMPARE(bar->blockText(), QStringLiteral("$$x^2$$"));
        QCOMPARE(bar->source(), QStringLiteral("x^2"));
        QCOMPARE(part<QToolButton>(bar, "blockEditKind")->text(),
                 QStringLiteral("Fórmula (LaTeX)"));
        setSource(bar, QStringLiteral("y^2"));
        QTRY_COMPARE(part<QLabel>(bar, "blockEditStatus")->text(), kFailure);
        QTest::keyClick(
            part<QPlainTextEdit>(bar, "blockEditSource"), Qt::Key_Return, Qt::ControlModifier);
        QVERIFY(!bar->isVisible());

        QVERIFY(save(w));
        QByteArray expected = kNote;
        expected.replace("graph TD\nA-->B", "graph LR\nA-->C");
        expected.replace("$$x^2$$", "$$y^2$$");
        QCOMPARE(readFile(path), expected);
    }

    // The bar's own behaviour: a blank source is no block, opening emits nothing and leaves
    // nothing to undo, the source is three to twelve lines high, Enter keeps the indentation.
    void barKeepsItsTexts()
    {
        BlockEditBar bar;
        bar.resize(500, 300);
        QSignalSpy edited(&bar, &BlockEditBar::sourceEdited);
        bar.open(QStringLiteral("Conteúdo gerado"),
                 QStringLiteral("```\n"),
                 QStringLiteral("a"),
                 QStringLiteral("\n```"),
                 {},
                 QString());
        auto *source = part<QPlainTextEdit>(&bar, "blockEditSource");
        QVERIFY(!part<QToolButton>(&bar, "blockEditKind")->isVisible());
        QCOMPARE(part<QLabel>(&bar, "blockEditTitle")->text(), QStringLiteral("Conteúdo gerado"));
        QTest::qWait(300);
        QCOMPARE(edited.count(), 0);
        QVERIFY(!source->document()->isUndoAvailable());
        QCOMPARE(bar.blockText(), QStringLiteral("```\na\n```"));
        const int threeLines = source->height();

        bar.replaceSource(QStringLiteral("b"));
        QCOMPARE(bar.source(), QStringLiteral("b"));
        source->undo();
        QCOMPARE(bar.source(), QStringLiteral("a"));

        bar.replaceSource(QString(" \n\t"));
        QCOMPARE(bar.blockText(), QString());
        QTRY_COMPARE(edited.count(), 1);
        QCOMPARE(edited.last().first().toString(), QString());

        QStringList many;
        for (int i = 0; i < 40; ++i)
            many << QString::number(i);
        bar.replaceSource(many.join(u'\n'));
        QVERIFY(source->height() > threeLines);
        const int twelveLines = source->height();
        bar.replaceSource(many.mid(0, 20).join(u'\n'));
        QCOMPARE(source->height(), twelveLines);

        bar.replaceSource(QStringLiteral("\t\tx"));
        QTextCursor end = source->textCursor();
        end.movePosition(QTextCursor::End);
        source->setTextCursor(end);
        QTest::keyClick(source, Qt::Key_Return);
        QCOMPARE(bar.source(), QStringLiteral("\t\tx\n\t\t"));
        QTextCursor inside(source->document());
        inside.setPosition(1);
        source->setTextCursor(inside);
        QTest::keyClick(source, Qt::Key_Return);
        QCOMPARE(bar.source().left(4), QStringLiteral("\t\n\t\t"));

        QSignalSpy closing(&bar, &BlockEditBar::closeRequested);
        QTest::keyClick(source, Qt::Key_Escape);
        QCOMPARE(closing.count(), 1);
    }

    // The bar's AI row and status: with no assistant the menu offers the connection, a busy
    // status counts seconds, errors are red on light and dark palettes.
    void barStatusAndAiMenu()
    {
        BlockEditBar bar;
        bar.open(QStringLiteral("Fórmula (LaTeX)"),
                 QStringLiteral("$"),
                 QStringLiteral("x"),
                 QStringLiteral("$"),
                 {},
                 QStringLiteral("math-inline"));
        bar.setAiChoices({}, QString());
        auto *menuButton = part<QToolButton>(&bar, "blockEditAiMenu");
        QCOMPARE(menuButton->text(), QStringLiteral("Nenhuma IA"));
        QStringList entries;
        for (QAction *action : menuButton->menu()->actions())
            entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
        QCOMPARE(entries,
                 QStringList({QStringLiteral("Conectar uma IA…"),
                              QStringLiteral("-"),
                              QStringLiteral("Ver o que será enviado")}));
        QCOMPARE(bar.aiBackend(), QString());

        bar.setAiChoices({{QStringLiteral("a"), QStringLiteral("Alfa"), QStringLiteral("Nuvem")},
                          {QStringLiteral("b"), QStringLiteral("Beta"), QStringLiteral("Local")}},
                         QStringLiteral("b"));
        QCOMPARE(bar.aiBackend(), QStringLiteral("b"));
        QCOMPARE(menuButton->text(), QStringLiteral("Beta"));
        // A chosen assistant that disappears gives way to the preferred one.
        bar.setAiChoices({{QStringLiteral("a"), QStringLiteral("Alfa"), QStringLiteral("Nuvem")}},
                         QStringLiteral("a"));
        QCOMPARE(bar.aiBackend(), QStringLiteral("a"));

        auto *status = part<QLabel>(&bar, "blockEditStatus");
        bar.setBusy(true);
        bar.setStatus(QStringLiteral("Consultando a IA…"));
        QTRY_VERIFY_WITH_TIMEOUT(
            QRegularExpression(QStringLiteral("^Consultando a IA… \\([1-9][0-9]* s\\)$"))
                .match(status->text())
                .hasMatch(),
            5000);
        QVERIFY(part<QPlainTextEdit>(&bar, "blockEditSource")->isReadOnly());
        bar.setBusy(false);
        QCOMPARE(status->text(), QStringLiteral("Consultando a IA…"));

        QPalette light = bar.palette();
        light.setColor(QPalette::Window, Qt::white);
        bar.setPalette(light);
        bar.setError(QStringLiteral("falhou"));
        QCOMPARE(status->palette().color(QPalette::WindowText), QColor(198, 40, 40));
        QPalette dark = bar.palette();
        dark.setColor(QPalette::Window, QColor(30, 30, 30));
        bar.setPalette(dark);
        bar.setError(QStringLiteral("falhou"));
        QCOMPARE(status->palette().color(QPalette::WindowText), QColor(229, 115, 115));
    }

    // Loading for editing draws month calendars only where they stand alone, and the document
    // written back gives the note unchanged.
    void calendarsWhileEditing_data()
    {
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<int>("tables");
        QTest::newRow("month") << QStringLiteral("A\n\n```calendar\n2026-09\n15: prova\n```\n\nB\n")
                               << 1;
        QTest::newRow("week") << QStringLiteral(
            "```calendar\n2026-09-14\ndias: seg-sex\nseg 09:00-10:00: aula\n```\n")
                              << 0;
        QTest::newRow("quote") << QStringLiteral("> ```calendar\n> 2026-09\n> ```\n") << 0;
        QTest::newRow("list") << QStringLiteral("- item\n\n  ```calendar\n  2026-09\n  ```\n") << 0;
        QTest::newRow("broken") << QStringLiteral("```calendar\n2026-13\n```\n") << 0;
    }

    void calendarsWhileEditing()
    {
        QFETCH(QString, markdown);
        QFETCH(int, tables);
        WysiwygEditor editor;
        editor.loadMarkdown(markdown);
        int found = 0;
        for (QTextBlock b = editor.document()->begin(); b.isValid(); b = b.next()) {
            QTextTable *table = QTextCursor(b).currentTable();
            if (table && calendartable::isCalendarTable(table)
                && table->firstPosition() - 1 <= b.position()
                && b == editor.document()->findBlock(table->firstPosition()))
                ++found;
        }
        QCOMPARE(found, tables);
        QCOMPARE(editor.markdown(), markdown);
        QVERIFY(!editor.document()->isModified());
        QVERIFY(!editor.document()->isUndoAvailable());
    }

    void splittingBlockSources_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("head");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("tail");
        QTest::addColumn<QString>("kind");
        QTest::newRow("diagram") << QStringLiteral("```mermaid\ngraph TD\n```")
                                 << QStringLiteral("```mermaid\n") << QStringLiteral("graph TD")
                                 << QStringLiteral("\n```") << QStringLiteral("mermaid");
        QTest::newRow("unclosed") << QStringLiteral("```mermaid\ngraph TD")
                                  << QStringLiteral("```mermaid\n") << QStringLiteral("graph TD")
                                  << QString() << QStringLiteral("mermaid");
        QTest::newRow("code") << QStringLiteral("```python\nprint(1)\n```")
                              << QStringLiteral("```python\n") << QStringLiteral("print(1)")
                              << QStringLiteral("\n```") << QStringLiteral("code");
        QTest::newRow("inline") << QStringLiteral("$x^2$") << QStringLiteral("$")
                                << QStringLiteral("x^2") << QStringLiteral("$")
                                << QStringLiteral("math-inline");
        QTest::newRow("display") << QStringLiteral("$$\nx\n$$") << QStringLiteral("$$\n")
                                 << QStringLiteral("x") << QStringLiteral("\n$$")
                                 << QStringLiteral("math");
        QTest::newRow("text") << QStringLiteral("nada") << QString() << QStringLiteral("nada")
                              << QString() << QString();
    }

    void splittingBlockSources()
    {
        QFETCH(QString, text);
        const WysiwygEditor::BlockSourceParts parts = WysiwygEditor::splitBlockSource(text);
        QTEST(parts.head, "head");
        QTEST(parts.body, "body");
        QTEST(parts.tail, "tail");
        QTEST(parts.kind, "kind");
        QCOMPARE(parts.head + parts.body + parts.tail, text);
    }

    void joiningBlockSources()
    {
        QCOMPARE(WysiwygEditor::blockSource(QStringLiteral("math"), QStringLiteral(" x ")),
                 QStringLiteral("$$\nx\n$$"));
        QCOMPARE(WysiwygEditor::blockSource(QStringLiteral("python"), QStringLiteral("print(1)")),
                 QStringLiteral("```\nprint(1)\n```"));
        QCOMPARE(WysiwygEditor::blockSource(QStringLiteral("smiles"), QStringLiteral("CCO")),
                 QStringLiteral("```smiles\nCCO\n```"));
    }
};

QTEST_MAIN(TestBlockEdit)
#include "tst_blockedit.moc"
