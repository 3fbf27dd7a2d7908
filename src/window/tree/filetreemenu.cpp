#include "window/tree/filetreemenu.h"

#include "app/config/appconfig.h"
#include "app/config/features.h"
#include "app/files/pathutil.h"
#include "git/ui/gituicontroller.h"
#include "platform/shell.h"
#include "window/fileops/explorernavcontroller.h"
#include "window/fileops/fileopscontroller.h"
#include "window/icons/icons.h"
#include "window/mainwindow.h"
#include "window/menus/mainwindowmenus.h"
#include "window/menus/tabcontextmenu.h"
#include "window/terminal/terminalcontroller.h"
#include "window/tree/filelist.h"
#include "window/tree/filetreecontroller.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QMenu>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTreeView>

namespace {

QString windowText(const char *text, int n = -1)
{
    return QCoreApplication::translate("MainWindow", text, nullptr, n);
}

QIcon named(const char *name)
{
    return icons::icon(QLatin1String(name));
}

// An entry for one item stays in the menu, disabled, while several are selected.
void singleItem(QAction *action, bool multi, const QString &tip)
{
    if (!multi)
        return;
    action->setEnabled(false);
    action->setToolTip(tip);
}

bool isHtmlPath(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("html") || suffix == QLatin1String("htm");
}

bool isLaunchable(const QString &path)
{
    static const QStringList suffixes{QStringLiteral("exe"),
                                      QStringLiteral("com"),
                                      QStringLiteral("msi"),
                                      QStringLiteral("lnk"),
                                      QStringLiteral("scr"),
                                      QStringLiteral("cpl")};
    const QFileInfo info(path);
    return info.isFile() && suffixes.contains(info.suffix().toLower());
}

} // namespace

FileTreeMenu::FileTreeMenu(MainWindow *window, QTreeView *tree)
    : QObject(window)
    , m_window(window)
    , m_tree(tree)
{}

FileTreeMenu::SyncItems &FileTreeMenu::syncExclusionItems()
{
    static SyncItems items;
    return items;
}

void FileTreeMenu::show(const QPoint &pos)
{
    QMenu menu(m_window);
    fill(&menu, pos);
    if (!menu.isEmpty())
        menu.exec(m_tree->viewport()->mapToGlobal(pos));
}

void FileTreeMenu::showRootRow(const QPoint &pos)
{
    QTreeView *row = m_window->rootRowView();
    if (!row)
        return;
    m_window->explorerNav()->resetNewTarget();
    QMenu menu(m_window);
    fillRootRowMenu(&menu);
    if (!menu.isEmpty())
        menu.exec(row->viewport()->mapToGlobal(pos));
}

QString FileTreeMenu::menuRoot() const
{
    if (m_window->isExplorer() && m_window->fileSystemModel())
        return m_window->fileSystemModel()->rootPath();
    return m_window->rootPath();
}

void FileTreeMenu::addCreateEntries(QMenu *menu)
{
    MainWindow *w = m_window;
    QPointer<MainWindow> guarded(w);
    // What these menus create goes into the root, whatever was selected before.
    auto runner = [guarded](const std::function<void()> &work) {
        if (!guarded)
            return;
        guarded->explorerNav()->resetNewTarget();
        work();
    };
    QMenu *create = menu->addMenu(named("document--plus"), windowText("Criar novo"));
    MainWindowMenus::fillNewActions(create, w, w, runner, NewMenuOpts{});
    QAction *folder = menu->addAction(named("folder--plus"), windowText("Criar pasta"));
    QObject::connect(folder, &QAction::triggered, w, [guarded] {
        if (!guarded)
            return;
        guarded->explorerNav()->resetNewTarget();
        if (FileTreeController *files = guarded->fileTreeController())
            files->newFolder();
    });
}

void FileTreeMenu::fillBlankAreaMenu(QMenu *menu)
{
    MainWindow *w = m_window;
    const QString root = menuRoot();
    menu->setToolTipsVisible(true);
    addCreateEntries(menu);
    menu->addSeparator();
    QAction *paste = menu->addAction(named("clipboard-paste.png"), windowText("Colar"));
    paste->setShortcut(QKeySequence::Paste);
    paste->setShortcutContext(Qt::WidgetShortcut);
    paste->setEnabled(!root.isEmpty() && shell::clipboardHasFiles());
    QPointer<MainWindow> guarded(w);
    QObject::connect(paste, &QAction::triggered, w, [guarded, root] {
        if (guarded)
            guarded->fileOps()->pasteInto(root);
    });
    menu->addSeparator();
    FileTreeController *files = w->fileTreeController();
    const bool flatList = files && files->mode() == FileTreeController::List;
    if (w->sortMenu() && !(flatList && w->isWorkspaceWindow()))
        menu->addMenu(w->sortMenu());
    QPointer<FileTreeController> guardedFiles(files);
    filelist::addRefreshAction(menu, [guardedFiles] {
        if (guardedFiles)
            guardedFiles->refreshTree();
    });
    if (w->isWorkspaceWindow() && w->collapseAllAction())
        menu->addAction(w->collapseAllAction());
    if (!root.isEmpty()) {
        menu->addSeparator();
        filelist::addProperties(menu, root, w);
    }
}

void FileTreeMenu::fillRootRowMenu(QMenu *menu)
{
    MainWindow *w = m_window;
    const QString root = menuRoot();
    menu->setToolTipsVisible(true);
    addCreateEntries(menu);
    QPointer<MainWindow> guarded(w);
    if (shell::clipboardHasFiles()) {
        QAction *paste = menu->addAction(named("clipboard-paste.png"), windowText("Colar"));
        paste->setObjectName(QStringLiteral("rootPaste"));
        paste->setEnabled(!root.isEmpty());
        QObject::connect(paste, &QAction::triggered, w, [guarded, root] {
            if (guarded)
                guarded->fileOps()->pasteInto(root);
        });
    }
    menu->addSeparator();
    QPointer<FileTreeController> guardedFiles(w->fileTreeController());
    filelist::addRefreshAction(menu, [guardedFiles] {
        if (guardedFiles)
            guardedFiles->refreshTree();
    })->setObjectName(QStringLiteral("rootRefresh"));
    if (!root.isEmpty()) {
        filelist::addRevealInExplorer(menu, root);
        if (features::isEnabled(Feature::Terminal)) {
            QAction *terminal = menu->addAction(named("application-terminal"),
                                                windowText("Abrir no terminal"));
            terminal->setObjectName(QStringLiteral("rootOpenTerminal"));
            QObject::connect(terminal, &QAction::triggered, w, [guarded, root] {
                const QList<TerminalShell> &shells = AppConfig::instance().terminalShells;
                if (guarded && !shells.isEmpty())
                    guarded->terminalController()->newTerminalTab(
                        shells.first().command, shells.first().label, false, root, true);
            });
        }
        filelist::fillCopyPathMenu(
            filelist::addCopyPathMenu(menu), root, QStringList{root}, w->rootPath());
    }
    if (w->isWorkspaceWindow()) {
        menu->addSeparator();
        QAction *change
            = menu->addAction(named("folder-open"), windowText("Trocar o espaço desta janela…"));
        change->setObjectName(QStringLiteral("rootChangeSpace"));
        QObject::connect(change, &QAction::triggered, w, [guarded] {
            if (guarded)
                guarded->openFolder();
        });
    }
}

void FileTreeMenu::fill(QMenu *menu, const QPoint &pos)
{
    MainWindow *w = m_window;
    FileTreeController *files = w->fileTreeController();
    QModelIndex index = m_tree->indexAt(pos);
    if (!index.isValid() || !files) {
        w->explorerNav()->resetNewTarget();
        fillBlankAreaMenu(menu);
        return;
    }
    index = index.siblingAtColumn(0);
    // A click on a selected item keeps the selection; elsewhere it selects the item alone.
    if (QItemSelectionModel *sel = m_tree->selectionModel()) {
        if (sel->isSelected(index))
            sel->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        else
            m_tree->setCurrentIndex(index);
    }

    const QFileInfo info = files->fileInfoAt(index);
    const QString path = info.absoluteFilePath();
    QStringList selection = w->selectedTreePaths();
    if (selection.isEmpty())
        selection << path;
    const int count = int(selection.size());
    const bool multi = count > 1;
    const bool isFile = info.isFile();
    const bool plainFolder = info.isDir() && !features::isEnabledBundle(path);
    const QString folder = plainFolder ? path : info.absolutePath();
    const QPersistentModelIndex clicked(index);
    const QString single = windowText("Vale para um item por vez (%n selecionado(s))", count);
    QPointer<MainWindow> guarded(w);
    auto connectTo = [w](QAction *action, std::function<void()> work) {
        QObject::connect(action, &QAction::triggered, w, std::move(work));
    };
    menu->setToolTipsVisible(true);

    // Open.
    QAction *open
        = menu->addAction(named("folder-open.png"),
                          multi ? windowText("Abrir %n item(ns)", count) : windowText("Abrir"));
    connectTo(open, [guarded, multi, selection, clicked] {
        if (!guarded)
            return;
        if (multi)
            guarded->openPathsPinned(selection);
        else if (clicked.isValid())
            guarded->pinFromTree(clicked);
    });
    if (isFile) {
        QMenu *openAs = menu->addMenu(named("folder-open.png"), windowText("Abrir como"));
        connectTo(openAs->addAction(named("document-code.png"), windowText("Código")),
                  [guarded, path] {
                      if (guarded)
                          guarded->openAsText(path);
                  });
        if (multi) {
            openAs->setEnabled(false);
            openAs->menuAction()->setToolTip(single);
        }
    }
    if (plainFolder) {
        QAction *window = menu->addAction(named("new-window"), windowText("Abrir em nova janela"));
        window->setObjectName(QStringLiteral("treeOpenFolderNewWindowAct"));
        singleItem(window, multi, single);
        connectTo(window, [guarded, path] {
            if (guarded)
                emit guarded->requestOpenWorkspacePath(path);
        });
        menu->addSeparator();
        // New items land inside the clicked folder.
        QMenu *create = menu->addMenu(named("document--plus.png"), windowText("Criar novo"));
        auto *tree = m_tree;
        QPointer<QTreeView> guardedTree(tree);
        MainWindowMenus::fillNewActions(
            create,
            w,
            w,
            [guardedTree, clicked](const std::function<void()> &work) {
                if (!guardedTree || !clicked.isValid())
                    return;
                guardedTree->setCurrentIndex(clicked);
                work();
            },
            NewMenuOpts{});
        if (multi) {
            create->setEnabled(false);
            create->menuAction()->setToolTip(single);
        }
    }

    if (isLaunchable(path)) {
        menu->addSeparator();
        QAction *run = menu->addAction(named("control.png"), windowText("Executar"));
        singleItem(run, multi, single);
        connectTo(run, [guarded, path] {
            if (guarded)
                guarded->runExecutable(path, false);
        });
    }
    if (isFile) {
        menu->addSeparator();
        QMenu *external
            = menu->addMenu(named("application--plus.png"), windowText("Abrir externamente"));
        external->setToolTipsVisible(true);
        auto openDefault = [guarded, path] {
            if (guarded)
                guarded->openExternally(path);
        };
        if (isHtmlPath(path))
            connectTo(external->addAction(named("globe.png"), windowText("Abrir no navegador")),
                      openDefault);
        connectTo(external->addAction(named("application-text.png"),
                                      windowText("Abrir com aplicativo padrão")),
                  openDefault);
        filelist::addOpenWith(external, path, w);
        if (multi) {
            external->setEnabled(false);
            external->menuAction()->setToolTip(single);
        }
    }
    singleItem(filelist::addRevealInExplorer(menu, path), multi, single);

    // Clipboard.
    menu->addSeparator();
    QAction *cut = menu->addAction(named("scissors.png"),
                                   multi ? windowText("Recortar %n item(ns)", count)
                                         : windowText("Recortar"));
    cut->setShortcut(QKeySequence::Cut);
    cut->setShortcutContext(Qt::WidgetShortcut);
    connectTo(cut, [guarded, selection] {
        if (guarded)
            guarded->fileOps()->copyToClipboard(selection, true);
    });
    QAction *copy
        = menu->addAction(named("document-copy.png"),
                          multi ? windowText("Copiar %n item(ns)", count) : windowText("Copiar"));
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetShortcut);
    connectTo(copy, [guarded, selection] {
        if (guarded)
            guarded->fileOps()->copyToClipboard(selection, false);
    });
    QAction *paste = menu->addAction(named("clipboard-paste.png"), windowText("Colar"));
    paste->setShortcut(QKeySequence::Paste);
    paste->setShortcutContext(Qt::WidgetShortcut);
    paste->setEnabled(shell::clipboardHasFiles());
    connectTo(paste, [guarded, folder] {
        if (guarded)
            guarded->fileOps()->pasteInto(folder);
    });
    QAction *duplicate = menu->addAction(named("documents-stack"),
                                         multi ? windowText("Duplicar %n item(ns)", count)
                                               : windowText("Duplicar"));
    connectTo(duplicate, [guarded, selection] {
        if (guarded)
            guarded->fileOps()->duplicatePaths(selection);
    });

    // Rename and trash: the window's own actions, with their keys.
    menu->addSeparator();
    QAction *rename = w->treeRenameAction();
    rename->setEnabled(!multi);
    rename->setToolTip(multi ? windowText("Renomear vale para um item; use \"Renomear em lote...\"")
                             : QString());
    menu->addAction(rename);
    menu->addAction(w->treeTrashAction());
    // The rename action is for one item only while this menu is open.
    QObject::connect(menu, &QObject::destroyed, rename, [rename] {
        rename->setEnabled(true);
        rename->setToolTip(QString());
    });

    // File tools.
    QStringList fileList;
    for (const QString &p : selection) {
        if (QFileInfo(p).isFile())
            fileList << p;
    }
    const int fileCount = int(fileList.size());
    auto *tools = new QMenu(windowText("Ferramentas de arquivo"), menu);
    tools->setIcon(named("edit-replace.png"));
    tools->setToolTipsVisible(true);
    if ((plainFolder && !multi) || (multi && fileCount > 0)) {
        const QStringList files = multi ? fileList : QStringList();
        connectTo(tools->addAction(named("edit-replace.png"),
                                   multi
                                       ? windowText("Renomear em lote (%n item(ns))...", fileCount)
                                       : windowText("Renomear em lote...")),
                  [guarded, folder, files] {
                      if (guarded)
                          guarded->openBatchRename(folder, files);
                  });
        connectTo(tools->addAction(named("arrow-join.png"),
                                   multi ? windowText("Unir %n arquivo(s) em um só...", fileCount)
                                         : windowText("Unir arquivos em um só...")),
                  [guarded, folder, files] {
                      if (guarded)
                          guarded->openMergeFiles(folder, files);
                  });
    }
    if (isFile) {
        QAction *split = tools->addAction(named("scissors.png"), windowText("Dividir arquivo..."));
        singleItem(split, multi, single);
        connectTo(split, [guarded, path] {
            if (guarded)
                guarded->openSplitFile(path);
        });
    }
    if (tools->isEmpty()) {
        delete tools;
    } else {
        menu->addSeparator();
        menu->addMenu(tools);
    }

    if (w->offersFavorites()) {
        menu->addSeparator();
        QAction *favorite
            = menu->addAction(named("star.png"),
                              w->isFavorite(path) ? windowText("Remover dos favoritos")
                                                  : windowText("Adicionar aos favoritos"));
        favorite->setObjectName(QStringLiteral("treeFavoriteAct"));
        connectTo(favorite, [guarded, selection] {
            if (!guarded)
                return;
            for (const QString &p : selection)
                guarded->toggleFavorite(p);
        });
    }

    // Names, paths and colour.
    menu->addSeparator();
    filelist::fillCopyPathMenu(filelist::addCopyPathMenu(menu), path, selection, w->rootPath());
    QMenu *colors = menu->addMenu(named("bookmark.png"), windowText("Aplicar cor"));
    QPointer<FileTreeController> guardedFiles(files);
    w->tabContextMenu()->fillColorMenu(
        colors, files->fileColor(path), [guardedFiles, selection](const QColor &c) {
            if (!guardedFiles)
                return;
            for (const QString &p : selection)
                guardedFiles->setFileColor(p, c);
        });
    if (const SyncItems &sync = syncExclusionItems())
        sync(menu, w, path, selection);

    // Git: what the tree's repository offers for the selection.
    GitUiController *git = w->gitUi();
    bool anyFolder = false;
    for (const QString &p : selection)
        anyFolder = anyFolder || QFileInfo(p).isDir();
    if (!git->repositoryRoot().isEmpty() && (fileCount > 0 || anyFolder)) {
        menu->addSeparator();
        QMenu *gitMenu = menu->addMenu(named("chain.png"), windowText("Git"));
        gitMenu->setToolTipsVisible(true);
        // Its only entries so far are the ignore ones, settled once git answers.
        FileOpsController::addGitIgnoreItems(gitMenu, git, selection, false);
    }

    menu->addSeparator();
    singleItem(filelist::addProperties(menu, path, w), multi, single);
}
