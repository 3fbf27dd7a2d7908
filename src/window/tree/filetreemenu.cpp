#include "window/tree/filetreemenu.h"

#include "window/icons/icons.h"
#include "window/mainwindow.h"
#include "window/menus/tabcontextmenu.h"
#include "window/tree/filelist.h"
#include "window/tree/filetreecontroller.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QTreeView>

namespace {

QString windowText(const char *text)
{
    return QCoreApplication::translate("MainWindow", text);
}

} // namespace

FileTreeMenu::FileTreeMenu(MainWindow *window, QTreeView *tree)
    : QObject(window)
    , m_window(window)
    , m_tree(tree)
{}

void FileTreeMenu::show(const QPoint &pos)
{
    QMenu menu(m_window);
    fill(&menu, pos);
    if (!menu.isEmpty())
        menu.exec(m_tree->viewport()->mapToGlobal(pos));
}

void FileTreeMenu::fill(QMenu *menu, const QPoint &pos)
{
    MainWindow *w = m_window;
    FileTreeController *files = w->fileTreeController();
    const QModelIndex index = m_tree->indexAt(pos);
    if (index.isValid()) {
        // New items go beside what was clicked.
        m_tree->setCurrentIndex(index);
    } else {
        m_tree->clearSelection();
        m_tree->setCurrentIndex(QModelIndex());
    }
    const QFileInfo info = index.isValid() && files ? files->fileInfoAt(index) : QFileInfo();
    const QString path = info.absoluteFilePath();
    menu->setToolTipsVisible(true);

    if (!path.isEmpty() && info.isFile()) {
        QObject::connect(menu->addAction(windowText("Abrir")),
                         &QAction::triggered,
                         menu,
                         [w, path] { w->openInTab(path, false); });
        menu->addSeparator();
    }
    QObject::connect(
        menu->addAction(icons::icon(QStringLiteral("new-file")), windowText("Novo arquivo")),
        &QAction::triggered,
        menu,
        [w] { w->newFile(); });
    QObject::connect(
        menu->addAction(windowText("Nova nota")), &QAction::triggered, menu, [w] { w->newNote(); });
    if (files) {
        QPointer<FileTreeController> guarded(files);
        QObject::connect(
            menu->addAction(icons::icon(QStringLiteral("new-folder")), windowText("Nova pasta")),
            &QAction::triggered,
            menu,
            [guarded] {
                if (guarded)
                    guarded->newFolder();
            });
    }
    if (!path.isEmpty()) {
        menu->addSeparator();
        if (files) {
            QMenu *colors = menu->addMenu(icons::icon(QStringLiteral("tab-color")),
                                          windowText("Cor do arquivo"));
            QPointer<FileTreeController> guarded(files);
            w->tabContextMenu()->fillColorMenu(
                colors, files->fileColor(path), [guarded, path](const QColor &c) {
                    if (guarded)
                        guarded->setFileColor(path, c);
                });
        }
        filelist::fillCopyPathMenu(filelist::addCopyPathMenu(menu), path, {}, w->rootPath());
        filelist::addRevealInExplorer(menu, path);
    }
    menu->addSeparator();
    w->addTreeFileOpsEntries(menu, pos);
    menu->addSeparator();
    if (files) {
        QPointer<FileTreeController> guarded(files);
        filelist::addRefreshAction(menu, [guarded] {
            if (guarded)
                guarded->refreshTree();
        });
    }
}
