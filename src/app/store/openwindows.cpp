#include "app/store/openwindows.h"

#include "platform/pathcase.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace openwindows {

Record parse(const QString &text)
{
    Record record;
    if (text.isEmpty())
        return record;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (!doc.isObject())
        return record;
    const QJsonObject obj = doc.object();
    const QJsonArray folders = obj.value(QLatin1String("folders")).toArray();
    for (const QJsonValue &v : folders) {
        const QString folder = v.toString();
        if (!folder.isEmpty())
            record.folders << folder;
    }
    record.standalone = obj.value(QLatin1String("standalone")).toBool(false);
    return record;
}

QString serialize(const Record &record)
{
    QJsonObject obj;
    if (!record.folders.isEmpty())
        obj.insert(QLatin1String("folders"), QJsonArray::fromStringList(record.folders));
    if (record.standalone)
        obj.insert(QLatin1String("standalone"), true);
    if (obj.isEmpty())
        return QString();
    return QString::fromUtf8(QJsonDocument(obj).toJson(QJsonDocument::Compact));
}

Record sanitize(const Record &record, const std::function<bool(const QString &)> &accept)
{
    Record out;
    out.standalone = record.standalone;
    QSet<QString> seen;
    for (const QString &folder : record.folders) {
        if (out.folders.size() >= maxFolders)
            break;
        if (folder.isEmpty())
            continue;
        QString key = QDir::cleanPath(QDir::fromNativeSeparators(folder));
        if (pathcase::sensitivity() == Qt::CaseInsensitive)
            key = key.toCaseFolded();
        if (seen.contains(key))
            continue;
        if (accept && !accept(folder))
            continue;
        seen.insert(key);
        out.folders << folder;
    }
    return out;
}

} // namespace openwindows
