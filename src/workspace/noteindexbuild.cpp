#include "workspace/noteindexbuild.h"

#include "app/text/frontmatter.h"
#include "editors/markdown/services/notetags.h"
#include "platform/regularfile.h"
#include "tasks/taskindexrecords.h"
#include "workspace/canvasindex.h"
#include "workspace/links/notelinks.h"
#include "workspace/links/vaultindex.h"
#include "workspace/search/specialfolders.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

#include <algorithm>

namespace noteindex {

namespace {

bool lessCaseInsensitive(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) < 0;
}

QString relativeTo(const QString &root, const QString &absPath)
{
    return QDir(root).relativeFilePath(absPath);
}

// Runs of characters that are not white space.
int wordCount(const QString &text)
{
    int words = 0;
    bool inWord = false;
    for (const QChar c : text) {
        if (c.isSpace()) {
            inWord = false;
        } else if (!inWord) {
            inWord = true;
            ++words;
        }
    }
    return words;
}

// The note's bytes, at most the read limit; a cut note ends at a whole line or at least at a
// whole character.
QString readNote(const QString &path, qint64 fileSize, bool *ok)
{
    QByteArray bytes;
    *ok = regularfile::readPrefix(path, kMaxNoteBytes, &bytes);
    if (!*ok)
        return QString();
    if (fileSize > kMaxNoteBytes) {
        const qsizetype lastLf = bytes.lastIndexOf('\n');
        if (lastLf > 0) {
            bytes.truncate(lastLf);
        } else {
            qsizetype lead = bytes.size() - 1;
            while (lead >= 0 && (static_cast<uchar>(bytes.at(lead)) & 0xC0) == 0x80)
                --lead;
            if (lead >= 0) {
                const uchar b = static_cast<uchar>(bytes.at(lead));
                const qsizetype need = b < 0xC0 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
                if (bytes.size() - lead < need)
                    bytes.truncate(lead);
            }
        }
    }
    // Read as text: Windows line ends become line feeds.
    bytes.replace("\r\n", "\n");
    return QString::fromUtf8(bytes);
}

const QRegularExpression &imagePattern()
{
    static const QRegularExpression re(
        QStringLiteral(R"(!\[\[([^\]|#]+)[^\]]*\]\]|!\[[^\]]*\]\(\s*(<[^>]+>|[^)\s]+))"));
    return re;
}

bool isImageSuffix(const QString &path)
{
    static const QStringList suffixes = {QStringLiteral("png"),
                                         QStringLiteral("jpg"),
                                         QStringLiteral("jpeg"),
                                         QStringLiteral("gif"),
                                         QStringLiteral("webp"),
                                         QStringLiteral("bmp"),
                                         QStringLiteral("svg")};
    return suffixes.contains(QFileInfo(path).suffix().toLower());
}

void fillTextFields(const QString &absPath, const QString &text, Entry *e)
{
    frontMatterFields(text, e);
    e->title = notelinks::noteTitle(absPath, text);
    e->tags = notetags::extract(text);
    for (const char *key : {"aliases", "alias"}) {
        for (const QString &value : frontmatter::listValue(text, QLatin1String(key))) {
            if (!value.isEmpty() && !e->aliases.contains(value, Qt::CaseInsensitive))
                e->aliases << value;
        }
    }
}

} // namespace

void frontMatterFields(const QString &text, Entry *entry)
{
    const frontmatter::Document doc = frontmatter::parse(text);
    if (!doc.present)
        return;
    for (const frontmatter::Property &item : doc.properties) {
        const QString &v = item.value;
        if (v.size() >= 2 && v.startsWith(QLatin1Char('[')) && v.endsWith(QLatin1Char(']'))) {
            entry->frontmatter.insert(
                item.key, frontmatter::listValue(text, item.key).join(QStringLiteral(", ")));
            entry->listKeys << item.key;
        } else {
            entry->frontmatter.insert(item.key, v);
        }
    }
    for (const QString &key : frontmatter::keys(text)) {
        if (entry->frontmatter.contains(key))
            continue;
        const QStringList values = frontmatter::listValue(text, key);
        if (!values.isEmpty()) {
            entry->frontmatter.insert(key, values.join(QStringLiteral(", ")));
            entry->listKeys << key;
        } else {
            entry->nestedKeys << key;
        }
    }
}

QString firstImage(const QString &absPath, const QString &body, const notelinks::VaultIndex &index)
{
    const QString folder = QFileInfo(absPath).absolutePath();
    auto it = imagePattern().globalMatch(body);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        QString target;
        if (m.capturedStart(1) >= 0) {
            target = index.resolve(absPath, m.captured(1).trimmed());
        } else {
            QString raw = m.captured(2);
            if (raw.startsWith(QLatin1Char('<')))
                raw = raw.mid(1, raw.size() - 2);
            if (raw.contains(QLatin1String("://")) || raw.startsWith(QLatin1String("data:")))
                continue;
            const QString decoded = QUrl::fromPercentEncoding(raw.toUtf8());
            const QString abs = QDir(folder).absoluteFilePath(decoded);
            if (QFileInfo(abs).isFile())
                target = QDir::cleanPath(abs);
        }
        if (!target.isEmpty() && isImageSuffix(target))
            return relativeTo(index.root(), target);
    }
    return QString();
}

Entry entryFromText(const QString &absPath, const QString &relPath, const QString &text)
{
    Entry e;
    e.path = relPath;
    e.fmv = 3;
    fillTextFields(absPath, text, &e);
    return e;
}

Entry scanNote(const QString &absPath,
               const QString &relPath,
               const QString &text,
               qint64 mtime,
               const notelinks::VaultIndex &index)
{
    Entry e;
    e.path = relPath;
    e.mtime = mtime;
    e.fmv = 3;
    fillTextFields(absPath, text, &e);
    QString body;
    frontmatter::split(text, &body);
    e.words = wordCount(body);
    e.image = firstImage(absPath, body, index);
    QSet<QString> seen;
    for (const QString &link : notelinks::extractLinks(body)) {
        const QString target = index.resolve(absPath, link);
        if (target.isEmpty() || seen.contains(target))
            continue;
        seen.insert(target);
        e.linkTargets << relativeTo(index.root(), target);
    }
    std::sort(e.linkTargets.begin(), e.linkTargets.end(), lessCaseInsensitive);
    e.links = int(e.linkTargets.size());
    return e;
}

QList<Entry> build(const QString &workspaceRoot, QList<CanvasEntry> *canvases)
{
    if (workspaceRoot.isEmpty() || !QFileInfo(workspaceRoot).isDir())
        return {};
    const QString cachePath = cacheFile(workspaceRoot);
    const QHash<QString, Entry> previous = readCache(cachePath);
    const notelinks::VaultIndex index(workspaceRoot);
    const vaultwalk::SpecialFolders special(workspaceRoot);

    QHash<QString, Entry> stored;
    QStringList order;
    const QStringList &notes = index.notes();
    const qsizetype count = std::min<qsizetype>(notes.size(), kMaxNotes);
    for (qsizetype i = 0; i < count; ++i) {
        const QString &abs = notes.at(i);
        const QFileInfo info(abs);
        const QString rel = relativeTo(index.root(), abs);
        const qint64 mtime = info.lastModified().toMSecsSinceEpoch();
        const qint64 size = info.size();
        Entry e;
        const auto cached = previous.constFind(rel);
        if (cached != previous.constEnd() && cached->mtime == mtime && cached->size == size
            && cached->fmv == 3) {
            e = *cached;
        } else {
            bool ok = false;
            const QString text = readNote(abs, size, &ok);
            if (!ok)
                continue;
            e = scanNote(abs, rel, text, mtime, index);
            e.size = size;
        }
        e.tool = special.contains(abs);
        if (e.tool) {
            e.tags.clear();
            e.aliases.clear();
        }
        if (!stored.contains(rel))
            order << rel;
        stored.insert(rel, e);
    }

    // Notes directly inside a task board bundle carry their task's fields; each bundle is read
    // once per build.
    QHash<QString, QHash<QString, QMap<QString, QString>>> boards;
    for (Entry &e : stored) {
        e.task.clear();
        const qsizetype slash = e.path.lastIndexOf(QLatin1Char('/'));
        if (slash < 0)
            continue;
        const QString bundle = e.path.left(slash);
        if (!bundle.endsWith(QLatin1String(".zut"), Qt::CaseInsensitive))
            continue;
        auto board = boards.find(bundle);
        if (board == boards.end())
            board = boards.insert(bundle,
                                  taskstore::indexRecords(QDir(index.root()).filePath(bundle)));
        e.task = board->value(e.path.mid(slash + 1).toLower());
    }

    QHash<QString, int> backlinks;
    for (const Entry &e : std::as_const(stored)) {
        for (const QString &target : e.linkTargets) {
            if (stored.contains(target))
                ++backlinks[target];
        }
    }
    const QList<CanvasEntry> canvasList = canvasEntries(index, canvasCacheFile(cachePath));
    for (const CanvasEntry &c : canvasList) {
        for (const QString &target : c.linkTargets) {
            if (stored.contains(target))
                ++backlinks[target];
        }
    }
    if (canvases)
        *canvases = canvasList;

    QList<Entry> out;
    out.reserve(order.size());
    for (const QString &rel : std::as_const(order)) {
        Entry e = stored.value(rel);
        e.backlinks = backlinks.value(rel);
        out << e;
    }
    std::stable_sort(out.begin(), out.end(), [](const Entry &a, const Entry &b) {
        return lessCaseInsensitive(a.path, b.path);
    });
    writeCache(cachePath, out);
    return out;
}

} // namespace noteindex
