#include "window/tree/gitstatusproxymodel.h"

#include "app/config/appconfig.h"
#include "app/config/features.h"
#include "app/files/pathutil.h"
#include "app/files/workspacefiles.h"
#include "git/status/gitdecor.h"
#include "git/views/iconutil.h"
#include "window/icons/icons.h"
#include "window/tree/filelist.h"
#include "window/tree/filetreeroles.h"

#include <QDir>
#include <QFileSystemModel>

namespace {

const QLatin1String kTaskSuffix(".zut");
const QLatin1String kNotebookSuffix(".zub");
const QLatin1String kTableSuffix(".zud");
constexpr int kMaxRowUpdates = 500;

QString cleaned(const QString &path)
{
    return QDir::cleanPath(QDir::fromNativeSeparators(path));
}

gitdecor::Decoration lookOf(const QHash<QString, QString> &status, const QString &path)
{
    if (status.isEmpty())
        return {};
    return gitdecor::forStatus(status.value(QDir::fromNativeSeparators(path)));
}

} // namespace

GitStatusProxyModel::GitStatusProxyModel(QObject *parent)
    : QSortFilterProxyModel(parent)
    , m_bundles(computeBundleSwitches())
{
    connect(&AppConfig::instance(), &AppConfig::changed, this, [this] {
        const int now = computeBundleSwitches();
        if (now == m_bundles)
            return;
        m_bundles = now;
        if (m_fileModel) {
            emit layoutAboutToBeChanged();
            emit layoutChanged();
        }
    });
}

int GitStatusProxyModel::computeBundleSwitches()
{
    int bits = 0;
    if (features::isEnabled(Feature::Tasks))
        bits |= 1;
    if (features::isEnabled(Feature::Blocks))
        bits |= 2;
    if (features::isEnabled(Feature::CustomTables))
        bits |= 4;
    return bits;
}

void GitStatusProxyModel::setFileModel(QFileSystemModel *model)
{
    m_fileModel = model;
    setSourceModel(model);
    m_folderNotes.clear();
    if (!model)
        return;
    connect(model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &parent) {
        if (parent.isValid())
            forgetFolderNote(m_fileModel->filePath(parent));
    });
    connect(model, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex &parent) {
        if (parent.isValid())
            forgetFolderNote(m_fileModel->filePath(parent));
    });
    connect(model, &QFileSystemModel::directoryLoaded, this, [this](const QString &path) {
        forgetFolderNote(path);
    });
    connect(model,
            &QFileSystemModel::fileRenamed,
            this,
            [this](const QString &folder, const QString &oldName, const QString &newName) {
                forgetFolderNote(folder);
                forgetFolderNote(folder + QLatin1Char('/') + oldName);
                forgetFolderNote(folder + QLatin1Char('/') + newName);
            });
    connect(model,
            &QAbstractItemModel::dataChanged,
            this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                if (m_folderNotes.isEmpty() || !topLeft.isValid())
                    return;
                forgetFolderNotesOfRows(topLeft.parent(), topLeft.row(), bottomRight.row());
            });
    connect(model, &QAbstractItemModel::modelReset, this, [this] { m_folderNotes.clear(); });
    connect(model, &QFileSystemModel::rootPathChanged, this, [this] {
        m_folderNotes.clear();
        if (m_hideDots)
            invalidateFilter();
    });
    setDynamicSortFilter(true);
    sort(0, Qt::AscendingOrder);
}

void GitStatusProxyModel::forgetFolderNote(const QString &path) const
{
    m_folderNotes.remove(cleaned(path));
}

void GitStatusProxyModel::forgetFolderNotesOfRows(const QModelIndex &parent, int first, int last)
{
    for (int row = first; row <= last; ++row)
        forgetFolderNote(m_fileModel->filePath(m_fileModel->index(row, 0, parent)));
}

// ---- bundles

bool GitStatusProxyModel::isBundleSource(const QModelIndex &source) const
{
    if (!m_fileModel || !source.isValid() || !m_fileModel->isDir(source))
        return false;
    const QString name = m_fileModel->fileName(source);
    return ((m_bundles & 1) && name.endsWith(kTaskSuffix, Qt::CaseInsensitive))
           || ((m_bundles & 2) && name.endsWith(kNotebookSuffix, Qt::CaseInsensitive))
           || ((m_bundles & 4) && name.endsWith(kTableSuffix, Qt::CaseInsensitive));
}

bool GitStatusProxyModel::isBundle(const QModelIndex &proxyIndex) const
{
    return proxyIndex.isValid() && m_fileModel && isBundleSource(mapToSource(proxyIndex));
}

bool GitStatusProxyModel::hasChildren(const QModelIndex &parent) const
{
    if (parent.isValid() && isBundleSource(mapToSource(parent)))
        return false;
    return QSortFilterProxyModel::hasChildren(parent);
}

bool GitStatusProxyModel::canFetchMore(const QModelIndex &parent) const
{
    if (parent.isValid() && isBundleSource(mapToSource(parent)))
        return false;
    return QSortFilterProxyModel::canFetchMore(parent);
}

// ---- status

void GitStatusProxyModel::setStatus(const QHash<QString, QString> &status)
{
    QSet<QString> folders;
    for (auto it = status.cbegin(); it != status.cend(); ++it) {
        const QString &key = it.key();
        int slash = key.lastIndexOf(QLatin1Char('/'));
        if (slash < 0)
            continue;
        QString folder = key.left(slash);
        while (!folder.isEmpty()) {
            if (folders.contains(folder))
                break;
            folders.insert(folder);
            slash = folder.lastIndexOf(QLatin1Char('/'));
            // Ends below a drive root ("C:/") or the file system root.
            if (slash <= 2)
                break;
            folder.truncate(slash);
        }
    }
    applyStatus(status, folders);
}

void GitStatusProxyModel::clearStatus()
{
    applyStatus({}, {});
}

void GitStatusProxyModel::applyStatus(const QHash<QString, QString> &status,
                                      const QSet<QString> &folders)
{
    if (status == m_status && folders == m_changedFolders)
        return;
    QSet<QString> changed;
    for (auto it = m_status.cbegin(); it != m_status.cend(); ++it) {
        auto found = status.constFind(it.key());
        if (found == status.cend() || found.value() != it.value())
            changed.insert(it.key());
    }
    for (auto it = status.cbegin(); it != status.cend(); ++it) {
        if (!m_status.contains(it.key()))
            changed.insert(it.key());
    }
    for (const QString &f : std::as_const(m_changedFolders)) {
        if (!folders.contains(f))
            changed.insert(f);
    }
    for (const QString &f : folders) {
        if (!m_changedFolders.contains(f))
            changed.insert(f);
    }
    m_status = status;
    m_changedFolders = folders;
    if (!m_fileModel)
        return;
    if (changed.size() > kMaxRowUpdates) {
        emit layoutAboutToBeChanged();
        emit layoutChanged();
        return;
    }
    const QList<int> roles
        = {Qt::ForegroundRole, Qt::DecorationRole, Qt::ToolTipRole, int(GitColorRole)};
    for (const QString &path : std::as_const(changed)) {
        const QModelIndex row = rowForPath(path);
        if (!row.isValid())
            continue;
        const int last = std::max(0, columnCount(row.parent()) - 1);
        emit dataChanged(row.siblingAtColumn(0), row.siblingAtColumn(last), roles);
    }
}

QModelIndex GitStatusProxyModel::rowForPath(const QString &path) const
{
    const QString root = QDir::fromNativeSeparators(m_fileModel->rootPath());
    if (root.isEmpty())
        return {};
    QString relative;
    if (path.compare(root, Qt::CaseInsensitive) != 0) {
        const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
        if (!path.startsWith(prefix, Qt::CaseInsensitive))
            return {};
        relative = path.mid(prefix.size());
    }
    QModelIndex current = m_fileModel->index(m_fileModel->rootPath());
    if (!current.isValid())
        return {};
    const QStringList parts = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        // Only children already loaded: this search never starts a folder scan.
        const int rows = m_fileModel->rowCount(current);
        QModelIndex next;
        for (int r = 0; r < rows; ++r) {
            const QModelIndex child = m_fileModel->index(r, 0, current);
            if (m_fileModel->fileName(child).compare(part, Qt::CaseInsensitive) == 0) {
                next = child;
                break;
            }
        }
        if (!next.isValid())
            return {};
        current = next;
    }
    return mapFromSource(current);
}

QHash<QString, QString> GitStatusProxyModel::rebaseStatus(const QHash<QString, QString> &status,
                                                          const QString &repoTopLevel,
                                                          const QString &treeRoot)
{
    if (status.isEmpty() || repoTopLevel.isEmpty() || treeRoot.isEmpty())
        return status;
    const QString tree = cleaned(treeRoot);
    const QString repo = cleaned(repoTopLevel);
    if (pathutil::isSameOrInside(tree, repo) && tree.startsWith(repo, Qt::CaseSensitive))
        return status;
    const QString treeReal = workspacefiles::realPath(tree);
    const QString repoReal = workspacefiles::realPath(repo);
    if (treeReal.isEmpty() || repoReal.isEmpty() || !pathutil::isSameOrInside(treeReal, repoReal))
        return status;
    const QString relative = QDir(repoReal).relativeFilePath(treeReal);
    const QString base = relative == QLatin1String(".") ? repo : repo + QLatin1Char('/') + relative;
    if (base == tree)
        return status;
    const QString prefix = base + QLatin1Char('/');
    QHash<QString, QString> out;
    out.reserve(status.size());
    for (auto it = status.cbegin(); it != status.cend(); ++it) {
        if (it.key().startsWith(prefix, Qt::CaseInsensitive))
            out.insert(tree + it.key().mid(base.size()), it.value());
        else
            out.insert(it.key(), it.value());
    }
    return out;
}

// ---- cells

QVariant GitStatusProxyModel::data(const QModelIndex &index, int role) const
{
    if (role == Qt::DecorationRole && index.column() == 0 && m_fileModel && index.isValid()) {
        const QModelIndex source = mapToSource(index);
        const QString path = m_fileModel->filePath(source);
        if (isBundleSource(source)) {
            static const QIcon notebook = icons::icon(QStringLiteral("notebook"));
            static const QIcon table = icons::icon(QStringLiteral("table"));
            static const QIcon board = icons::icon(QStringLiteral("clipboard-task"));
            const QIcon &icon = path.endsWith(kNotebookSuffix, Qt::CaseInsensitive) ? notebook
                                : path.endsWith(kTableSuffix, Qt::CaseInsensitive)  ? table
                                                                                    : board;
            if (!icon.isNull())
                return icon;
        } else if (m_fileModel->isDir(source)) {
            const QString key = cleaned(path);
            auto it = m_folderNotes.constFind(key);
            const bool hasNote = it != m_folderNotes.cend()
                                     ? it.value()
                                     : *m_folderNotes.insert(key, icons::hasFolderNote(path));
            if (hasNote)
                return icons::folderNoteIcon();
        } else {
            const QIcon kind = icons::forFile(path);
            if (!kind.isNull())
                return kind;
        }
        // The system's icons only fill in; a fixed picture stands in without an icon theme.
        const QIcon system = qvariant_cast<QIcon>(QSortFilterProxyModel::data(index, role));
        if (!system.isNull() && !system.availableSizes().isEmpty())
            return system;
        return icons::icon(m_fileModel->isDir(source) ? QStringLiteral("folder")
                                                      : QStringLiteral("document-text"));
    }
    if (!m_fileModel || !index.isValid())
        return QSortFilterProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    if (role == FilePathRole)
        return m_fileModel->filePath(source);
    if (role == Qt::DisplayRole && index.column() == 1 && !m_fileModel->isDir(source)
        && m_fileModel->size(source) == 1)
        return filelist::formatSize(1);
    if (role == GitColorRole) {
        if (index.column() != 0)
            return {};
        const auto look = lookOf(m_status, m_fileModel->filePath(source));
        return look.shown ? QVariant(look.color) : QVariant();
    }
    if (index.column() == 2) {
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return QString();
        case Qt::DecorationRole: {
            const auto look = lookOf(m_status, m_fileModel->filePath(source));
            return look.shown ? QVariant(iconutil::colorDot(look.color, 12)) : QVariant();
        }
        case Qt::ToolTipRole: {
            const auto look = lookOf(m_status, m_fileModel->filePath(source));
            return look.shown ? QVariant(look.letter) : QVariant();
        }
        case Qt::TextAlignmentRole:
            return int(Qt::AlignHCenter | Qt::AlignVCenter);
        default:
            break;
        }
    }
    if (role == Qt::ForegroundRole && index.column() == 0) {
        const QString path = m_fileModel->filePath(source);
        const auto look = lookOf(m_status, path);
        if (look.shown)
            return look.color;
        if (m_changedFolders.contains(QDir::fromNativeSeparators(path)))
            return QColor(217, 139, 0);
    }
    return QSortFilterProxyModel::data(index, role);
}

QVariant GitStatusProxyModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        switch (section) {
        case 0:
            return tr("Nome");
        case 1:
            return tr("Tamanho");
        case 2:
            return tr("Git");
        case 3:
            return tr("Modificado");
        default:
            break;
        }
    }
    return QSortFilterProxyModel::headerData(section, orientation, role);
}

Qt::DropActions GitStatusProxyModel::supportedDragActions() const
{
    return Qt::CopyAction;
}

// ---- filter and order

void GitStatusProxyModel::setHideDotFiles(bool hide)
{
    if (m_hideDots == hide)
        return;
    m_hideDots = hide;
    invalidateFilter();
}

void GitStatusProxyModel::setSortOrder(int key, bool descending)
{
    if (key == m_sortKey && descending == m_descending)
        return;
    m_sortKey = key;
    m_descending = descending;
    invalidate();
}

int GitStatusProxyModel::sortKeyFromName(const QString &name)
{
    if (name == QLatin1String("modified"))
        return 1;
    if (name == QLatin1String("size"))
        return 2;
    if (name == QLatin1String("type"))
        return 3;
    return 0;
}

QString GitStatusProxyModel::sortKeyName(int key)
{
    switch (key) {
    case 1:
        return QStringLiteral("modified");
    case 2:
        return QStringLiteral("size");
    case 3:
        return QStringLiteral("type");
    default:
        return QStringLiteral("name");
    }
}

bool GitStatusProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (!m_hideDots || !m_fileModel)
        return true;
    const QModelIndex index = m_fileModel->index(sourceRow, 0, sourceParent);
    const QString name = m_fileModel->fileName(index);
    if (name.size() < 2 || !name.startsWith(QLatin1Char('.')))
        return true;
    // A dot-named folder on the way to the root stays, or the tree would lose its root.
    const QString root = cleaned(m_fileModel->rootPath());
    const QString entry = cleaned(m_fileModel->filePath(index));
    if (root.isEmpty() || entry.isEmpty())
        return false;
    return root.compare(entry, Qt::CaseInsensitive) == 0
           || root.startsWith(entry + QLatin1Char('/'), Qt::CaseInsensitive);
}

bool GitStatusProxyModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    if (!m_fileModel)
        return QSortFilterProxyModel::lessThan(left, right);
    auto entryOf = [this](const QModelIndex &index) {
        filelist::Entry e;
        const QModelIndex first = index.siblingAtColumn(0);
        e.name = m_fileModel->fileName(first);
        e.isFolder = m_fileModel->isDir(first) && !isBundleSource(first);
        if (m_sortKey == 2)
            e.size = m_fileModel->size(first);
        if (m_sortKey == 1)
            e.modified = m_fileModel->lastModified(first).toMSecsSinceEpoch();
        return e;
    };
    return entryOf(left).lessThan(entryOf(right), m_sortKey, m_descending);
}
