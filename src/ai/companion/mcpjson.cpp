#include "ai/companion/mcpjson.h"

#include "app/files/fileio.h"
#include "platform/pathcase.h"
#include "platform/regularfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace mcpjson {

namespace {

// Far above any real configuration; a larger file is not ours to rewrite.
constexpr qint64 kMaxBytes = 4 * 1024 * 1024;

enum class ReadResult { Missing, Read, Failed };

// A pipe, a device or a folder under the name is never opened, so a lookup cannot block.
ReadResult readSmallFile(const QString &path, QByteArray *bytes)
{
    bytes->clear();
    if (!QFileInfo::exists(path))
        return ReadResult::Missing;
    return regularfile::read(path, kMaxBytes, bytes) ? ReadResult::Read : ReadResult::Failed;
}

QString filePath(const QString &folder)
{
    return QDir(folder).filePath(QLatin1String(fileName));
}

bool isBlank(const QByteArray &bytes)
{
    return bytes.trimmed().isEmpty();
}

bool parseObject(const QByteArray &bytes, QJsonObject *root)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    *root = doc.object();
    return true;
}

QString cleaned(const QString &path)
{
    return QDir::cleanPath(QDir::fromNativeSeparators(path));
}

bool samePath(const QString &a, const QString &b)
{
    return pathcase::sameName(cleaned(a), cleaned(b));
}

// Adds the line ".mcp.json" to the folder's ".gitignore" unless a line already says it.
// A ".gitignore" that cannot be read or written is left alone.
void addToGitignore(const QString &folder)
{
    const QString path = QDir(folder).filePath(QStringLiteral(".gitignore"));
    QByteArray old;
    if (readSmallFile(path, &old) == ReadResult::Failed)
        return;
    for (QByteArray line : old.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.trimmed() == fileName)
            return;
    }
    QByteArray bytes = old;
    if (!bytes.isEmpty() && !bytes.endsWith('\n'))
        bytes += '\n';
    bytes += QByteArray(fileName) + '\n';
    fileio::saveAtomically(path, bytes);
}

QString tr(const char *text)
{
    return QCoreApplication::translate("mcpjson", text);
}

} // namespace

QByteArray withServer(const QByteArray &old,
                      const QString &name,
                      const QString &command,
                      const QStringList &arguments,
                      bool *valid)
{
    QJsonObject root;
    if (!isBlank(old) && !parseObject(old, &root)) {
        if (valid)
            *valid = false;
        return old;
    }
    if (valid)
        *valid = true;
    QJsonObject servers = root.value(QStringLiteral("mcpServers")).toObject();
    QJsonObject entry;
    entry.insert(QStringLiteral("command"), command);
    entry.insert(QStringLiteral("args"), QJsonArray::fromStringList(arguments));
    servers.insert(name, entry);
    root.insert(QStringLiteral("mcpServers"), servers);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

QByteArray
withoutServer(const QByteArray &old, const QString &name, bool *valid, bool *noServerLeft)
{
    if (noServerLeft)
        *noServerLeft = true;
    if (valid)
        *valid = true;
    if (isBlank(old))
        return old;
    QJsonObject root;
    if (!parseObject(old, &root)) {
        if (valid)
            *valid = false;
        return old;
    }
    QJsonObject servers = root.value(QStringLiteral("mcpServers")).toObject();
    servers.remove(name);
    if (noServerLeft)
        *noServerLeft = servers.isEmpty();
    if (servers.isEmpty())
        root.remove(QStringLiteral("mcpServers"));
    else
        root.insert(QStringLiteral("mcpServers"), servers);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

bool ensure(const QString &folder, const QString &command, QString *error, bool gitignore)
{
    const QString path = filePath(folder);
    QByteArray old;
    // An existing file that cannot be read is never replaced by a fresh one: the servers
    // the user listed in it would be lost.
    if (readSmallFile(path, &old) == ReadResult::Failed) {
        if (error)
            *error = tr("Não foi possível ler %1").arg(QDir::toNativeSeparators(path));
        return false;
    }
    bool valid = false;
    const QByteArray bytes = withServer(
        old, QLatin1String(serverName), command, {QStringLiteral("--mcp"), folder}, &valid);
    if (!valid) {
        if (error)
            *error = tr(".mcp.json existente não é JSON válido; não foi alterado.");
        return false;
    }
    if (!fileio::saveAtomically(path, bytes)) {
        if (error)
            *error = tr("Não foi possível gravar %1").arg(QDir::toNativeSeparators(path));
        return false;
    }
    if (gitignore)
        addToGitignore(folder);
    return true;
}

bool refresh(const QString &folder, const QString &command)
{
    QByteArray bytes;
    QJsonObject root;
    if (readSmallFile(filePath(folder), &bytes) != ReadResult::Read || !parseObject(bytes, &root))
        return false;
    const QJsonValue entryValue
        = root.value(QStringLiteral("mcpServers")).toObject().value(QLatin1String(serverName));
    if (!entryValue.isObject())
        return false;
    const QJsonObject entry = entryValue.toObject();
    const QJsonArray args = entry.value(QStringLiteral("args")).toArray();
    const bool fresh = samePath(entry.value(QStringLiteral("command")).toString(), command)
                       && args.size() == 2
                       && samePath(args.at(0).toString(), QStringLiteral("--mcp"))
                       && samePath(args.at(1).toString(), folder);
    if (fresh)
        return false;
    return ensure(folder, command, nullptr, false);
}

void remove(const QString &folder)
{
    const QString path = filePath(folder);
    QByteArray old;
    if (readSmallFile(path, &old) != ReadResult::Read)
        return;
    bool valid = false;
    bool noServerLeft = false;
    const QByteArray bytes = withoutServer(old, QLatin1String(serverName), &valid, &noServerLeft);
    if (!valid)
        return;
    QJsonObject rest;
    if (isBlank(old) || (noServerLeft && parseObject(bytes, &rest) && rest.isEmpty())) {
        QFile::remove(path);
        return;
    }
    fileio::saveAtomically(path, bytes);
}

} // namespace mcpjson
