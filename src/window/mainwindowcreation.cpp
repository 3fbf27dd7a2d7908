// The window's side of note creation: its creation commands go to the note creation
// controller, which reaches back through INoteCreationHost.

#include "academic/creation/notecreationcontroller.h"
#include "app/files/fileio.h"
#include "canvas/jsoncanvas.h"
#include "editors/markdown/notetab/markdownview.h"
#include "http/httptestfile.h"
#include "window/fileops/explorernavcontroller.h"
#include "window/mainwindow.h"
#include "window/menus/mainwindowmenus.h"
#include "window/tabs/editortab.h"
#include "window/tabs/tesseltabwidget.h"
#include "window/tree/filetreecontroller.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QPointer>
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

void MainWindow::newCanvas()
{
    // Parsed from its text so that the keys keep the order "nodes", "edges".
    jsoncanvas::Canvas canvas;
    jsoncanvas::parse(QByteArrayLiteral("{\n    \"nodes\": [],\n    \"edges\": []\n}\n"), &canvas);
    const QString path = noteCreation()->createNewEntry(
        tr("Canvas"), QStringLiteral("canvas"), jsoncanvas::serialize(canvas), false);
    if (!path.isEmpty())
        noteCreation()->openAndRenameInline(path);
}

void MainWindow::newHttpTest()
{
    // An unsaved test needs the tester's own tab; without a folder there is nowhere to write.
    if (rootPath().isEmpty()) {
        showStatus(tr("Abra um espaço para criar um teste de API."), kStatusMs);
        return;
    }
    const QString path = noteCreation()->createNewEntry(
        tr("Teste de API"), QStringLiteral("zuh"), HttpTestFile().toJson(), false);
    if (!path.isEmpty())
        noteCreation()->openAndRenameInline(path);
}

void MainWindow::ensureNdjsonMergeAttributes(const QString &root)
{
    if (root.isEmpty())
        return;
    const QString path = QDir(root).filePath(QStringLiteral(".gitattributes"));
    QString text;
    QFile file(path);
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly))
            return; // an unreadable file is left alone
        text = QString::fromUtf8(file.readAll());
        file.close();
    }
    static const QStringList lines = {QStringLiteral("*.zuq merge=orvelle-ndjson"),
                                      QStringLiteral(".orvelle/types.ndjson merge=orvelle-ndjson")};
    QStringList missing;
    for (const QString &line : lines) {
        if (!text.contains(line))
            missing << line;
    }
    if (missing.isEmpty())
        return;
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')))
        text += QLatin1Char('\n');
    text += missing.join(QLatin1Char('\n')) + QLatin1Char('\n');
    fileio::saveAtomically(path, text.toUtf8());
}

void MainWindow::fillCreateMenu(QMenu *menu,
                                std::function<QString()> folder,
                                InlineRenameHandler handler,
                                std::function<void()> after)
{
    if (!menu)
        return;
    QPointer<MainWindow> self(this);
    const MainWindowMenus::Runner runner
        = [self, folder, handler, after](const std::function<void()> &work) {
              const QString where = folder ? folder() : QString();
              if (!self || where.isEmpty())
                  return;
              self->m_currentFolderText = where;
              self->m_inlineRenameHandler = handler;
              // Cleared however the command ends.
              struct Reset
              {
                  QPointer<MainWindow> window;
                  ~Reset()
                  {
                      if (!window)
                          return;
                      window->m_currentFolderText.clear();
                      window->m_inlineRenameHandler = nullptr;
                      if (!window->m_closing)
                          window->explorerNav()->refreshNewTarget();
                  }
              };
              {
                  const Reset reset{self};
                  work();
              }
              if (self && after)
                  after();
          };
    NewMenuOpts opts;
    opts.plainFilesOnly = true;
    MainWindowMenus::fillNewActions(menu, this, this, runner, opts);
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
