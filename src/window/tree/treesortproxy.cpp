#include "window/tree/treesortproxy.h"

#include "window/icons/icons.h"

#include <QFileSystemModel>
#include <QIcon>

void TreeSortProxy::setHideDotNames(bool hide)
{
    if (m_hideDots == hide)
        return;
    m_hideDots = hide;
    invalidateFilter();
}

// The system's icons only fill in, and a fixed picture stands in where the desktop has no icon
// theme.
QVariant TreeSortProxy::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DecorationRole || index.column() != 0)
        return QSortFilterProxyModel::data(index, role);
    auto *fs = qobject_cast<QFileSystemModel *>(sourceModel());
    const QModelIndex source = mapToSource(index);
    if (!fs)
        return QSortFilterProxyModel::data(index, role);
    const bool dir = fs->isDir(source);
    if (!dir) {
        const QIcon kind = icons::forFile(fs->filePath(source));
        if (!kind.isNull())
            return kind;
    }
    const QIcon system = qvariant_cast<QIcon>(fs->data(source, Qt::DecorationRole));
    if (!system.isNull() && !system.availableSizes().isEmpty())
        return system;
    return icons::icon(dir ? QStringLiteral("folder") : QStringLiteral("document-text"));
}

bool TreeSortProxy::filterAcceptsRow(int row, const QModelIndex &parent) const
{
    if (!m_hideDots)
        return true;
    const QModelIndex index = sourceModel()->index(row, 0, parent);
    return !index.data().toString().startsWith(QLatin1Char('.'));
}

bool TreeSortProxy::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    auto *fs = qobject_cast<QFileSystemModel *>(sourceModel());
    if (fs) {
        const bool leftDir = fs->isDir(left);
        const bool rightDir = fs->isDir(right);
        if (leftDir != rightDir)
            return sortOrder() == Qt::AscendingOrder ? leftDir : rightDir;
        if (left.column() == 1)
            return fs->size(left) < fs->size(right);
        if (left.column() == 3)
            return fs->lastModified(left) < fs->lastModified(right);
    }
    return QString::localeAwareCompare(left.data().toString(), right.data().toString()) < 0;
}
