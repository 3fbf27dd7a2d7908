#include "academic/binders/binder.h"

#include "academic/binders/bindercaches.h"
#include "app/files/fileio.h"
#include "app/text/frontmatter.h"
#include "app/text/textcodec.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>

namespace indexnote {

QString fileName()
{
    return QStringLiteral("index.md");
}

} // namespace indexnote

namespace binder {

namespace caches {

State &state()
{
    static State s;
    return s;
}

} // namespace caches

namespace {

constexpr int kHeadLines = 3000;
constexpr qint64 kHeadBytes = 262144;
constexpr qint64 kLineBytes = 1024 * 1024;

// The head of the index note in its own encoding: whole lines while fewer than the limits
// were read (the byte limit is tested before each line).
QString readIndexHead(const QString &path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return {};
    QByteArray collected;
    int lines = 0;
    while (!file.atEnd() && lines < kHeadLines && collected.size() < kHeadBytes) {
        const QByteArray line = file.readLine(kLineBytes);
        if (line.isEmpty())
            break;
        collected += line;
        ++lines;
    }
    QString text;
    TextFileFormat format;
    if (!textcodec::decode(collected, &text, &format))
        return {};
    return text;
}

QString skeleton(const QString &folder)
{
    return QStringLiteral("---\ntitle: %1\n---\n\n").arg(QFileInfo(folder).fileName());
}

// The index note's text and the format it is stored in; the skeleton when it does not exist.
// False, with an error, when an existing note cannot be read as text: rewriting it from the
// skeleton would lose it.
bool loadIndex(const QString &folder, QString *text, TextFileFormat *format, QString *error)
{
    const QString path = indexPath(folder);
    QString why;
    switch (textcodec::readFile(path, text, format, &why)) {
    case textcodec::ReadOk:
        return true;
    case textcodec::ReadMissing:
        *text = skeleton(folder);
        *format = TextFileFormat();
        return true;
    default:
        if (error)
            *error = QStringLiteral("cannot read %1: %2").arg(path, why);
        return false;
    }
}

bool writeIndex(const QString &folder,
                const QString &text,
                const TextFileFormat &format,
                QString *error)
{
    const QString path = indexPath(folder);
    QByteArray bytes;
    if (!textcodec::encode(text, format, &bytes)) {
        if (error)
            *error = QStringLiteral("cannot write %1: %2")
                         .arg(path,
                              QStringLiteral("the text does not fit the file's encoding (%1)")
                                  .arg(textcodec::encodingName(format.encoding)));
        return false;
    }
    QString why;
    if (!fileio::saveAtomically(path, bytes, &why)) {
        if (error)
            *error = QStringLiteral("cannot write %1: %2").arg(path, why);
        return false;
    }
    caches::State &s = caches::state();
    QMutexLocker locker(&s.lock);
    s.indexes.remove(path);
    return true;
}

bool isDirectory(const QString &folder)
{
    return !folder.isEmpty() && QFileInfo(folder).isDir();
}

} // namespace

QString indexPath(const QString &folder)
{
    if (folder.isEmpty())
        return {};
    return folder + QLatin1Char('/') + indexnote::fileName();
}

bool isIndexFile(const QString &fileName)
{
    return fileName.compare(indexnote::fileName(), Qt::CaseInsensitive) == 0;
}

QStringList chapterKeys()
{
    return {QStringLiteral("chapters"), QStringLiteral("capitulos"), QStringLiteral("capítulos")};
}

QStringList templateKeys()
{
    return {QStringLiteral("template"), QStringLiteral("modelo")};
}

IndexInfo readIndex(const QString &folder)
{
    const QString path = indexPath(folder);
    IndexInfo info;
    const QFileInfo file(path);
    if (!path.isEmpty() && file.exists()) {
        info.mtimeMs = file.lastModified().toMSecsSinceEpoch();
        info.size = file.size();
    }
    caches::State &s = caches::state();
    {
        QMutexLocker locker(&s.lock);
        const auto it = s.indexes.constFind(path);
        if (it != s.indexes.constEnd() && it->mtimeMs == info.mtimeMs && it->size == info.size)
            return *it;
    }
    if (info.mtimeMs >= 0) {
        const QString head = readIndexHead(path);
        for (const QString &key : chapterKeys()) {
            QStringList list = frontmatter::listValue(head, key);
            if (list.isEmpty())
                continue;
            if (list.size() > kMaxChapters)
                list = list.mid(0, kMaxChapters);
            info.chapters = list;
            info.chaptersKey = key;
            break;
        }
        for (const QString &key : templateKeys()) {
            const QString name = frontmatter::value(head, key).trimmed();
            if (!name.isEmpty()) {
                info.templateName = name;
                break;
            }
        }
    }
    QMutexLocker locker(&s.lock);
    s.indexes.insert(path, info);
    return info;
}

QStringList chapters(const QString &folder)
{
    if (folder.isEmpty())
        return {};
    return readIndex(folder).chapters;
}

QString templateName(const QString &folder)
{
    if (folder.isEmpty())
        return {};
    return readIndex(folder).templateName;
}

bool hasDeclaredOrder(const QString &folder)
{
    return !folder.isEmpty() && !readIndex(folder).chapters.isEmpty();
}

bool setChapters(const QString &folder, const QStringList &entries, QString *error)
{
    if (folder.isEmpty()) {
        if (error)
            *error = QStringLiteral("empty folder");
        return false;
    }
    if (!QFileInfo(folder).isDir()) {
        if (error)
            *error = QStringLiteral("not a folder");
        return false;
    }
    if (entries.size() > kMaxChapters) {
        if (error)
            *error = QStringLiteral("too many chapters");
        return false;
    }
    QString text;
    TextFileFormat format;
    if (!loadIndex(folder, &text, &format, error))
        return false;
    QString key = readIndex(folder).chaptersKey;
    if (key.isEmpty())
        key = QStringLiteral("chapters");

    QStringList lines{key + QLatin1Char(':')};
    for (const QString &entry : entries) {
        const QString trimmed = entry.trimmed();
        if (!trimmed.isEmpty())
            lines.append(QStringLiteral("  - ") + frontmatter::quoteScalar(trimmed));
    }
    if (lines.size() == 1)
        lines.clear();

    for (const QString &other : chapterKeys()) {
        if (other != key || lines.isEmpty())
            text = frontmatter::setList(text, other, {});
    }
    if (!lines.isEmpty())
        text = frontmatter::setList(text, key, lines);
    return writeIndex(folder, text, format, error);
}

bool setTemplate(const QString &folder, const QString &name, QString *error)
{
    if (!isDirectory(folder)) {
        if (error)
            *error = QStringLiteral("not a folder");
        return false;
    }
    QString text;
    TextFileFormat format;
    if (!loadIndex(folder, &text, &format, error))
        return false;
    QString key;
    for (const QString &candidate : templateKeys()) {
        if (!frontmatter::value(text, candidate).trimmed().isEmpty()) {
            key = candidate;
            break;
        }
    }
    if (key.isEmpty())
        key = QStringLiteral("template");
    const QString trimmed = name.trimmed();
    for (const QString &candidate : templateKeys()) {
        if (candidate != key || trimmed.isEmpty())
            text = frontmatter::removeKey(text, candidate);
    }
    if (!trimmed.isEmpty())
        text = frontmatter::setValue(text, key, trimmed);
    return writeIndex(folder, text, format, error);
}

bool declareChapter(const QString &folder, const QString &name, QString *error)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return false;
    QStringList list = chapters(folder);
    if (list.isEmpty()) {
        if (error)
            *error = QStringLiteral("folder has no declared order");
        return false;
    }
    for (const QString &entry : list) {
        if (entry.compare(trimmed, Qt::CaseInsensitive) == 0)
            return true;
    }
    list.append(trimmed);
    return setChapters(folder, list, error);
}

bool renameChapter(const QString &folder,
                   const QString &oldName,
                   const QString &newName,
                   QString *error)
{
    const QString from = oldName.trimmed();
    const QString to = newName.trimmed();
    if (from.isEmpty() || to.isEmpty() || from == to)
        return false;
    QStringList list = chapters(folder);
    if (list.isEmpty())
        return false;
    bool matched = false;
    for (QString &entry : list) {
        if (entry.compare(from, Qt::CaseInsensitive) == 0) {
            entry = to;
            matched = true;
        }
    }
    if (!matched)
        return false;
    return setChapters(folder, list, error);
}

void invalidateCaches()
{
    caches::State &s = caches::state();
    QMutexLocker locker(&s.lock);
    s.indexes.clear();
    s.scans.clear();
    s.titles.clear();
}

} // namespace binder
