// The window's side of note creation: its creation commands go to the note creation
// controller, which reaches back through INoteCreationHost.

#include "academic/creation/notecreationcontroller.h"
#include "editors/markdown/notetab/markdownview.h"
#include "window/mainwindow.h"
#include "window/tabs/editortab.h"
#include "window/tabs/tesseltabwidget.h"
#include "window/tree/filetreecontroller.h"

#include <QAction>
#include <QFileSystemModel>
#include <QSortFilterProxyModel>
#include <QTreeView>

namespace {

// How long after its start a new file's rename is taken up again on its new row.
constexpr qint64 kResumeRenameMs = 3000;

} // namespace

void MainWindow::newFile()
{
    noteCreation()->newFile();
}

void MainWindow::newNote()
{
    noteCreation()->newNote();
}

void MainWindow::newCodeFile(const QString &suffix)
{
    noteCreation()->newCodeFile(suffix);
}

void MainWindow::selectInTree(const QString &path)
{
    m_fileTreeController->revealPath(path);
}

void MainWindow::renameSelectedInline()
{
    const QModelIndex index = m_fileTree->currentIndex();
    if (!index.isValid())
        return;
    m_pendingTreeRename = m_fileTreeController->fileInfoAt(index).absoluteFilePath();
    m_pendingTreeRenameClock.start();
    m_renameAction->trigger();
}

// The file model drops and adds the row of a file it has just learnt of, and the editor of
// the dropped row goes with it: the rename of a new file starts again on its new row.
void MainWindow::resumeTreeRename()
{
    if (m_pendingTreeRename.isEmpty() || m_closing)
        return;
    if (m_pendingTreeRenameClock.elapsed() > kResumeRenameMs) {
        m_pendingTreeRename.clear();
        return;
    }
    const QModelIndex index = m_statusProxy->mapFromSource(m_fsModel->index(m_pendingTreeRename));
    if (!index.isValid() || m_fileTree->indexWidget(index))
        return;
    m_fileTree->setCurrentIndex(index);
    m_fileTree->edit(index);
}

QList<QWidget *> MainWindow::mainTabPages() const
{
    QList<QWidget *> pages;
    for (int i = 0; i < m_mainTabs->count(); ++i)
        pages.append(m_mainTabs->widget(i));
    return pages;
}

QWidget *MainWindow::codeEditorOf(QWidget *page) const
{
    return EditorTab::codeEditorOf(page);
}

// After naming a new file in the tree the user goes on writing in it: a note from a
// template first gets its first prompt selected.
void MainWindow::afterTreeEditorClosed()
{
    m_pendingTreeRename.clear();
    if (!m_focusEditorAfterRename || m_closing)
        return;
    m_focusEditorAfterRename = false;
    QWidget *page = currentTabPage();
    if (auto *note = qobject_cast<MarkdownView *>(page)) {
        if (!note->selectFirstTemplateField())
            note->focusEditor();
        return;
    }
    if (QWidget *editor = EditorTab::codeEditorOf(page))
        editor->setFocus(Qt::OtherFocusReason);
}
