#include "window/mainwindow.h"

#include "academic/binders/binder.h"
#include "academic/templates/notetemplate.h"
#include "academic/templates/templateplaceholders.h"
#include "app/files/fileio.h"
#include "app/files/pathutil.h"
#include "app/files/recordfiles.h"
#include "app/files/workspacefiles.h"
#include "app/runtime/askaction.h"
#include "editors/markdown/notetab/markdownview.h"
#include "git/ui/gituicontroller.h"
#include "platform/pathcase.h"
#include "platform/shell.h"
#include "window/fileops/fileopscontroller.h"
#include "window/fileops/memorycontroller.h"
#include "window/icons/icons.h"
#include "window/tabs/tesseltabbar.h"
#include "window/tabs/tesseltabwidget.h"
#include "window/tree/filelist.h"
#include "window/tree/filetreecontroller.h"
#include "window/tree/filetreedelegate.h"
#include "window/viewapi/ifiletab.h"
#include "window/views/viewfactory.h"

#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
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
                QWidget *page = tabs->widget(i);
                IFileTab *tab = fileTabOf(page);
                // An open block bar holds text the note has not taken yet.
                if (tab && (tab->isModified() || isBlockEditing(page))
                    && pathutil::samePath(tab->filePath(), path))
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
    hooks.reloadTab = [this](const QString &path) {
        for (QTabWidget *tabs : allTabWidgets()) {
            for (int i = 0; i < tabs->count(); ++i) {
                QWidget *page = tabs->widget(i);
                const IFileTab *tab = fileTabOf(page);
                if (tab && !tab->isModified() && pathutil::samePath(filePathOf(page), path))
                    reloadFromDisk(page);
            }
        }
    };
    hooks.pathMoved = [this](const QString &from, const QString &to) {
        onPathRenamed(from, to);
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
    hooks.refreshGitStatus = [this] {
        refreshGitStatus();
    };
    hooks.dialogParent = this;
    m_fileOps = new FileOpsController(hooks, this);
    return m_fileOps;
}

GitUiController *MainWindow::gitUi()
{
    if (m_gitUi)
        return m_gitUi;
    GitUiController::Hooks hooks;
    hooks.repositoryRoot = [this] {
        return m_fsModel ? workspacefiles::findGitRoot(m_fsModel->rootPath()) : QString();
    };
    hooks.showStatus = [this](const QString &text, int ms) {
        showStatusMessage(text, ms);
    };
    hooks.refreshStatus = [this] {
        refreshGitStatus();
    };
    hooks.openFileAtLine = [this](const QString &path, int line) {
        openFileAtLine(path, line, 1);
    };
    hooks.dialogParent = this;
    m_gitUi = new GitUiController(hooks, this);
    return m_gitUi;
}

void MainWindow::openBatchRename(const QString &folder, const QStringList &files)
{
    fileOps()->openBatchRename(folder, files);
}

void MainWindow::openMergeFiles(const QString &folder, const QStringList &files)
{
    fileOps()->openMergeFiles(folder, files);
}

void MainWindow::openSplitFile(const QString &path)
{
    fileOps()->openSplitFile(path);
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
    QStringList paths;
    for (const QString &p : selectedTreePaths()) {
        if (!QFileInfo(p).isRoot())
            paths << p;
    }
    if (paths.isEmpty()) {
        const QFileInfo info = m_fileTreeController->fileInfoAt(m_fileTree->currentIndex());
        if (!info.filePath().isEmpty() && !info.isRoot())
            paths << info.absoluteFilePath();
    }
    if (paths.isEmpty())
        return;
    const QString question = filelist::trashPrompt(paths);
    // The attachment folders beside the items, unless they are selected themselves.
    QStringList extra;
    for (const QString &p : std::as_const(paths)) {
        for (const QString &folder : recordfiles::attachmentFolders(p)) {
            bool listed = false;
            for (const QString &q : std::as_const(paths))
                listed = listed
                         || pathutil::cleanAbsolute(q).compare(folder, Qt::CaseInsensitive) == 0;
            if (!listed && !extra.contains(folder))
                extra << folder;
        }
    }
    if (!extra.isEmpty()) {
        const QString more
            = extra.size() == 1
                  ? tr("Ao lado dele há uma pasta de arquivos (%1).")
                        .arg(QFileInfo(extra.first()).fileName())
                  : tr("Ao lado deles há %n pasta(s) de arquivos.", nullptr, int(extra.size()));
        QMessageBox box(QMessageBox::Question,
                        tr("Apagar"),
                        question + QStringLiteral("\n\n") + more,
                        QMessageBox::Yes | QMessageBox::Cancel,
                        this);
        box.button(QMessageBox::Yes)->setText(tr("Enviar e manter a pasta de arquivos"));
        box.setDefaultButton(QMessageBox::Yes);
        QPushButton *withFolders
            = box.addButton(tr("Enviar a pasta de arquivos também"), QMessageBox::AcceptRole);
        withFolders->setObjectName(QStringLiteral("deleteWithRecordFiles"));
        box.exec();
        if (box.clickedButton() == withFolders)
            paths += extra;
        else if (box.clickedButton() != box.button(QMessageBox::Yes))
            return;
    } else if (askaction::ask(this,
                              tr("Apagar"),
                              question,
                              tr("Enviar para a Lixeira"),
                              askaction::Destructive,
                              QMessageBox::Question)
               != QMessageBox::Yes) {
        return;
    }
    filelist::TrashResult result;
    // Items the trash refuses are offered for deleting for good; failures are told there.
    result.trashed = fileOps()->trashPaths(paths);
    refreshGitStatus();
    const QString report = filelist::trashReport(result);
    if (!report.isEmpty())
        showStatusMessage(report, 4000);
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
    const recordfiles::FolderSnapshot snapshot = recordfiles::snapshotFolder(folder);
    shell::transferInto(sources, folder, move, winId());
    if (move) {
        // Only pairs whose source is gone and whose target exists moved.
        for (const QString &from : sources) {
            const QString to = QDir(folder).filePath(QFileInfo(from).fileName());
            if (!QFileInfo::exists(from) && QFileInfo::exists(to))
                onPathRenamed(from, to);
        }
    }
    fileOps()->rekeyAfterTransfer(sources, folder, recordfiles::newEntriesSince(snapshot, folder));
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

// ---- the follow-up of a rename or move

void MainWindow::onPathRenamed(const QString &oldPath, const QString &newPath)
{
    if (m_closing)
        return;
    const QString oldAbs = pathutil::cleanAbsolute(oldPath);
    const QString newAbs = pathutil::cleanAbsolute(newPath);
    if (oldAbs.isEmpty() || newAbs.isEmpty() || oldAbs == newAbs)
        return;

    // Attachment folders follow the file; their files are not watched while they move.
    QStringList unwatched;
    for (const QString &folder : recordfiles::attachmentFolders(oldAbs))
        unwatched += memoryController()->unwatchFolder(folder);
    const recordfiles::FolderRenames folders = recordfiles::renameAttachmentFolders(oldAbs, newAbs);
    QStringList keptName;
    QStringList leftBehind;
    QList<recordfiles::Move> renamed = folders.renamed;
    for (const recordfiles::Move &move : folders.failed) {
        const QFileInfo from(move.first);
        const QFileInfo to(move.second);
        // Another drive: the folder is moved across with the shell when its name stays.
        if (from.absolutePath() != to.absolutePath() && from.fileName() == to.fileName()) {
            shell::transferInto({move.first}, to.absolutePath(), true, winId());
            if (QFileInfo::exists(move.second) && !QFileInfo::exists(move.first)) {
                renamed << move;
                continue;
            }
        }
        if (from.absolutePath() == to.absolutePath())
            keptName << from.fileName();
        else
            leftBehind << from.fileName();
    }

    // A binder's chapter list follows the name.
    const QFileInfo from(oldAbs);
    const QFileInfo to(newAbs);
    if (from.absolutePath() == to.absolutePath() && from.fileName() != to.fileName())
        binder::renameChapter(from.absolutePath(), from.fileName(), to.fileName());
    const QByteArray createdBytes = m_bornFiles.take(oldAbs);
    const bool hadCreationRecord = !createdBytes.isNull();

    bool tabsChanged = false;
    for (QTabWidget *tabs : allTabWidgets()) {
        for (int i = 0; i < tabs->count(); ++i) {
            QWidget *page = tabs->widget(i);
            IFileTab *tab = fileTabOf(page);
            if (!tab || tab->filePath().isEmpty())
                continue;
            // A tab of the item itself, or of a file inside a renamed folder.
            const QString current = pathutil::cleanAbsolute(tab->filePath());
            QString target;
            // Names compare by the platform's rule: elsewhere "A.txt" is another file.
            if (current.compare(oldAbs, pathcase::sensitivity()) == 0)
                target = newAbs;
            else if (current.startsWith(oldAbs + QLatin1Char('/'), pathcase::sensitivity()))
                target = newAbs + current.mid(oldAbs.size());
            if (target.isEmpty() || !tab->setFilePath(target))
                continue;
            tabsChanged = true;
            if (auto *tessel = qobject_cast<TesselTabWidget *>(tabs))
                tessel->setTabPath(i, target);
            page->setProperty(kTabPath, target);
            tabs->setTabText(i, tab->title());
            memoryController()->forgetPath(current);
            memoryController()->watch(target);
            reopenWithMatchingView(tabs, i, target);
        }
    }

    for (const recordfiles::Move &move : std::as_const(renamed))
        onPathRenamed(move.first, move.second);
    for (const QString &path : std::as_const(unwatched)) {
        if (QFileInfo::exists(path))
            memoryController()->watch(path);
    }
    if (!keptName.isEmpty()) {
        showStatusMessage(tr("A pasta de arquivos %1 está em uso (aberta no Explorer ou em outro "
                             "programa) e ficou com o nome antigo. Ela continua ligada, e será "
                             "renomeada quando estiver livre.")
                              .arg(keptName.first()),
                          4000);
    }
    if (!leftBehind.isEmpty()) {
        showStatusMessage(tr("A pasta de arquivos %1 está em uso (aberta no Explorer ou em outro "
                             "programa) e ficou na pasta de origem. Mova-a para junto do arquivo "
                             "quando estiver livre.")
                              .arg(leftBehind.first()),
                          4000);
    }
    if (!folders.targetExists.isEmpty()) {
        const recordfiles::Move &first = folders.targetExists.first();
        showStatusMessage(
            tr("A pasta de arquivos %1 ficou com o nome antigo: já existe %2.")
                .arg(QFileInfo(first.first).fileName(), QFileInfo(first.second).fileName()),
            4000);
    }

    if (tabsChanged) {
        m_fileTreeController->rebuildTabColors();
        updateTitle();
        refreshStatusForTab();
        updateActionStates();
    }
    if (hadCreationRecord)
        retitleNewNote(oldAbs, newAbs, createdBytes);
    else
        m_bornFromTemplate.remove(oldAbs);
    fileOps()->queueLinkRename(oldAbs, newAbs);
    fileOps()->updateCanvasesAfterRename(oldAbs, newAbs);
}

bool MainWindow::reopenWithMatchingView(QTabWidget *tabs, int index, const QString &path)
{
    if (!tabs || index < 0 || index >= tabs->count())
        return false;
    QWidget *page = tabs->widget(index);
    int currentKind = 0;
    if (qobject_cast<MarkdownView *>(page))
        currentKind = 1;
    else if (codeEditorOfPage(page))
        currentKind = 2;
    if (currentKind == 0)
        return false;
    const int newKind = viewFactory()->kindFor(path);
    // Code and HTML pages are the same editor here: only a change to or from a note swaps.
    if (newKind == 0 || newKind == currentKind || (currentKind != 1 && newKind != 1))
        return false;
    const QString name = QFileInfo(path).fileName();
    IFileTab *tab = fileTabOf(page);
    if (tab && tab->isModified() && !saveViewNow(page, true)) {
        showStatusMessage(tr("Não foi possível salvar antes de trocar o tipo de \"%1\".").arg(name),
                          4000);
        return false;
    }
    QWidget *view = createViewFor(path);
    if (!view) {
        showStatusMessage(tr("Falha ao reabrir \"%1\" com o tipo novo.").arg(name), 4000);
        return false;
    }
    TesselTabBar *bar = TesselTabWidget::barOf(tabs);
    auto *tessel = qobject_cast<TesselTabWidget *>(tabs);
    const bool preview = bar && bar->isPreview(index);
    const bool pinned = bar && bar->isPinned(index);
    const QColor colour = bar ? bar->tabColor(index) : QColor();
    const bool wasCurrent = tabs->currentIndex() == index;
    const IFileTab *newTab = fileTabOf(view);
    const QString title = newTab && !newTab->title().isEmpty() ? newTab->title() : name;

    m_lazySwap = true;
    const bool blocked = tabs->blockSignals(true);
    tabs->removeTab(index);
    tabs->insertTab(index, view, title);
    if (tessel)
        tessel->setTabPath(index, path);
    view->setProperty(kTabPath, path);
    if (bar) {
        bar->setPreview(index, preview);
        bar->setTabColor(index, colour);
        if (pinned)
            bar->setPinned(index, true);
    }
    if (wasCurrent)
        tabs->setCurrentIndex(index);
    tabs->blockSignals(blocked);
    m_lazySwap = false;

    memoryController()->forgetView(page);
    page->deleteLater();
    return true;
}

void MainWindow::retitleNewNote(const QString &oldPath,
                                const QString &newPath,
                                const QByteArray &createdBytes)
{
    const QString key = pathutil::cleanAbsolute(oldPath);
    if (!m_bornFromTemplate.contains(key))
        return;
    const BornTemplate record = m_bornFromTemplate.take(key);
    const QString templateText = notetemplate::readTemplate(rootPath(), record.templateName);
    if (templateText.isEmpty())
        return;
    // Only a note that still holds exactly what its template gave it is written again.
    const QByteArray oldRender
        = notetemplate::render(templateText, QFileInfo(oldPath).completeBaseName(), record.created)
              .toUtf8();
    if (oldRender != createdBytes)
        return;
    QFile file(newPath);
    if (!file.open(QIODevice::ReadOnly) || file.readAll() != createdBytes)
        return;
    file.close();
    QWidget *open = nullptr;
    for (QTabWidget *tabs : allTabWidgets()) {
        for (int i = 0; i < tabs->count() && !open; ++i) {
            if (pathutil::samePath(filePathOf(tabs->widget(i)), newPath))
                open = tabs->widget(i);
        }
    }
    auto *note = qobject_cast<MarkdownView *>(open);
    if (open && (!note || note->isModified()))
        return;
    const QByteArray newRender
        = notetemplate::render(templateText, QFileInfo(newPath).completeBaseName(), record.created)
              .toUtf8();
    if (newRender == createdBytes)
        return;
    QString why;
    if (!fileio::saveAtomically(newPath, newRender, &why)) {
        showStatusMessage(tr("Não foi possível atualizar o título de %1: %2")
                              .arg(QFileInfo(newPath).fileName(), why),
                          4000);
        return;
    }
    if (note)
        note->loadFile(newPath);
}
