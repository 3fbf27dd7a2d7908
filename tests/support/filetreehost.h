#pragma once

#include "window/tree/filetreedelegate.h"
#include "window/tree/flatfilemodel.h"
#include "window/fileops/iexplorernavhost.h"
#include "window/fileops/ifiletreehost.h"

#include <QAction>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMenu>
#include <QSortFilterProxyModel>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>

#include <functional>

// A window stand-in with the widgets the file tree controller and the explorer
// navigation drive; tabs are real QTabWidgets whose tab data holds the colour.
class FileTreeTestHost : public IFileTreeHost, public IExplorerNavHost
{
public:
    explicit FileTreeTestHost(const QString &root)
    {
        fs.setRootPath(root);
        proxy.setSourceModel(&fs);
        tree.setModel(&proxy);
        tree.setItemDelegate(&delegate);
        tree.setRootIndex(proxy.mapFromSource(fs.index(root)));
        auto *menu = new QMenu(&button);
        for (const char *t : {"Árvore", "Árvore com colunas", "Lista (todos os arquivos)"})
            menu->addAction(QString::fromUtf8(t))->setCheckable(true);
        menu->addSeparator();
        menu->addMenu(&sort);
        for (int k = 0; k < 4; ++k)
            sort.addAction(QString::number(k))->setData(QString("key:%1").arg(k));
        sort.addAction("asc")->setData("dir:asc");
        sort.addAction("desc")->setData("dir:desc");
        for (QAction *a : sort.actions())
            a->setCheckable(true);
        button.setMenu(menu);
        hidden.setCheckable(true);
        stack.addWidget(new QWidget);
        stack.addWidget(&field);
        rootRow.setModel(&rootModel);
    }

    // IFileTreeHost
    QTreeView *fileTreeView() const override { return const_cast<QTreeView *>(&tree); }
    QFileSystemModel *fileSystemModel() const override
    {
        return const_cast<QFileSystemModel *>(&fs);
    }
    QSortFilterProxyModel *statusProxy() const override
    {
        return const_cast<QSortFilterProxyModel *>(&proxy);
    }
    FlatFileModel *flatFileModel() const override { return const_cast<FlatFileModel *>(&flat); }
    FileTreeDelegate *fileTreeDelegate() const override
    {
        return const_cast<FileTreeDelegate *>(&delegate);
    }
    QToolButton *viewModeButton() const override { return const_cast<QToolButton *>(&button); }
    QMenu *sortMenu() const override { return const_cast<QMenu *>(&sort); }
    QAction *showHiddenAction() const override { return const_cast<QAction *>(&hidden); }
    QAction *collapseAllAction() const override { return const_cast<QAction *>(&collapse); }
    bool isExplorerWindow() const override { return explorer; }
    QString explicitTargetFolder() const override { return explicitTarget; }
    void showStatusMessage(const QString &text, int ms) override
    {
        messages << qMakePair(text, ms);
    }
    void saveSession() override { ++sessionSaves; }
    void showExplorerHome() override {}
    void rebindTreeSelection() override
    {
        if (onRebind)
            onRebind();
    }
    void updateExplorerBar() override {}
    void refreshGitStatus() override {}
    void setProxySort(int key, bool descending) override { proxySort = {key, descending}; }
    void setProxyHideDotNames(bool hide) override { hideDots = hide; }
    bool isBundleFolder(const QModelIndex &) const override { return false; }
    QList<TabRef> allTabs() const override
    {
        QList<TabRef> out;
        for (QTabWidget *t : panes)
            for (int i = 0; i < t->count(); ++i)
                out << TabRef{t, i};
        return out;
    }
    QString tabDocumentPath(QTabWidget *tabs, int index) const override
    {
        return tabs->widget(index)->property("zuTabPath").toString();
    }
    QColor tabColor(QTabWidget *tabs, int index) const override
    {
        return tabs->tabBar()->tabData(index).value<QColor>();
    }
    void setTabColor(QTabWidget *tabs, int index, const QColor &color) override
    {
        tabs->tabBar()->setTabData(index, color);
    }

    // IExplorerNavHost
    ExplorerNavState &navState() override { return nav; }
    QToolButton *backButton() const override { return const_cast<QToolButton *>(&backBtn); }
    QToolButton *forwardButton() const override { return const_cast<QToolButton *>(&forwardBtn); }
    QToolButton *upButton() const override { return const_cast<QToolButton *>(&upBtn); }
    QStackedWidget *pathStack() const override { return const_cast<QStackedWidget *>(&stack); }
    QLineEdit *pathField() const override { return const_cast<QLineEdit *>(&field); }
    void setBreadcrumbSegments(const QStringList &l, const QStringList &p) override
    {
        crumbLabels = l;
        crumbPaths = p;
    }
    QTreeView *rootRowView() const override { return const_cast<QTreeView *>(&rootRow); }
    QStandardItemModel *rootRowModel() const override
    {
        return const_cast<QStandardItemModel *>(&rootModel);
    }
    void setTreeRoot(const QString &folder) override
    {
        fs.setRootPath(folder);
        tree.setRootIndex(proxy.mapFromSource(fs.index(folder)));
    }
    QString newItemTargetFolder() const override
    {
        return targetFolder ? targetFolder() : fs.rootPath();
    }
    bool isFlatListShown() const override { return tree.model() == &flat; }
    bool syncIndicator(int *state, QString *status, QString *detail) const override
    {
        *state = syncState;
        *status = QStringLiteral("sincronizado");
        detail->clear();
        return true;
    }
    QString currentTabPath() const override { return QString(); }
    void showSidebarExplorerPage() override {}

    QFileSystemModel fs;
    QSortFilterProxyModel proxy;
    FlatFileModel flat;
    QTreeView tree;
    FileTreeDelegate delegate;
    QToolButton button;
    QMenu sort{QStringLiteral("Ordenar por")};
    QAction hidden{QStringLiteral("Mostrar arquivos ocultos")};
    QAction collapse{QStringLiteral("Recolher tudo")};
    bool explorer = false;
    QString explicitTarget;
    QList<QPair<QString, int>> messages;
    int sessionSaves = 0;
    QPair<int, bool> proxySort{-1, false};
    bool hideDots = false;
    QList<QTabWidget *> panes;
    std::function<void()> onRebind;
    std::function<QString()> targetFolder;
    ExplorerNavState nav;
    QToolButton backBtn, forwardBtn, upBtn;
    QStackedWidget stack;
    QLineEdit field;
    QStringList crumbLabels, crumbPaths;
    QTreeView rootRow;
    QStandardItemModel rootModel;
    int syncState = 0;
};
