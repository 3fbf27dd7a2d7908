#include "app/core/subsystemregistry.h"
#include "editors/code/dialogs/mermaidpickerdialog.h"
#include "editors/markdown/editor/markdowneditor.h"
#include "editors/markdown/notetab/markdownview.h"
#include "support/realwindowprofile.h"
#include "window/mainwindow.h"

#include <QFile>
#include <QMenu>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

namespace {

QAction *find(QMenu *menu, const QString &prefix)
{
    for (QAction *action : menu->actions()) {
        if (action->text().startsWith(prefix))
            return action;
        if (action->menu()) {
            if (QAction *inner = find(action->menu(), prefix))
                return inner;
        }
    }
    return nullptr;
}

// The menu of a toolbar button, filled as when it opens.
QMenu *shownMenu(MarkdownView *note, const QString &button)
{
    auto *tool = note->findChild<QToolButton *>(button);
    QMenu *menu = tool ? tool->menu() : nullptr;
    if (menu)
        emit menu->aboutToShow();
    return menu;
}

} // namespace

// The note tab's Format, Insert and Text menus and the Edit menu's line commands on a note,
// in the real window.
class TestNoteCommandsWindow : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;

    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_tmp.filePath("ws/" + name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return {};
        f.write(bytes);
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(useTemporaryProfile(m_tmp));
        subsystemregistry::registerAll();
    }

    void toolbarMenusEditTheNote()
    {
        const QString path = write("note.md", "word\n");
        MainWindow w(m_tmp.filePath("ws"));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.openInTab(path, false);
        MarkdownView *note = w.currentMarkdownView();
        QVERIFY(note);
        note->setMode(MarkdownView::EditorMode);
        MarkdownEditor *editor = note->sourceEditor();
        QVERIFY(note->toolbar()->isVisible());
        auto *button = note->findChild<QToolButton *>(QStringLiteral("mdFormatButton"));
        QVERIFY(button && button->isVisible() && button->isEnabled());

        editor->selectAll();
        QMenu *format = shownMenu(note, QStringLiteral("mdFormatButton"));
        QVERIFY(format);
        find(format, QStringLiteral("Negrito"))->trigger();
        QCOMPARE(editor->toPlainText(), QStringLiteral("**word**\n"));

        QTextCursor end(editor->document());
        end.movePosition(QTextCursor::End);
        editor->setTextCursor(end);
        QMenu *insert = shownMenu(note, QStringLiteral("mdInsertButton"));
        find(insert, QStringLiteral("Linha horizontal"))->trigger();
        QCOMPARE(editor->toPlainText(), QStringLiteral("**word**\n\n---\n"));

        // "Todos os diagramas…" opens the diagram picker; its choice goes in as a block.
        QTimer::singleShot(0, [] {
            auto *picker = qobject_cast<MermaidPickerDialog *>(QApplication::activeModalWidget());
            QVERIFY(picker);
            picker->accept();
        });
        insert = shownMenu(note, QStringLiteral("mdInsertButton"));
        find(insert, QStringLiteral("Todos os diagramas"))->trigger();
        QVERIFY(editor->toPlainText().contains(QStringLiteral("```mermaid\n")));

        editor->setPlainText(QStringLiteral("b\na\n"));
        format = shownMenu(note, QStringLiteral("mdFormatButton"));
        QMenu *text = format->findChild<QMenu *>(QStringLiteral("mdTextOpsMenu"));
        QVERIFY(text);
        find(text, QStringLiteral("Ordenar linhas (A→Z)"))->trigger();
        QCOMPARE(editor->toPlainText(), QStringLiteral("a\nb\n"));

        // The table command realigns the table under the caret.
        editor->setPlainText(QStringLiteral("| a | bbbb |\n|-|-|\n| 1 | 2 |"));
        format = shownMenu(note, QStringLiteral("mdFormatButton"));
        find(format, QStringLiteral("Formatar tabela"))->trigger();
        QCOMPARE(editor->toPlainText().split('\n').first(), QStringLiteral("| a   | bbbb |"));

        // The reading view alone disables the editing menus.
        note->setMode(MarkdownView::ReadingMode);
        QVERIFY(!button->isEnabled());
    }

    void editMenuCommandsOnNote()
    {
        const QString path = write("lines.md", "pear\napple\n");
        MainWindow w(m_tmp.filePath("ws"));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.openInTab(path, false);
        MarkdownView *note = w.currentMarkdownView();
        QVERIFY(note);
        note->setMode(MarkdownView::EditorMode);
        MarkdownEditor *editor = note->sourceEditor();
        QVERIFY(w.hasCommand(WindowCommand::LinesSortAscending));
        w.runCommand(WindowCommand::LinesSortAscending);
        QCOMPARE(editor->toPlainText(), QStringLiteral("apple\npear\n"));
        QTextCursor first(editor->document());
        editor->setTextCursor(first);
        w.runCommand(WindowCommand::LineMoveDown);
        QCOMPARE(editor->toPlainText(), QStringLiteral("pear\napple\n"));
        w.runCommand(WindowCommand::CaseUpper);
        QCOMPARE(editor->toPlainText(), QStringLiteral("pear\nAPPLE\n"));
        w.runCommand(WindowCommand::LineDuplicate);
        QCOMPARE(editor->toPlainText(), QStringLiteral("pear\nAPPLE\nAPPLE\n"));
    }

    void ctrlClickOpensLinkedNote()
    {
        write("target.md", "# Target\n");
        const QString path = write("links.md", "go to [[target]] now\n- [ ] task\n");
        MainWindow w(m_tmp.filePath("ws"));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.openInTab(path, false);
        MarkdownView *note = w.currentMarkdownView();
        QVERIFY(note);
        note->setMode(MarkdownView::EditorMode);
        MarkdownEditor *editor = note->sourceEditor();
        QTRY_VERIFY(editor->isVisible());

        // A plain click on the box ticks the task.
        QTextCursor box(editor->document());
        box.setPosition(int(editor->toPlainText().indexOf("[ ]")) + 1);
        QTest::mouseClick(editor->viewport(),
                          Qt::LeftButton,
                          Qt::NoModifier,
                          editor->cursorRect(box).center() + QPoint(1, 0));
        QVERIFY(editor->toPlainText().contains(QStringLiteral("- [x] task")));

        QTextCursor link(editor->document());
        link.setPosition(int(editor->toPlainText().indexOf("target")) + 2);
        QTest::mouseClick(editor->viewport(),
                          Qt::LeftButton,
                          Qt::ControlModifier,
                          editor->cursorRect(link).center());
        QTRY_VERIFY(w.currentMarkdownView() && w.currentMarkdownView() != note);
        QCOMPARE(QFileInfo(w.currentMarkdownView()->filePath()).fileName(),
                 QStringLiteral("target.md"));
    }
};

QTEST_MAIN(TestNoteCommandsWindow)
#include "tst_notecommandswindow.moc"
