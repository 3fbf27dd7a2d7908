#include "academic/binders/binderlisting.h"

#include "academic/binders/binder.h"
#include "academic/binders/bindercaches.h"
#include "app/files/filekind.h"
#include "app/text/textcodec.h"
#include "workspace/links/notelinks.h"

#include <QCollator>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QMutexLocker>
#include <QSet>

#include <algorithm>
#include <memory>

namespace binder {

namespace {

constexpr int kMaxScans = 128;
constexpr int kMaxTitles = 4096;
constexpr qint64 kScanFreshMs = 2000;

// One collator per thread, made again when the default locale changed.
QCollator &collator()
{
    thread_local std::unique_ptr<QCollator> instance;
    thread_local QString localeName;
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English);
    if (!instance || localeName != locale.name()) {
        instance = std::make_unique<QCollator>(locale);
        instance->setNumericMode(true);
        instance->setCaseSensitivity(Qt::CaseInsensitive);
        localeName = locale.name();
    }
    return *instance;
}

bool isBundleSuffix(const QString &name)
{
    const QString suffix = QFileInfo(name).suffix().toLower();
    return suffix == QLatin1String("zub") || suffix == QLatin1String("zut")
           || suffix == QLatin1String("zud");
}

// Looks a declared entry up among names: the same name when present, else the name that
// equals it ignoring case (the later one in natural order when several do). Case folding
// only finds the name; what is taken is the exact name found.
class NameMatcher
{
public:
    explicit NameMatcher(const QStringList &sortedNames)
    {
        for (const QString &name : sortedNames) {
            m_exact.insert(name);
            m_folded.insert(name.toLower(), name);
        }
    }

    QString find(const QString &declared) const
    {
        if (m_exact.contains(declared))
            return declared;
        return m_folded.value(declared.toLower());
    }

private:
    QSet<QString> m_exact;
    QHash<QString, QString> m_folded;
};

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

} // namespace

FolderScan scanFolder(const QString &folder)
{
    FolderScan scan;
    const QFileInfo info(folder);
    scan.mtimeMs = !folder.isEmpty() && info.isDir() ? info.lastModified().toMSecsSinceEpoch() : -1;
    scan.scannedAtMs = nowMs();
    caches::State &s = caches::state();
    if (scan.mtimeMs >= 0) {
        QMutexLocker locker(&s.lock);
        const auto it = s.scans.constFind(folder);
        if (it != s.scans.constEnd() && it->mtimeMs == scan.mtimeMs
            && scan.scannedAtMs - it->scannedAtMs < kScanFreshMs)
            return *it;
    }
    if (scan.mtimeMs >= 0) {
        const QDir dir(folder);
        for (const QString &name :
             dir.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted)) {
            if (name.startsWith(QLatin1Char('.')))
                continue;
            scan.files.append(name);
            if (filekind::isMarkdownFile(name))
                scan.notes.append(name);
        }
        for (const QString &name :
             dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted)) {
            if (name.startsWith(QLatin1Char('.')) || isBundleSuffix(name))
                continue;
            scan.subfolders.append(name);
        }
        sortNatural(scan.files);
        sortNatural(scan.notes);
        sortNatural(scan.subfolders);
    }
    QMutexLocker locker(&s.lock);
    if (s.scans.size() >= kMaxScans && !s.scans.contains(folder))
        s.scans.clear();
    s.scans.insert(folder, scan);
    return scan;
}

void sortNatural(QStringList &names)
{
    if (names.size() < 2)
        return;
    QCollator &c = collator();
    std::sort(names.begin(), names.end(), [&c](const QString &a, const QString &b) {
        const int order = c.compare(a, b);
        if (order != 0)
            return order < 0;
        return a < b;
    });
}

QStringList applyOrder(const QString &folder, const QStringList &names)
{
    QStringList sorted = names;
    sortNatural(sorted);
    if (folder.isEmpty())
        return sorted;
    const QStringList declared = readIndex(folder).chapters;
    if (declared.isEmpty())
        return sorted;
    const NameMatcher matcher(sorted);
    QSet<QString> taken;
    QStringList out;
    out.reserve(sorted.size());
    for (const QString &entry : declared) {
        const QString name = matcher.find(entry);
        if (name.isEmpty() || taken.contains(name))
            continue;
        out.append(name);
        taken.insert(name);
    }
    for (const QString &name : sorted) {
        if (!taken.contains(name))
            out.append(name);
    }
    return out;
}

QStringList orderedNotes(const QString &folder)
{
    if (folder.isEmpty())
        return {};
    const QStringList notes = scanFolder(folder).notes;
    const QStringList declared = readIndex(folder).chapters;
    QStringList out;
    QSet<QString> taken;
    if (!declared.isEmpty()) {
        const NameMatcher matcher(notes);
        for (const QString &entry : declared) {
            const QString name = matcher.find(entry);
            if (name.isEmpty() || taken.contains(name))
                continue;
            out.append(name);
            taken.insert(name);
        }
    }
    for (const QString &name : notes) {
        if (!isIndexFile(name) && !taken.contains(name))
            out.append(name);
    }
    return out;
}

QStringList orderedFiles(const QString &folder)
{
    if (folder.isEmpty())
        return {};
    return applyOrder(folder, scanFolder(folder).files);
}

QList<Entry> entries(const QString &folder, bool withTitles)
{
    QList<Entry> out;
    if (folder.isEmpty())
        return out;
    const FolderScan scan = scanFolder(folder);
    const QStringList declared = readIndex(folder).chapters;
    const NameMatcher notes(scan.notes);
    const NameMatcher subfolders(scan.subfolders);
    const QDir dir(folder);
    auto titleOf = [&](const QString &name, bool isFolder) {
        QString title;
        if (isFolder) {
            const QString index = indexPath(dir.filePath(name));
            title = QFileInfo::exists(index) ? cachedTitle(index) : name;
        } else {
            title = cachedTitle(dir.filePath(name));
        }
        return title.isEmpty() ? name : title;
    };

    QSet<QString> taken;
    for (const QString &entry : declared) {
        QString name = notes.find(entry);
        bool isFolder = false;
        if (name.isEmpty()) {
            name = subfolders.find(entry);
            isFolder = !name.isEmpty();
        }
        if (name.isEmpty()) {
            Entry missing;
            missing.name = entry;
            missing.title = entry;
            missing.inOrder = true;
            missing.missing = true;
            out.append(missing);
            continue;
        }
        if (taken.contains(name))
            continue;
        taken.insert(name);
        Entry e;
        e.name = name;
        e.inOrder = true;
        e.isFolder = isFolder;
        if (withTitles)
            e.title = titleOf(name, isFolder);
        out.append(e);
    }
    const bool hasOrder = !declared.isEmpty();
    for (const QString &name : scan.notes) {
        if (isIndexFile(name) || taken.contains(name))
            continue;
        Entry e;
        e.name = name;
        e.inOrder = !hasOrder;
        if (withTitles)
            e.title = titleOf(name, false);
        out.append(e);
    }
    return out;
}

QString cachedTitle(const QString &notePath)
{
    const QFileInfo info(notePath);
    if (notePath.isEmpty() || !info.exists())
        return {};
    const qint64 mtime = info.lastModified().toMSecsSinceEpoch();
    const qint64 size = info.size();
    caches::State &s = caches::state();
    {
        QMutexLocker locker(&s.lock);
        const auto it = s.titles.constFind(notePath);
        if (it != s.titles.constEnd() && it->mtimeMs == mtime && it->size == size)
            return it->title;
    }
    const QString head = textcodec::readHead(notePath, 200, 8192);
    const QString title = notelinks::noteTitle(notePath, head);
    QMutexLocker locker(&s.lock);
    if (s.titles.size() >= kMaxTitles && !s.titles.contains(notePath))
        s.titles.clear();
    s.titles.insert(notePath, {mtime, size, title});
    return title;
}

} // namespace binder
