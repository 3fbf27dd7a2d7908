#include "canvas/jsoncanvas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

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
    return true;
}

bool readFile(const QString &path, qint64 maxBytes, Canvas *canvas, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (file.size() > maxBytes) {
        if (error)
            *error = QStringLiteral("file too large");
        return false;
    }
    return parse(file.readAll(), canvas, error);
}

QByteArray serialize(const Canvas &canvas)
{
    return QJsonDocument(canvas.document).toJson(QJsonDocument::Indented);
}

} // namespace jsoncanvas
