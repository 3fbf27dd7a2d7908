#include "window/tree/filetreecontroller.h"

#include "window/tree/filelist.h"
#include "window/tree/filetreedelegate.h"
#include "window/tree/flatfilemodel.h"
#include "window/tree/headermemory.h"
#include "window/fileops/ifiletreehost.h"
#include "window/tree/namecolumnfit.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QInputDialog>
#include <QLocale>
#include <QMenu>
#include <QSignalBlocker>
#include <QSortFilterProxyModel>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>

namespace {

const QString kTreeColsKey = QStringLiteral("fileList/header/explorerTreeCols");
const QString kListKey = QStringLiteral("fileList/header/explorerList");

QString slashes(const QString &path)
{
    return QDir::fromNativeSeparators(path);
}

QString sizeSample()
{
    return QLocale().formattedDataSize(999LL * 1024 * 1024 * 1024, 2, QLocale::DataSizeIecFormat);
}

QString dateSample()
{
    const QDateTime when(QDate(2026, 12, 31), QTime(23, 59));
    return QLocale::system().toString(when, QLocale::ShortFormat);
}

QList<QAction *> modeActions(QToolButton *button)
{
    QList<QAction *> out;
    if (!button || !button->menu())
        return out;
    for (QAction *a : button->menu()->actions()) {
        if (a->isSeparator() || a->menu())
            continue;
        out << a;
        if (out.size() == 3)
            break;
    }
    return out;
}

} // namespace

FileTreeController::FileTreeController(IFileTreeHost *host, QObject *parent)
    : QObject(parent)
    , m_host(host)
{}

bool FileTreeController::isListShown() const
{
    QTreeView *tree = m_host->fileTreeView();
    return tree && m_host->flatFileModel() && tree->model() == m_host->flatFileModel();
}

void FileTreeController::ensureHeaderHelpers()
{
    if (m_headerMemory)
        return;
    QTreeView *tree = m_host->fileTreeView();
    m_headerMemory = new filelist::HeaderMemory(tree->header(), this);
    m_nameFit = new filelist::NameColumnFit(tree, 0, this);
    connect(
        tree->header(), &QHeaderView::sectionClicked, this, &FileTreeController::onHeaderClicked);
}

void FileTreeController::setFlatRows(bool on)
{
    QTreeView *tree = m_host->fileTreeView();
    if (tree->property("zuFlatRows").toBool() == on)
        return;
    tree->setProperty("zuFlatRows", on);
    tree->style()->unpolish(tree);
    tree->style()->polish(tree);
}

void FileTreeController::applyViewMode()
{
    QTreeView *tree = m_host->fileTreeView();
    QFileSystemModel *fs = m_host->fileSystemModel();
    if (!tree || !fs)
        return;
    QSortFilterProxyModel *proxy = m_host->statusProxy();
    FileTreeDelegate *delegate = m_host->fileTreeDelegate();
    m_host->setProxySort(m_sortKey, m_sortDescending);
    const QString root = fs->rootPath();
    ensureHeaderHelpers();
    m_headerMemory->clearKey();
    m_nameFit->setEnabled(false);
    QHeaderView *header = tree->header();
    auto proxyRoot = [&] {
        return proxy ? proxy->mapFromSource(fs->index(root)) : fs->index(root);
    };
    auto showModel = [&](QAbstractItemModel *model) {
        if (model && tree->model() != model)
            tree->setModel(model);
    };

    if (m_host->isExplorerWindow()) {
        tree->setSortingEnabled(false);
        showModel(proxy ? static_cast<QAbstractItemModel *>(proxy) : fs);
        if (proxy)
            proxy->sort(0, Qt::AscendingOrder);
        header->setSortIndicatorShown(false);
        tree->setRootIndex(proxyRoot());
        header->setVisible(false);
        header->setStretchLastSection(true);
        tree->setRootIsDecorated(false);
        tree->setItemsExpandable(false);
        tree->setExpandsOnDoubleClick(false);
        tree->setIndentation(0);
        for (int c = 1; c < header->count(); ++c)
            tree->setColumnHidden(c, true);
        setFlatRows(false);
        if (delegate)
            delegate->setStatusDotsVisible(true);
        m_host->updateExplorerBar();
    } else if (m_mode == Tree || m_mode == TreeColumns) {
        tree->setSortingEnabled(false);
        showModel(proxy ? static_cast<QAbstractItemModel *>(proxy) : fs);
        if (proxy)
            proxy->sort(0, Qt::AscendingOrder);
        header->setSortIndicatorShown(false);
        tree->setRootIndex(proxyRoot());
        tree->setRootIsDecorated(true);
        tree->setItemsExpandable(true);
        tree->setIndentation(12);
        bool restored = false;
        if (m_mode == TreeColumns)
            restored = m_headerMemory->setKey(kTreeColsKey);
        for (int c = 0; c < header->count(); ++c) {
            tree->setColumnHidden(c, false);
            header->moveSection(header->visualIndex(c), c);
        }
        setFlatRows(m_mode == TreeColumns);
        if (m_mode == TreeColumns) {
            header->setVisible(true);
            if (header->count() > 3) {
                header->moveSection(header->visualIndex(2), 1);
                header->setSectionResizeMode(2, QHeaderView::Fixed);
                header->resizeSection(2, 30);
                header->setSectionResizeMode(1, QHeaderView::Interactive);
                header->setSectionResizeMode(3, QHeaderView::Interactive);
                if (!restored) {
                    filelist::fitColumnToSample(header, 1, sizeSample());
                    filelist::fitColumnToSample(header, 3, dateSample());
                }
            }
            header->setSectionsClickable(true);
            header->setSortIndicatorShown(true);
            applySortIndicator();
            m_nameFit->setEnabled(true);
            if (delegate)
                delegate->setStatusDotsVisible(false);
        } else {
            header->setVisible(false);
            header->setStretchLastSection(true);
            for (int c = 1; c < header->count(); ++c)
                tree->setColumnHidden(c, true);
            if (delegate)
                delegate->setStatusDotsVisible(true);
        }
    } else {
        FlatFileModel *flat = m_host->flatFileModel();
        showModel(flat);
        tree->setRootIndex(QModelIndex());
        header->setVisible(true);
        tree->setRootIsDecorated(false);
        tree->setItemsExpandable(false);
        tree->setIndentation(0);
        const bool restored = m_headerMemory->setKey(kListKey);
        for (int c = 0; c < 4 && c < header->count(); ++c) {
            tree->setColumnHidden(c, false);
            header->moveSection(header->visualIndex(c), c);
        }
        if (header->count() > 3) {
            header->setSectionResizeMode(1, QHeaderView::Fixed);
            header->resizeSection(1, 30);
            header->setSectionResizeMode(2, QHeaderView::Interactive);
            header->setSectionResizeMode(3, QHeaderView::Interactive);
        }
        if (restored) {
            const int s = header->sortIndicatorSection();
            if (!header->isSortIndicatorShown() || s < 0 || s > 3)
                header->setSortIndicator(0, Qt::AscendingOrder);
        } else {
            filelist::fitColumnToSample(header, 2, sizeSample());
            filelist::fitColumnToSample(header, 3, QStringLiteral("2026-12-31 23:59"));
            header->setSortIndicator(0, Qt::AscendingOrder);
        }
        header->setSortIndicatorShown(true);
        tree->setSortingEnabled(true);
        if (flat) {
            flat->setShowHidden(m_showHidden);
            flat->setRootPath(root);
        }
        setFlatRows(true);
        m_nameFit->setEnabled(true);
        if (delegate)
            delegate->setStatusDotsVisible(false);
    }
    tree->viewport()->update();
}

void FileTreeController::refreshView()
{
    applyViewMode();
    m_host->rebindTreeSelection();
    if (QTreeView *tree = m_host->fileTreeView())
        tree->viewport()->update();
}

void FileTreeController::setViewMode(int mode)
{
    m_mode = std::clamp(mode, 0, 2);
    refreshView();
    syncControls();
    m_host->saveSession();
}

void FileTreeController::setSort(int key, bool descending)
{
    m_sortKey = key;
    m_sortDescending = descending;
    m_host->setProxySort(key, descending);
    syncControls();
    m_host->saveSession();
}

void FileTreeController::applyHiddenFilter()
{
    if (QFileSystemModel *fs = m_host->fileSystemModel()) {
        QDir::Filters f = QDir::AllEntries | QDir::AllDirs | QDir::NoDotAndDotDot;
        if (m_showHidden)
            f |= QDir::Hidden;
        fs->setFilter(f);
    }
    m_host->setProxyHideDotNames(!m_showHidden);
}

void FileTreeController::setShowHidden(bool on)
{
    m_showHidden = on;
    applyHiddenFilter();
    if (m_mode == List && isListShown())
        m_host->flatFileModel()->setShowHidden(on);
    syncControls();
    m_host->saveSession();
}

void FileTreeController::restoreState(int mode,
                                      bool showHidden,
                                      const QHash<QString, QColor> &fileColors,
                                      int sortKey,
                                      bool descending)
{
    m_mode = mode;
    m_showHidden = showHidden;
    m_fileColors = fileColors;
    m_sortKey = sortKey;
    m_sortDescending = descending;
}

void FileTreeController::syncControls()
{
    const bool explorer = m_host->isExplorerWindow();
    if (QAction *hidden = m_host->showHiddenAction()) {
        if (hidden->isChecked() != m_showHidden) {
            const QSignalBlocker block(hidden);
            hidden->setChecked(m_showHidden);
        }
    }
    const QList<QAction *> modes = modeActions(m_host->viewModeButton());
    for (int i = 0; i < modes.size(); ++i)
        modes.at(i)->setChecked(i == m_mode);
    if (QAction *collapse = m_host->collapseAllAction()) {
        const bool enabled = m_mode != List && !explorer;
        collapse->setEnabled(enabled);
        collapse->setToolTip(enabled ? QString() : tr("Na Lista não há pastas para recolher."));
    }
    applySortIndicator();
    if (QMenu *sort = m_host->sortMenu()) {
        const bool listMode = m_mode == List && !explorer;
        sort->setEnabled(!listMode);
        sort->menuAction()->setToolTip(
            listMode ? tr("Na Lista, ordene clicando no cabeçalho das colunas.") : QString());
        for (QAction *a : sort->actions()) {
            const QString data = a->data().toString();
            const QSignalBlocker block(a);
            if (data.startsWith(QLatin1String("key:")))
                a->setChecked(data.mid(4).toInt() == m_sortKey);
            else if (data == QLatin1String("dir:asc"))
                a->setChecked(!m_sortDescending);
            else if (data == QLatin1String("dir:desc"))
                a->setChecked(m_sortDescending);
        }
    }
}

void FileTreeController::applySortIndicator()
{
    QTreeView *tree = m_host->fileTreeView();
    if (!tree || m_host->isExplorerWindow() || m_mode != TreeColumns
        || tree->model() != static_cast<QAbstractItemModel *>(m_host->statusProxy())
        || !m_host->statusProxy())
        return;
    const Qt::SortOrder order = m_sortDescending ? Qt::DescendingOrder : Qt::AscendingOrder;
    const int section = m_sortKey == 0 ? 0 : (m_sortKey == 1 ? 3 : (m_sortKey == 2 ? 1 : -1));
    QHeaderView *header = tree->header();
    const QSignalBlocker block(header);
    header->setSortIndicator(section, order);
}

void FileTreeController::onHeaderClicked(int section)
{
    QTreeView *tree = m_host->fileTreeView();
    if (m_host->isExplorerWindow() || m_mode != TreeColumns || !tree || !m_host->statusProxy()
        || tree->model() != static_cast<QAbstractItemModel *>(m_host->statusProxy()))
        return;
    int key = -1;
    if (section == 0)
        key = 0;
    else if (section == 1)
        key = 2;
    else if (section == 3)
        key = 1;
    if (key < 0) {
        applySortIndicator();
        return;
    }
    if (key == m_sortKey)
        m_sortDescending = !m_sortDescending;
    else
        m_sortDescending = key == 1 || key == 2;
    m_sortKey = key;
    m_host->setProxySort(m_sortKey, m_sortDescending);
    syncControls();
    m_host->saveSession();
}

void FileTreeController::refreshTree()
{
    if (m_mode == List && isListShown())
        m_host->flatFileModel()->reload();
    m_host->refreshGitStatus();
}

QString FileTreeController::baseFolder(bool useExplicit) const
{
    if (useExplicit) {
        const QString explicitFolder = m_host->explicitTargetFolder();
        if (!explicitFolder.isEmpty())
            return explicitFolder;
    }
    QTreeView *tree = m_host->fileTreeView();
    QFileSystemModel *fs = m_host->fileSystemModel();
    if (tree && tree->selectionModel()) {
        const QModelIndex current = tree->currentIndex();
        if (current.isValid() && tree->selectionModel()->isSelected(current)) {
            const QFileInfo info = fileInfoAt(current);
            const bool listed = isListShown();
            const bool bundle = !listed && m_host->isBundleFolder(current.siblingAtColumn(0));
            if (info.isDir() && !bundle)
                return slashes(info.absoluteFilePath());
            if (!info.filePath().isEmpty())
                return slashes(info.absolutePath());
        }
    }
    return fs ? fs->rootPath() : QString();
}

QString FileTreeController::targetFolder() const
{
    return baseFolder(false);
}

void FileTreeController::newFolder()
{
    const QString explicitFolder = m_host->explicitTargetFolder();
    const QString base = baseFolder(true);
    QTreeView *tree = m_host->fileTreeView();
    bool ok = false;
    const QString name = QInputDialog::getText(tree ? tree->window() : nullptr,
                                               tr("Nova pasta"),
                                               tr("Nome da pasta:"),
                                               QLineEdit::Normal,
                                               QString(),
                                               &ok);
    if (!ok || name.isEmpty())
        return;
    QDir dir(base);
    if (base.isEmpty() || !dir.mkpath(name)) {
        m_host->showStatusMessage(tr("Falha ao criar pasta: %1").arg(name), 4000);
        return;
    }
    if (!explicitFolder.isEmpty())
        return;
    m_host->showExplorerHome();
    QFileSystemModel *fs = m_host->fileSystemModel();
    QSortFilterProxyModel *proxy = m_host->statusProxy();
    if (tree && fs && !isListShown()) {
        const QModelIndex source = fs->index(dir.absoluteFilePath(name));
        const QModelIndex index = proxy ? proxy->mapFromSource(source) : source;
        tree->setCurrentIndex(index);
        tree->expand(index);
    }
}

QFileInfo FileTreeController::fileInfoAt(const QModelIndex &index) const
{
    if (isListShown())
        return QFileInfo(m_host->flatFileModel()->filePath(index));
    QFileSystemModel *fs = m_host->fileSystemModel();
    if (!fs || !index.isValid())
        return QFileInfo();
    QSortFilterProxyModel *proxy = m_host->statusProxy();
    const QModelIndex source = proxy && index.model() == proxy ? proxy->mapToSource(index) : index;
    return fs->fileInfo(source);
}

void FileTreeController::revealPath(const QString &path)
{
    QTreeView *tree = m_host->fileTreeView();
    QFileSystemModel *fs = m_host->fileSystemModel();
    if (!tree || !fs)
        return;
    QSortFilterProxyModel *proxy = m_host->statusProxy();
    const QModelIndex source = fs->index(path);
    const QModelIndex index = proxy ? proxy->mapFromSource(source) : source;
    tree->setCurrentIndex(index);
    tree->expand(index);
}

QColor FileTreeController::colorFor(const QString &path) const
{
    const QString key = slashes(path);
    const auto own = m_fileColors.constFind(key);
    if (own != m_fileColors.constEnd())
        return own.value();
    return m_tabColors.value(key);
}

QColor FileTreeController::fileColor(const QString &path) const
{
    return m_fileColors.value(slashes(path));
}

void FileTreeController::setFileColor(const QString &path, const QColor &color)
{
    const QString key = slashes(path);
    if (color.isValid())
        m_fileColors.insert(key, color);
    else
        m_fileColors.remove(key);
    for (const IFileTreeHost::TabRef &t : m_host->allTabs()) {
        if (slashes(m_host->tabDocumentPath(t.tabs, t.index)) == key)
            m_host->setTabColor(t.tabs, t.index, color);
    }
    rebuildTabColors();
    m_host->saveSession();
}

void FileTreeController::colorTabAt(QTabWidget *tabs, int index, const QColor &color)
{
    const QString path = m_host->tabDocumentPath(tabs, index);
    if (path.isEmpty()) {
        m_host->setTabColor(tabs, index, color);
        rebuildTabColors();
        m_host->saveSession();
        return;
    }
    setFileColor(path, color);
}

void FileTreeController::rebuildTabColors()
{
    m_tabColors.clear();
    for (const IFileTreeHost::TabRef &t : m_host->allTabs()) {
        const QString path = m_host->tabDocumentPath(t.tabs, t.index);
        const QColor c = m_host->tabColor(t.tabs, t.index);
        if (!path.isEmpty() && c.isValid())
            m_tabColors.insert(slashes(path), c);
    }
    if (QTreeView *tree = m_host->fileTreeView())
        tree->viewport()->update();
}

void FileTreeController::writeSession(QJsonObject &session) const
{
    if (m_mode != Tree)
        session.insert(QStringLiteral("fileViewMode"), m_mode);
    if (m_showHidden)
        session.insert(QStringLiteral("showHidden"), true);
    static const char *names[] = {"name", "modified", "size", "type"};
    if (m_sortKey > 0 && m_sortKey < 4)
        session.insert(QStringLiteral("treeSort"), QString::fromLatin1(names[m_sortKey]));
    if (m_sortDescending)
        session.insert(QStringLiteral("treeSortDesc"), true);
    if (!m_fileColors.isEmpty()) {
        QJsonObject colors;
        for (auto it = m_fileColors.constBegin(); it != m_fileColors.constEnd(); ++it)
            colors.insert(it.key(), it.value().name());
        session.insert(QStringLiteral("fileColors"), colors);
    }
}

void FileTreeController::readSession(const QJsonObject &session)
{
    const int mode = std::clamp(session.value(QStringLiteral("fileViewMode")).toInt(0), 0, 2);
    const QString sort = session.value(QStringLiteral("treeSort")).toString();
    int key = 0;
    if (sort == QLatin1String("modified"))
        key = 1;
    else if (sort == QLatin1String("size"))
        key = 2;
    else if (sort == QLatin1String("type"))
        key = 3;
    QHash<QString, QColor> colors;
    const QJsonObject stored = session.value(QStringLiteral("fileColors")).toObject();
    for (auto it = stored.constBegin(); it != stored.constEnd(); ++it) {
        const QColor c(it.value().toString());
        if (c.isValid())
            colors.insert(slashes(it.key()), c);
    }
    restoreState(mode,
                 session.value(QStringLiteral("showHidden")).toBool(false),
                 colors,
                 key,
                 session.value(QStringLiteral("treeSortDesc")).toBool(false));
}

void FileTreeController::onScanFinished(int count, bool truncated)
{
    if (!truncated || m_mode != List || m_host->isExplorerWindow())
        return;
    m_host->showStatusMessage(tr("A Lista mostra os primeiros %1 arquivos; a pasta tem mais. "
                                 "Pastas como node_modules e build ficam de fora.")
                                  .arg(QLocale().toString(count)),
                              12000);
}

void FileTreeController::onRenameFailed(const QString &)
{
    m_host->showStatusMessage(tr("Falha ao renomear"), 4000);
}
