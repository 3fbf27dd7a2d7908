#include "window/mainwindow.h"

#include "app/files/pathutil.h"
#include "app/runtime/askaction.h"
#include "editors/markdown/notetab/markdownview.h"
#include "platform/shell.h"
#include "window/fileops/fileopscontroller.h"
#include "window/icons/icons.h"
#include "window/tree/filelist.h"
#include "window/tree/filetreecontroller.h"
#include "window/tree/filetreedelegate.h"
#include "window/viewapi/ifiletab.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QMenu>
#include <QSortFilterProxyModel>
#include <QTreeView>

FileOpsController *MainWindow::fileOps()
{
    if (m_fileOps)
        return m_fileOps;
    FileOpsController::Hooks hooks;
    hooks.rootPath = [this] {
        return rootPath();
    };
    hooks.hasUnsavedTab = [this](const QString &path) {
        for (QTabWidget *tabs : allTabWidgets()) {
            for (int i = 0; i < tabs->count(); ++i) {
                IFileTab *tab = fileTabOf(tabs->widget(i));
                if (tab && tab->isModified() && pathutil::samePath(tab->filePath(), path))
                    return true;
            }
        }
        return false;
    };
    hooks.reloadNote = [this](const QString &path) {
        for (QTabWidget *tabs : allTabWidgets()) {
            for (int i = 0; i < tabs->count(); ++i) {
                QWidget *page = tabs->widget(i);
                if (qobject_cast<MarkdownView *>(page)
                    && pathutil::samePath(filePathOf(page), path))
                    reloadFromDisk(page);
            }
        }
    };
    hooks.showStatus = [this](const QString &text, int ms) {
        showStatusMessage(text, ms);
    };
    hooks.linksRewritten = [this](int updated) {
        emit wikilinksRenameFinished(updated);
    };
    hooks.closeTabsUnder = [this](const QString &path) {
        closeTabsUnder(path);
    };
    hooks.isOpen = [this](const QString &path) {
        const QString abs = QFileInfo(path).absoluteFilePath();
        for (QTabWidget *tabs : allTabWidgets()) {
            for (int i = 0; i < tabs->count(); ++i) {
                IFileTab *tab = fileTabOf(tabs->widget(i));
                if (tab && !tab->filePath().isEmpty()
                    && QFileInfo(tab->filePath()).absoluteFilePath() == abs)
                    return true;
            }
        }
        return false;
    };
    hooks.dialogParent = this;
    m_fileOps = new FileOpsController(hooks, this);
    return m_fileOps;
}

QStringList MainWindow::selectedTreePaths() const
{
    QStringList paths;
    const QModelIndexList rows = m_fileTree->selectionModel()
                                     ? m_fileTree->selectionModel()->selectedRows(0)
                                     : QModelIndexList();
    for (const QModelIndex &index : rows) {
        const QString path = index.data(QFileSystemModel::FilePathRole).toString();
        if (!path.isEmpty())
            paths << path;
    }
    // A selected folder takes what lies inside it along.
    QStringList top;
    for (const QString &p : paths) {
        bool nested = false;
        for (const QString &q : paths) {
            if (q != p && pathutil::isSameOrInside(p, q))
                nested = true;
        }
        if (!nested && !top.contains(p))
            top << p;
    }
    return top;
}

void MainWindow::trashTreeSelection()
{
    if (m_closing)
        return;
    const QStringList paths = selectedTreePaths();
    if (paths.isEmpty())
        return;
    if (askaction::ask(this,
                       tr("Apagar"),
                       filelist::trashPrompt(paths),
                       tr("Enviar para a Lixeira"),
                       askaction::Destructive,
                       QMessageBox::Warning)
        != QMessageBox::Yes)
        return;
    fileOps()->trashPaths(paths);
}

bool MainWindow::dropOnTree(QDropEvent *drop)
{
    if (m_closing || !drop->mimeData() || !drop->mimeData()->hasUrls())
        return false;
    const bool fromTree = drop->source() == m_fileTree || drop->source() == m_fileTree->viewport();
    if (drop->type() != QEvent::Drop) {
        drop->setDropAction(fromTree ? Qt::MoveAction : Qt::CopyAction);
        drop->accept();
        return true;
    }
    // The folder under the point, its parent for a file, the root elsewhere.
    QString folder = rootPath();
    const QModelIndex index = m_fileTree->indexAt(drop->position().toPoint());
    if (index.isValid()) {
        const QFileInfo info(index.data(QFileSystemModel::FilePathRole).toString());
        folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    }
    if (folder.isEmpty())
        return false;
    const Qt::KeyboardModifiers mods = drop->modifiers();
    // Inside the tree items move unless Ctrl is held; from outside they are copied unless Shift.
    const bool move = fromTree ? !(mods & Qt::ControlModifier) : bool(mods & Qt::ShiftModifier);
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    dropFilesInto(drop->mimeData()->urls(), folder, move);
    return true;
}

bool MainWindow::dropFilesInto(const QList<QUrl> &urls, const QString &folder, bool move)
{
    const QStringList sources = shell::droppableSources(urls, folder);
    if (sources.isEmpty())
        return false;
    shell::transferInto(sources, folder, move, winId());
    if (move) {
        // Only pairs whose source is gone and whose target exists moved.
        for (const QString &from : sources) {
            const QString to = QDir(folder).filePath(QFileInfo(from).fileName());
            if (!QFileInfo::exists(from) && QFileInfo::exists(to))
                followTreeRename(from, to);
        }
    }
    return true;
}

void MainWindow::installTreeFileOps()
{
    auto current = [this] {
        QStringList paths = selectedTreePaths();
        if (paths.isEmpty()) {
            const QFileInfo info = m_fileTreeController->fileInfoAt(m_fileTree->currentIndex());
            if (!info.filePath().isEmpty())
                paths << info.absoluteFilePath();
        }
        return paths;
    };
    filelist::ListActions actions;
    actions.copy = [this, current] {
        fileOps()->copyToClipboard(current(), false);
    };
    actions.cut = [this, current] {
        fileOps()->copyToClipboard(current(), true);
    };
    actions.paste = [this] {
        fileOps()->pasteInto(m_fileTreeController->targetFolder());
    };
    filelist::installListActions(m_fileTree, actions);
    m_treeDelegate->setRenameApprover([this](const QString &oldPath, const QString &newName) {
        return m_closing ? false : fileOps()->confirmRename(oldPath, newName);
    });
}

void MainWindow::addTreeFileOpsEntries(QMenu *menu, const QPoint &pos)
{
    if (m_closing)
        return;
    const QModelIndex clicked = m_fileTree->indexAt(pos).siblingAtColumn(0);
    const QString clickedPath = clicked.isValid()
                                    ? m_fileTreeController->fileInfoAt(clicked).absoluteFilePath()
                                    : QString();
    QStringList selection = selectedTreePaths();
    if (!clickedPath.isEmpty() && !selection.contains(clickedPath))
        selection = QStringList{clickedPath};
    const int count = int(selection.size());
    const bool multi = count > 1;
    // The folder a paste goes into: the clicked folder, the clicked item's folder, or the root.
    QString folder = rootPath();
    if (!clickedPath.isEmpty()) {
        const QFileInfo info(clickedPath);
        folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    }

    if (!clickedPath.isEmpty()) {
        QAction *cut
            = menu->addAction(icons::icon(QStringLiteral("scissors.png")),
                              multi ? tr("Recortar %n item(ns)", nullptr, count) : tr("Recortar"));
        cut->setShortcut(QKeySequence::Cut);
        connect(cut, &QAction::triggered, this, [this, selection] {
            fileOps()->copyToClipboard(selection, true);
        });
        QAction *copy
            = menu->addAction(icons::icon(QStringLiteral("document-copy.png")),
                              multi ? tr("Copiar %n item(ns)", nullptr, count) : tr("Copiar"));
        copy->setShortcut(QKeySequence::Copy);
        connect(copy, &QAction::triggered, this, [this, selection] {
            fileOps()->copyToClipboard(selection, false);
        });
    }
    QAction *paste
        = menu->addAction(icons::icon(QStringLiteral("clipboard-paste.png")), tr("Colar"));
    paste->setShortcut(QKeySequence::Paste);
    paste->setEnabled(shell::clipboardHasFiles() && !folder.isEmpty());
    connect(paste, &QAction::triggered, this, [this, folder] { fileOps()->pasteInto(folder); });
    if (!clickedPath.isEmpty()) {
        QAction *duplicate
            = menu->addAction(icons::icon(QStringLiteral("documents-stack")),
                              multi ? tr("Duplicar %n item(ns)", nullptr, count) : tr("Duplicar"));
        connect(duplicate, &QAction::triggered, this, [this, selection] {
            fileOps()->duplicatePaths(selection);
        });
        menu->addSeparator();
        m_renameAction->setEnabled(!multi);
        m_renameAction->setToolTip(
            multi ? tr("Renomear vale para um item; use \"Renomear em lote...\"") : QString());
        menu->addAction(m_renameAction);
        menu->addAction(m_deleteAction);
    }
    // The window's rename action is for one item only while this menu is open.
    connect(menu, &QObject::destroyed, m_renameAction, [action = m_renameAction] {
        action->setEnabled(true);
        action->setToolTip(QString());
    });
}
