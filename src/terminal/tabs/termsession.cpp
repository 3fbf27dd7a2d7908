#include "terminal/tabs/termsession.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace termsession {

QString toJson(const QList<Entry> &entries)
{
    QJsonArray array;
    for (const Entry &entry : entries) {
        if (array.size() >= kMaxEntries)
            break;
        if (entry.command.trimmed().isEmpty())
            continue;
        array.append(QJsonObject{{QStringLiteral("command"), entry.command},
                                 {QStringLiteral("label"), entry.label},
                                 {QStringLiteral("cwd"), entry.cwd}});
    }
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

QList<Entry> fromJson(const QString &json)
{
    QList<Entry> out;
    if (json.isEmpty())
        return out;
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8());
    if (!doc.isArray())
        return out;
    for (const QJsonValue &value : doc.array()) {
        if (out.size() >= kMaxEntries)
            break;
        if (!value.isObject())
            continue;
        const QJsonObject o = value.toObject();
        Entry entry{o.value(QStringLiteral("command")).toString(),
                    o.value(QStringLiteral("label")).toString(),
                    o.value(QStringLiteral("cwd")).toString()};
        if (!entry.command.trimmed().isEmpty())
            out.append(entry);
    }
    return out;
}

QString pickCwd(const QString &first,
                const QString &second,
                const QString &fallback,
                const std::function<bool(const QString &)> &test)
{
    for (const QString &candidate : {first, second}) {
        if (!candidate.trimmed().isEmpty() && test && test(candidate))
            return candidate;
    }
    return fallback;
}

} // namespace termsession
