#include "window/favorites/favoritespanel.h"

#include "window/icons/icons.h"
#include "window/tree/filelist.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QTreeWidget>
#include <QVBoxLayout>

FavoritesPanel::FavoritesPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("favoritesPanel"));
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("favoritesTree"));
    m_tree->setHeaderHidden(true);
    m_tree->setIndentation(12);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_tree);

    connect(m_tree, &QWidget::customContextMenuRequested, this, &FavoritesPanel::showContextMenu);
    connect(
        m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { activate(item); });
    connect(m_tree, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        activate(item);
    });
    rebuild();
}

void FavoritesPanel::setRoot(const QString &root)
{
    if (root == m_root)
        return;
    m_root = root;
    m_pinned.clear();
    m_recents.clear();
    m_hiddenRecents.clear();
    rebuild();
}

void FavoritesPanel::setPinned(const QStringList &paths)
{
    m_pinned.clear();
    for (const QString &path : paths) {
        const QString entry = QDir::fromNativeSeparators(path);
        if (!entry.isEmpty() && !m_pinned.contains(entry))
            m_pinned.append(entry);
    }
    rebuild();
}

void FavoritesPanel::setHiddenRecents(const QStringList &paths)
{
    m_hiddenRecents.clear();
    for (const QString &path : paths) {
        if (!path.isEmpty() && !m_hiddenRecents.contains(path))
            m_hiddenRecents.append(path);
    }
    m_recents.removeIf([this](const QString &path) { return m_hiddenRecents.contains(path); });
    rebuild();
}

void FavoritesPanel::setRecent(const QStringList &paths)
{
    // A removed recent is forgotten once its file is no longer open.
    const qsizetype hiddenBefore = m_hiddenRecents.size();
    m_hiddenRecents.removeIf([&paths](const QString &path) { return !paths.contains(path); });
    m_recents.clear();
    for (const QString &path : paths) {
        if (m_recents.size() >= kMaxRecents)
            break;
        if (path.isEmpty() || m_recents.contains(path) || m_hiddenRecents.contains(path))
            continue;
        m_recents.append(path);
    }
    rebuild();
    if (m_hiddenRecents.size() != hiddenBefore)
        emit changed();
}

QString FavoritesPanel::relativeInside(const QString &absPath) const
{
    if (m_root.isEmpty() || absPath.isEmpty())
        return QString();
    const QString relative = QDir(m_root).relativeFilePath(absPath);
    if (relative.startsWith(QLatin1String("..")) || QDir::isAbsolutePath(relative))
        return QString();
    return relative;
}

bool FavoritesPanel::pin(const QString &absPath)
{
    const QString relative = relativeInside(absPath);
    if (relative.isEmpty() || m_pinned.contains(relative))
        return false;
    m_pinned.append(relative);
    rebuild();
    emit changed();
    return true;
}

void FavoritesPanel::unpin(const QString &absPath)
{
    const QString relative = relativeInside(absPath);
    if (relative.isEmpty() || !m_pinned.removeOne(relative))
        return;
    rebuild();
    emit changed();
}

bool FavoritesPanel::isPinned(const QString &absPath) const
{
    const QString relative = relativeInside(absPath);
    return !relative.isEmpty() && m_pinned.contains(relative);
}

QTreeWidgetItem *FavoritesPanel::addGroup(const QString &text)
{
    auto *group = new QTreeWidgetItem(m_tree, QStringList{text});
    QFont font = group->font(0);
    font.setBold(true);
    group->setFont(0, font);
    group->setFlags(Qt::ItemIsEnabled);
    group->setExpanded(true);
    return group;
}

void FavoritesPanel::addFileItem(QTreeWidgetItem *group, const QString &absPath)
{
    const QFileInfo info(absPath);
    auto *item = new QTreeWidgetItem(group, QStringList{info.fileName()});
    item->setData(0, kPathRole, absPath);
    item->setToolTip(0, QDir::toNativeSeparators(absPath));
    const QIcon icon
        = info.isDir() ? icons::icon(QStringLiteral("folder-open")) : icons::forFile(absPath);
    if (!icon.isNull())
        item->setIcon(0, icon);
    if (!info.exists())
        item->setDisabled(true);
}

void FavoritesPanel::rebuild()
{
    m_tree->clear();
    m_recentsHeader = nullptr;
    QTreeWidgetItem *pinnedGroup = addGroup(tr("Fixados"));
    if (m_pinned.isEmpty()) {
        auto *hint = new QTreeWidgetItem(pinnedGroup,
                                         QStringList{tr("Fixe um arquivo pelo menu de contexto")});
        hint->setFlags(Qt::ItemIsEnabled);
        hint->setDisabled(true);
    }
    for (const QString &entry : std::as_const(m_pinned)) {
        const QString path = m_root.isEmpty() || entry.isEmpty()
                                 ? QString()
                                 : QDir(m_root).absoluteFilePath(entry);
        addFileItem(pinnedGroup, path);
    }
    pinnedGroup->setExpanded(true);
    if (!m_recents.isEmpty()) {
        m_recentsHeader = addGroup(tr("Recentes"));
        for (const QString &path : std::as_const(m_recents))
            addFileItem(m_recentsHeader, path);
        m_recentsHeader->setExpanded(true);
    }
}

void FavoritesPanel::activate(QTreeWidgetItem *item)
{
    if (!item)
        return;
    const QString path = item->data(0, kPathRole).toString();
    if (!path.isEmpty())
        emit openRequested(path);
}

void FavoritesPanel::removeRecent(const QString &absPath)
{
    if (!m_recents.removeOne(absPath))
        return;
    m_hiddenRecents.append(absPath);
    rebuild();
    emit changed();
}

bool FavoritesPanel::fillContextMenu(QMenu *menu, const QPoint &pos)
{
    QTreeWidgetItem *item = m_tree->itemAt(pos);
    const QString path = item ? item->data(0, kPathRole).toString() : QString();
    if (path.isEmpty())
        return false;
    menu->setToolTipsVisible(true);
    QAction *open = menu->addAction(icons::icon(QStringLiteral("folder-open.png")), tr("Abrir"));
    connect(open, &QAction::triggered, this, [this, path] { emit openRequested(path); });
    if (!QFileInfo::exists(path)) {
        open->setEnabled(false);
        open->setToolTip(filelist::fileGoneText());
    }
    menu->addSeparator();
    if (isPinned(path)) {
        connect(menu->addAction(icons::icon(QStringLiteral("remove-item")),
                                tr("Remover dos favoritos")),
                &QAction::triggered,
                this,
                [this, path] { unpin(path); });
    } else {
        connect(menu->addAction(icons::icon(QStringLiteral("star")), tr("Adicionar aos favoritos")),
                &QAction::triggered,
                this,
                [this, path] { pin(path); });
    }
    if (m_recentsHeader && item->parent() == m_recentsHeader) {
        connect(menu->addAction(icons::icon(QStringLiteral("remove-from-list")),
                                tr("Remover dos recentes")),
                &QAction::triggered,
                this,
                [this, path] { removeRecent(path); });
    }
    menu->addSeparator();
    filelist::fillCopyPathMenu(filelist::addCopyPathMenu(menu), path, {}, m_root);
    filelist::addRevealInExplorer(menu, path);
    return true;
}

void FavoritesPanel::showContextMenu(const QPoint &pos)
{
    QMenu menu(this);
    if (fillContextMenu(&menu, pos))
        menu.exec(m_tree->viewport()->mapToGlobal(pos));
}
