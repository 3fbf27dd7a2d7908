#include "window/tree/flatfilemodel.h"

#include "app/files/safefilenames.h"
#include "platform/nativefs.h"
#include "window/icons/icons.h"
#include "window/tree/filetreeroles.h"
#include "workspace/search/vaultwalk.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <QThreadPool>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>
#include <QtDebug>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <exception>
#include <numeric>
#include <thread>
#include <utility>
#include <vector>

namespace {

struct Decoration
{
    QColor color;
    QString letter;
    bool shown = false;
};

// The version-control decoration of a status code, as the version-control panels show it.
Decoration decorationFor(const QString &code)
{
    if (code.isEmpty())
        return {};
    if (code == QLatin1String("??"))
        return {QColor(58, 158, 58), QStringLiteral("U"), true};
    if (code.contains(QLatin1Char('U')) || code == QLatin1String("DD")
        || code == QLatin1String("AA"))
        return {QColor(142, 68, 173), QStringLiteral("!"), true};
    if (code.contains(QLatin1Char('A')))
        return {QColor(58, 158, 58), QStringLiteral("A"), true};
    if (code.contains(QLatin1Char('D')))
        return {QColor(192, 57, 43), QStringLiteral("D"), true};
    if (code.contains(QLatin1Char('R')))
        return {QColor(217, 139, 0), QStringLiteral("R"), true};
    return {QColor(217, 139, 0), QStringLiteral("M"), true};
}

QIcon colorDot(const QColor &color, int size)
{
    static QHash<QRgb, QIcon> cache;
    const auto hit = cache.constFind(color.rgba());
    if (hit != cache.constEnd())
        return hit.value();
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    {
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(QRectF(2, 2, size - 4, size - 4));
    }
    const QIcon icon(pm);
    cache.insert(color.rgba(), icon);
    return icon;
}

// The folders that workspace scans skip, and a notebook's output folder.
bool isSkippedFolder(const QString &name, const QString &parentName)
{
    if (vaultwalk::isSkippedDir(name))
        return true;
    return name.compare(QLatin1String("saida"), Qt::CaseInsensitive) == 0
           && parentName.endsWith(QLatin1String(".zub"), Qt::CaseInsensitive);
}

struct WalkOptions
{
    bool showHidden = false;
    int maxRows = -1;
};

// A subtree's rows in order, as the runs of files of its folders: joining subtrees moves
// lists, not rows, and the whole listing is laid out once at the end.
struct Subtree
{
    std::vector<QList<FlatFileModel::Row>> parts;
    qsizetype count = 0;
    bool truncated = false;

    void add(QList<FlatFileModel::Row> &&rows)
    {
        count += rows.size();
        parts.push_back(std::move(rows));
    }
};

// Walks run on a pool of their own, so that a large tree never holds up other background work.
QThreadPool &walkPool()
{
    static QThreadPool pool;
    return pool;
}

// The files below a folder in name order: its files and subfolders are sorted together once on
// their collation keys and a subfolder's rows follow its name. Subfolders are walked at the
// same time on the pool and joined in order. Names and entry types come from readdir; stat
// runs only for links and unknown types, and size and date are left for when a row shows
// them. Folder links are not entered; FIFOs, sockets and devices are listed, never opened.
Subtree walkFolder(WalkOptions options,
                   const QString &folder,
                   const QString &relative,
                   const QString &folderName)
{
    Subtree out;
    const QByteArray encoded = QFile::encodeName(folder);
    const int fd = ::open(encoded.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return out;
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return out;
    }
    struct Item
    {
        QString name;
        QCollatorSortKey key;
        bool isDir;
    };
    std::vector<Item> items;
    while (dirent *e = ::readdir(dir)) {
        const char *n = e->d_name;
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))
            continue;
        if (n[0] == '.' && !options.showHidden)
            continue;
        bool isDir = e->d_type == DT_DIR;
        if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
            // Follow links for files; a link to a folder is neither entered nor listed.
            struct stat st
            {};
            if (::fstatat(fd, n, &st, 0) != 0 && ::fstatat(fd, n, &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            if (S_ISDIR(st.st_mode)) {
                if (e->d_type == DT_LNK)
                    continue;
                struct stat lst
                {};
                if (::fstatat(fd, n, &lst, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(lst.st_mode))
                    continue;
                isDir = true;
            }
        }
        QString name = QFile::decodeName(n);
        if (isDir && isSkippedFolder(name, folderName))
            continue;
        QCollatorSortKey key = filelist::nameSortKey(name);
        items.push_back({std::move(name), std::move(key), isDir});
    }
    ::closedir(dir);

    std::sort(items.begin(), items.end(), [](const Item &a, const Item &b) {
        const int c = a.key.compare(b.key);
        return c != 0 ? c < 0 : a.name.compare(b.name, Qt::CaseSensitive) < 0;
    });
    const QString prefix = relative.isEmpty() ? QString() : relative + QLatin1Char('/');
    // A capped walk stays in this thread and stops where the cap is reached; a whole listing
    // walks the subfolders side by side.
    const bool parallel = options.maxRows < 0;
    std::vector<QFuture<Subtree>> subfolders;
    for (const Item &item : items) {
        if (parallel && item.isDir) {
            subfolders.push_back(QtConcurrent::run(&walkPool(),
                                                   walkFolder,
                                                   options,
                                                   folder + QLatin1Char('/') + item.name,
                                                   prefix + item.name,
                                                   item.name));
        }
    }
    QList<FlatFileModel::Row> files;
    const auto count = [&] {
        return out.count + files.size();
    };
    const auto full = [&] {
        return options.maxRows >= 0 && count() >= options.maxRows;
    };
    size_t next = 0;
    for (const Item &item : items) {
        if (full()) {
            out.truncated = true;
            break;
        }
        if (item.isDir) {
            // Waiting runs the subfolder here when no pool thread has taken it yet; a capped
            // subfolder fills what is left.
            Subtree sub = parallel
                              ? subfolders[next++].result()
                              : walkFolder({options.showHidden, options.maxRows - int(count())},
                                           folder + QLatin1Char('/') + item.name,
                                           prefix + item.name,
                                           item.name);
            out.truncated = out.truncated || sub.truncated;
            if (!files.isEmpty())
                out.add(std::exchange(files, {}));
            for (QList<FlatFileModel::Row> &part : sub.parts)
                out.add(std::move(part));
            continue;
        }
        FlatFileModel::Row row;
        row.absolutePath = folder + QLatin1Char('/') + item.name;
        row.entry.name = prefix + item.name;
        row.entry.isFolder = false;
        files.append(std::move(row));
    }
    if (!files.isEmpty())
        out.add(std::move(files));
    // A subtree may bring more rows than were left: the cap cuts the last ones.
    while (options.maxRows >= 0 && out.count > options.maxRows) {
        QList<FlatFileModel::Row> &last = out.parts.back();
        const qsizetype over = out.count - options.maxRows;
        if (over >= last.size()) {
            out.count -= last.size();
            out.parts.pop_back();
        } else {
            last.resize(last.size() - over);
            out.count -= over;
        }
        out.truncated = true;
    }
    // Subfolders not joined because the list was full still finish before their results go.
    for (; next < subfolders.size(); ++next)
        subfolders[next].waitForFinished();
    return out;
}

QString cleanRoot(const QString &root)
{
    QString r = QDir::cleanPath(QFileInfo(root).absoluteFilePath());
    return r;
}

} // namespace

FlatFileModel::FlatFileModel(QObject *parent)
    : QAbstractTableModel(parent)
{}

void FlatFileModel::setRootPath(const QString &path)
{
    m_root = path;
    reload();
}

void FlatFileModel::setShowHidden(bool on)
{
    if (on == m_showHidden)
        return;
    m_showHidden = on;
    reload();
}

QList<FlatFileModel::Row> FlatFileModel::scan(const QString &root,
                                              bool showHidden,
                                              int maxRows,
                                              int sortColumn,
                                              int sortOrder,
                                              const QHash<QString, QString> &status,
                                              bool *truncated)
{
    QList<Row> rows;
    const QString top = cleanRoot(root);
    bool cut = false;
    bool failed = false;
    try {
        Subtree all = walkFolder({showHidden, maxRows}, top, QString(), QFileInfo(top).fileName());
        rows.reserve(all.count);
        for (QList<Row> &part : all.parts) {
            for (Row &row : part)
                rows.append(std::move(row));
        }
        cut = all.truncated;
        for (qsizetype i = 0; i < rows.size(); ++i)
            rows[i].order = int(i);
        // The walk already gives the name order.
        if (sortColumn != 0 || sortOrder != Qt::AscendingOrder)
            sortRows(rows, sortColumn, sortOrder, status);
    } catch (const std::exception &e) {
        qWarning("inflight: thread '%s' threw: %s", "FlatFileModel::reload", e.what());
        failed = true;
    } catch (...) {
        qWarning("inflight: thread '%s' threw a non-std exception", "FlatFileModel::reload");
        failed = true;
    }
    if (truncated)
        *truncated = cut || failed;
    return rows;
}

void FlatFileModel::reload()
{
    beginResetModel();
    m_rows.clear();
    m_truncated = false;
    endResetModel();
    ++m_generation;
    if (m_root.isEmpty())
        return;

    QPointer<FlatFileModel> self(this);
    const qint64 generation = m_generation;
    const QString root = m_root;
    const bool showHidden = m_showHidden;
    const int maxRows = m_maxRows;
    const int sortColumn = m_sortColumn;
    const int sortOrder = m_sortOrder;
    const QHash<QString, QString> status = m_gitStatus;
    try {
        std::thread([=] {
            bool truncated = false;
            QList<Row> rows
                = scan(root, showHidden, maxRows, sortColumn, sortOrder, status, &truncated);
            QCoreApplication *app = QCoreApplication::instance();
            if (!app)
                return;
            QMetaObject::invokeMethod(
                app,
                [self,
                 rows = std::move(rows),
                 truncated,
                 generation,
                 sortColumn,
                 sortOrder]() mutable {
                    if (self)
                        self->takeResult(
                            std::move(rows), truncated, generation, sortColumn, sortOrder);
                },
                Qt::QueuedConnection);
        }).detach();
    } catch (const std::exception &e) {
        qWarning("inflight: could not start thread '%s': %s", "FlatFileModel::reload", e.what());
    }
}

void FlatFileModel::takeResult(
    QList<Row> rows, bool truncated, qint64 generation, int sortColumn, int sortOrder)
{
    if (generation != m_generation)
        return;
    beginResetModel();
    m_rows = std::move(rows);
    m_truncated = truncated;
    if (sortColumn != m_sortColumn || sortOrder != m_sortOrder)
        sortRows(m_rows, m_sortColumn, m_sortOrder, m_gitStatus);
    endResetModel();
    emit scanFinished(int(m_rows.size()), m_truncated);
}

void FlatFileModel::sortRows(QList<Row> &rows,
                             int column,
                             int order,
                             const QHash<QString, QString> &status)
{
    const bool descending = order == Qt::DescendingOrder;
    if (column == 2 || column == 3) {
        for (Row &r : rows)
            fillDetails(r);
    }
    // Ties go by name ascending, which is the walk's order.
    auto byName = [&](int a, int b) {
        return rows.at(a).order < rows.at(b).order;
    };
    QList<int> indices(rows.size());
    std::iota(indices.begin(), indices.end(), 0);
    if (column == 1) {
        QList<QString> letters;
        letters.reserve(rows.size());
        for (const Row &r : std::as_const(rows))
            letters << decorationFor(status.value(r.absolutePath)).letter;
        std::sort(indices.begin(), indices.end(), [&](int a, int b) {
            const int c = letters.at(a).compare(letters.at(b), Qt::CaseSensitive);
            if (c != 0)
                return descending ? c > 0 : c < 0;
            return byName(a, b);
        });
    } else if (column == 2 || column == 3) {
        // The order of filelist::Entry::lessThan: size (column 2) or time (column 3),
        // reversed when descending, ties by name ascending. No row is a folder.
        std::sort(indices.begin(), indices.end(), [&](int a, int b) {
            const filelist::Entry &x = rows.at(a).entry;
            const filelist::Entry &y = rows.at(b).entry;
            const qint64 p = column == 2 ? x.size : x.modified;
            const qint64 q = column == 2 ? y.size : y.modified;
            if (p == q)
                return byName(a, b);
            return descending ? p > q : p < q;
        });
    } else {
        std::sort(indices.begin(), indices.end(), [&](int a, int b) {
            return descending ? byName(b, a) : byName(a, b);
        });
    }
    QList<Row> sorted;
    sorted.reserve(rows.size());
    for (int i : std::as_const(indices))
        sorted.append(std::move(rows[i]));
    rows = std::move(sorted);
}

void FlatFileModel::fillDetails(Row &row)
{
    if (row.detailsKnown)
        return;
    row.detailsKnown = true;
    struct stat st
    {};
    const QByteArray encoded = QFile::encodeName(row.absolutePath);
    if (::stat(encoded.constData(), &st) != 0 && ::lstat(encoded.constData(), &st) != 0)
        return;
    row.entry.size = qint64(st.st_size);
    row.entry.modified = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
}

void FlatFileModel::setGitStatus(const QHash<QString, QString> &map)
{
    m_gitStatus = map;
    if (!m_rows.isEmpty())
        emit dataChanged(
            index(0, 1), index(int(m_rows.size()) - 1, 1), {Qt::DecorationRole, Qt::ToolTipRole});
}

QString FlatFileModel::filePath(const QModelIndex &index) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size())
        return {};
    return m_rows.at(index.row()).absolutePath;
}

int FlatFileModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int FlatFileModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 4;
}

QVariant FlatFileModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size())
        return {};
    const int column = index.column();
    if (role == Qt::DisplayRole && (column == 2 || column == 3))
        fillDetails(m_rows[index.row()]);
    const Row &row = m_rows.at(index.row());
    if (role == FilePathRole)
        return row.absolutePath;
    auto decoration = [&] {
        return decorationFor(m_gitStatus.value(row.absolutePath));
    };
    switch (role) {
    case Qt::DisplayRole:
        if (column == 0)
            return QDir::toNativeSeparators(row.entry.name);
        if (column == 2)
            return filelist::formatSize(row.entry.size);
        if (column == 3)
            return QLocale().toString(QDateTime::fromMSecsSinceEpoch(row.entry.modified),
                                      QLocale::ShortFormat);
        return {};
    case Qt::DecorationRole:
        if (column == 0)
            return iconFor(row.absolutePath);
        if (column == 1) {
            const Decoration d = decoration();
            if (d.shown)
                return colorDot(d.color, 12);
        }
        return {};
    case Qt::EditRole:
        if (column == 0)
            return QFileInfo(row.absolutePath).fileName();
        return {};
    case Qt::ToolTipRole:
        if (column == 1)
            return decoration().letter;
        return QDir::toNativeSeparators(row.absolutePath);
    case Qt::TextAlignmentRole:
        if (column == 1 || column == 3)
            return int(Qt::AlignCenter);
        if (column == 2)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case Qt::ForegroundRole:
        if (column == 0) {
            const Decoration d = decoration();
            if (d.shown)
                return d.color;
        }
        return {};
    default:
        return {};
    }
}

QVariant FlatFileModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section > 3)
        return {};
    if (role == Qt::DisplayRole) {
        static const char *titles[] = {
            QT_TR_NOOP("Nome"), QT_TR_NOOP("Git"), QT_TR_NOOP("Tamanho"), QT_TR_NOOP("Modificado")};
        return tr(titles[section]);
    }
    if (role == Qt::InitialSortOrderRole)
        return section >= 2 ? Qt::DescendingOrder : Qt::AscendingOrder;
    return {};
}

Qt::ItemFlags FlatFileModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid()) {
        f |= Qt::ItemIsDragEnabled;
        if (index.column() == 0)
            f |= Qt::ItemIsEditable;
    }
    return f;
}

Qt::DropActions FlatFileModel::supportedDragActions() const
{
    return Qt::CopyAction;
}

bool FlatFileModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.column() != 0 || index.row() < 0
        || index.row() >= m_rows.size())
        return false;
    Row &row = m_rows[index.row()];
    const QString oldPath = row.absolutePath;
    const QFileInfo oldInfo(oldPath);
    const QString newName = value.toString();
    if (newName == oldInfo.fileName())
        return false;
    if (newName.isEmpty() || newName.contains(QLatin1Char('/'))
        || newName.contains(QLatin1Char('\\')) || !workspacefiles::isValidFileName(newName)) {
        emit renameFailed(oldPath);
        return false;
    }
    const QString newPath = oldInfo.absolutePath() + QLatin1Char('/') + newName;
    // Never replaces an existing file, even one created a moment ago.
    if (!nativefs::renameNoReplace(oldPath, newPath)) {
        emit renameFailed(oldPath);
        return false;
    }
    row.absolutePath = newPath;
    row.entry.name = QDir(m_root).relativeFilePath(newPath);
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), 3));
    emit fileRenamed(oldPath, newPath);
    return true;
}

void FlatFileModel::sort(int column, Qt::SortOrder order)
{
    m_sortColumn = column;
    m_sortOrder = order;
    beginResetModel();
    sortRows(m_rows, m_sortColumn, m_sortOrder, m_gitStatus);
    endResetModel();
}

QStringList FlatFileModel::mimeTypes() const
{
    return {QStringLiteral("text/uri-list")};
}

QMimeData *FlatFileModel::mimeData(const QModelIndexList &indexes) const
{
    QList<QUrl> urls;
    QSet<int> seen;
    for (const QModelIndex &i : indexes) {
        if (!i.isValid() || i.row() < 0 || i.row() >= m_rows.size() || seen.contains(i.row()))
            continue;
        seen.insert(i.row());
        urls << QUrl::fromLocalFile(m_rows.at(i.row()).absolutePath);
    }
    if (urls.isEmpty())
        return nullptr;
    auto *data = new QMimeData;
    data->setUrls(urls);
    return data;
}

QIcon FlatFileModel::iconFor(const QString &path) const
{
    const QIcon icon = icons::forFile(path);
    if (!icon.isNull())
        return icon;
    const QString suffix = QFileInfo(path).suffix().toLower();
    const QString key = suffix.isEmpty() ? QStringLiteral("\x1f<none>") : suffix;
    const auto hit = m_iconCache.constFind(key);
    if (hit != m_iconCache.constEnd())
        return hit.value();
    const QIcon system = m_iconProvider.icon(QFileInfo(path));
    m_iconCache.insert(key, system);
    return system;
}
