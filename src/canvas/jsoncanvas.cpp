#include "canvas/jsoncanvas.h"

#include "platform/pathcase.h"
#include "platform/regularfile.h"
#include "workspace/links/notelinks.h"
#include "workspace/links/vaultindex.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <algorithm>

namespace jsoncanvas {

namespace {

QString normalized(const QString &path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::cleanPath(p);
}

// The new path when `path` is `oldRel` or lies under it, else empty.
QString moved(const QString &path, const QString &oldRel, const QString &newRel)
{
    if (path.compare(oldRel, Qt::CaseInsensitive) == 0)
        return newRel;
    if (path.size() > oldRel.size() && path.at(oldRel.size()) == QLatin1Char('/')
        && path.startsWith(oldRel, Qt::CaseInsensitive))
        return newRel + path.mid(oldRel.size());
    return {};
}

bool isRelative(const QString &path)
{
    if (path.startsWith(QLatin1Char('/')))
        return false;
    return !(path.size() >= 2 && path.at(1) == QLatin1Char(':') && path.at(0).isLetter());
}

} // namespace

int Canvas::renamePaths(const QString &oldRel,
                        const QString &newRel,
                        const std::function<QString(const QString &)> &textRewriter,
                        const QString &root,
                        const QString &canvasPath)
{
    const bool renaming = !oldRel.isEmpty() && oldRel != QLatin1String(".") && !newRel.isEmpty()
                          && oldRel != newRel;
    if (!renaming && !textRewriter)
        return 0;
    const QString from = normalized(oldRel);
    const QString to = normalized(newRel);
    QString canvasDir;
    if (!root.isEmpty() && !canvasPath.isEmpty()) {
        canvasDir = normalized(QDir(root).relativeFilePath(QFileInfo(canvasPath).absolutePath()));
        if (canvasDir == QLatin1String(".") || canvasDir.startsWith(QLatin1String("../")))
            canvasDir.clear();
    }
    auto rewritePath = [&](const QString &written) -> QString {
        if (!renaming || written.isEmpty())
            return {};
        const QString path = normalized(written);
        QString result = moved(path, from, to);
        if (!result.isEmpty())
            return result;
        if (canvasDir.isEmpty() || !isRelative(path))
            return {};
        const QString joined = QDir::cleanPath(canvasDir + QLatin1Char('/') + path);
        if (joined.startsWith(QLatin1String("../")) || joined == QLatin1String(".."))
            return {};
        result = moved(joined, from, to);
        // A path that names a file of the root as written means that file.
        if (!result.isEmpty() && QFileInfo::exists(QDir(root).filePath(written)))
            return {};
        return result;
    };

    QJsonArray nodes = document.value(QLatin1String("nodes")).toArray();
    int changed = 0;
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        QJsonObject node = nodes.at(i).toObject();
        const QString type = node.value(QLatin1String("type")).toString();
        bool touched = false;
        auto replaceKey = [&](QLatin1String key) {
            if (!node.value(key).isString())
                return;
            const QString next = rewritePath(node.value(key).toString());
            if (!next.isEmpty() && next != node.value(key).toString()) {
                node.insert(key, next);
                edits << Edit{int(i), QString(key), next};
                touched = true;
            }
        };
        if (type == QLatin1String("file"))
            replaceKey(QLatin1String("file"));
        else if (type == QLatin1String("group"))
            replaceKey(QLatin1String("background"));
        else if (type == QLatin1String("text") && textRewriter
                 && node.value(QLatin1String("text")).isString()) {
            const QString text = node.value(QLatin1String("text")).toString();
            const QString next = textRewriter(text);
            if (next != text) {
                node.insert(QLatin1String("text"), next);
                edits << Edit{int(i), QStringLiteral("text"), next};
                touched = true;
            }
        }
        if (touched) {
            nodes.replace(i, node);
            ++changed;
        }
    }
    if (changed > 0)
        document.insert(QLatin1String("nodes"), nodes);
    return changed;
}

bool parse(const QByteArray &bytes, Canvas *canvas, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        if (error)
            *error = parseError.error != QJsonParseError::NoError
                         ? parseError.errorString()
                         : QStringLiteral("not a JSON object");
        return false;
    }
    canvas->document = doc.object();
    canvas->raw = bytes;
    canvas->edits.clear();
    return true;
}

bool readFile(const QString &path, qint64 maxBytes, Canvas *canvas, QString *error)
{
    // Never opens a FIFO or a device that a canvas name points at.
    QByteArray bytes;
    if (!regularfile::read(path, maxBytes, &bytes, error))
        return false;
    return parse(bytes, canvas, error);
}

QString resolveFilePath(const QString &file,
                        const QString &root,
                        const QString &canvasPath,
                        const notelinks::VaultIndex *index)
{
    QString ref = file.trimmed();
    ref.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (ref.isEmpty() || root.isEmpty())
        return {};
    const QString rootClean = QDir::cleanPath(QFileInfo(root).absoluteFilePath());
    const auto inside = [&rootClean](const QString &path) {
        const Qt::CaseSensitivity cs = pathcase::sensitivity();
        return path.compare(rootClean, cs) == 0
               || path.startsWith(rootClean + QLatin1Char('/'), cs);
    };
    const QStringList bases = {rootClean, QFileInfo(canvasPath).absolutePath()};
    for (const QString &base : bases) {
        if (base.isEmpty())
            continue;
        const QString candidate = QDir::cleanPath(QDir(base).absoluteFilePath(ref));
        if (inside(candidate) && QFileInfo(candidate).isFile())
            return index ? index->canonicalPath(candidate) : candidate;
    }
    return {};
}

QStringList
linkTargets(const Canvas &canvas, const QString &canvasPath, const notelinks::VaultIndex &index)
{
    QStringList out;
    QSet<QString> seen;
    const auto add = [&](const QString &path) {
        if (path.isEmpty() || seen.contains(path.toLower()))
            return;
        seen.insert(path.toLower());
        out << path;
    };
    const QJsonArray nodes = canvas.document.value(QLatin1String("nodes")).toArray();
    for (const QJsonValue &value : nodes) {
        const QJsonObject node = value.toObject();
        const QString type = node.value(QLatin1String("type")).toString();
        if (type == QLatin1String("file")) {
            const QString file = node.value(QLatin1String("file")).toString();
            if (!file.trimmed().isEmpty())
                add(resolveFilePath(file, index.root(), canvasPath, &index));
        } else if (type == QLatin1String("text")) {
            const QString text = node.value(QLatin1String("text")).toString();
            for (const QString &link : notelinks::extractLinks(text))
                add(index.resolve(canvasPath, link));
        }
    }
    return out;
}

QList<QPair<QString, QJsonValue>> frontMatter(const Canvas &canvas)
{
    const QJsonObject meta = canvas.document.value(QLatin1String("metadata")).toObject();
    const QJsonValue fm = meta.value(QLatin1String("frontmatter"));
    if (!fm.isObject())
        return {};
    const QJsonObject object = fm.toObject();
    // QJsonObject keeps its keys sorted; the file's order comes from where each key stands
    // after the "frontmatter" member in the bytes read.
    const qsizetype from = std::max<qsizetype>(0, canvas.raw.indexOf("\"frontmatter\""));
    QList<QPair<qsizetype, QString>> placed;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QByteArray quoted
            = QJsonDocument(QJsonArray{it.key()}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
        const qsizetype at = canvas.raw.indexOf(quoted, from);
        placed.append({at < 0 ? canvas.raw.size() : at, it.key()});
    }
    std::stable_sort(placed.begin(), placed.end(), [](const auto &a, const auto &b) {
        return a.first < b.first;
    });
    QList<QPair<QString, QJsonValue>> out;
    for (const auto &p : placed)
        out.append({p.second, object.value(p.second)});
    return out;
}

namespace {

// A small scanner over JSON bytes that finds where values lie; it trusts the bytes to be valid
// JSON, which parse() has checked.
struct Scanner
{
    const QByteArray &b;
    qsizetype pos = 0;

    void space()
    {
        while (pos < b.size()
               && (b[pos] == ' ' || b[pos] == '\n' || b[pos] == '\r' || b[pos] == '\t'))
            ++pos;
    }
    // Skips a string token starting at pos (on the quote).
    void string()
    {
        ++pos;
        while (pos < b.size() && b[pos] != '"')
            pos += b[pos] == '\\' ? 2 : 1;
        ++pos;
    }
    QString stringValue(qsizetype from, qsizetype to) const
    {
        const QJsonDocument doc = QJsonDocument::fromJson('[' + b.mid(from, to - from) + ']');
        return doc.array().at(0).toString();
    }
    void value()
    {
        space();
        if (pos >= b.size())
            return;
        const char c = b[pos];
        if (c == '"') {
            string();
        } else if (c == '{' || c == '[') {
            const char close = c == '{' ? '}' : ']';
            ++pos;
            space();
            while (pos < b.size() && b[pos] != close) {
                if (c == '{') {
                    string();
                    space();
                    ++pos; // ':'
                }
                value();
                space();
                if (pos < b.size() && b[pos] == ',')
                    ++pos;
                space();
            }
            ++pos;
        } else {
            while (pos < b.size() && !QByteArrayView(",}] \n\r\t").contains(b[pos]))
                ++pos;
        }
    }
};

QByteArray encoded(const QString &value)
{
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

} // namespace

QByteArray serialize(const Canvas &canvas)
{
    if (canvas.raw.isEmpty())
        return QJsonDocument(canvas.document).toJson(QJsonDocument::Indented);
    if (canvas.edits.isEmpty())
        return canvas.raw;
    // The spans of the changed values, found in the bytes the canvas was read from.
    struct Span
    {
        qsizetype from;
        qsizetype to;
        QByteArray text;
    };
    QList<Span> spans;
    Scanner s{canvas.raw};
    s.space();
    if (s.pos >= canvas.raw.size() || canvas.raw[s.pos] != '{')
        return QJsonDocument(canvas.document).toJson(QJsonDocument::Indented);
    ++s.pos;
    s.space();
    while (s.pos < canvas.raw.size() && canvas.raw[s.pos] != '}') {
        const qsizetype keyFrom = s.pos;
        s.string();
        const QString key = s.stringValue(keyFrom, s.pos);
        s.space();
        ++s.pos; // ':'
        s.space();
        if (key == QLatin1String("nodes") && s.pos < canvas.raw.size()
            && canvas.raw[s.pos] == '[') {
            ++s.pos;
            s.space();
            int node = 0;
            while (s.pos < canvas.raw.size() && canvas.raw[s.pos] != ']') {
                if (canvas.raw[s.pos] == '{') {
                    ++s.pos;
                    s.space();
                    while (s.pos < canvas.raw.size() && canvas.raw[s.pos] != '}') {
                        const qsizetype nodeKeyFrom = s.pos;
                        s.string();
                        const QString nodeKey = s.stringValue(nodeKeyFrom, s.pos);
                        s.space();
                        ++s.pos; // ':'
                        s.space();
                        const qsizetype valueFrom = s.pos;
                        s.value();
                        // The last edit of a value is the one that counts.
                        for (qsizetype e = canvas.edits.size() - 1; e >= 0; --e) {
                            const Canvas::Edit &edit = canvas.edits.at(e);
                            if (edit.node == node && edit.key == nodeKey
                                && canvas.raw[valueFrom] == '"') {
                                spans << Span{valueFrom, s.pos, encoded(edit.value)};
                                break;
                            }
                        }
                        s.space();
                        if (s.pos < canvas.raw.size() && canvas.raw[s.pos] == ',')
                            ++s.pos;
                        s.space();
                    }
                    ++s.pos;
                } else {
                    s.value();
                }
                ++node;
                s.space();
                if (s.pos < canvas.raw.size() && canvas.raw[s.pos] == ',')
                    ++s.pos;
                s.space();
            }
            ++s.pos;
        } else {
            s.value();
        }
        s.space();
        if (s.pos < canvas.raw.size() && canvas.raw[s.pos] == ',')
            ++s.pos;
        s.space();
    }
    // Replaced from the last span back, so the earlier offsets stay right.
    QByteArray out = canvas.raw;
    std::sort(
        spans.begin(), spans.end(), [](const Span &a, const Span &b) { return a.from > b.from; });
    for (const Span &span : std::as_const(spans))
        out.replace(span.from, span.to - span.from, span.text);
    // Whatever the scan could not place is written from the model instead.
    Canvas check;
    if (!parse(out, &check) || check.document != canvas.document)
        return QJsonDocument(canvas.document).toJson(QJsonDocument::Indented);
    return out;
}

} // namespace jsoncanvas
