#include "academic/docprofile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace docprofile {

namespace {

bool isSafeFileName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')) || name.contains(QLatin1String("..")))
        return false;
    for (QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || QStringLiteral("\\/:*?\"<>|").contains(c))
            return false;
    }
    return true;
}

} // namespace

QList<CatalogEntry> parseCatalog(const QByteArray &body)
{
    QList<CatalogEntry> out;
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (!doc.isObject())
        return out;
    for (const QJsonValue &v : doc.object().value(QLatin1String("profiles")).toArray()) {
        const QJsonObject o = v.toObject();
        CatalogEntry e;
        e.file = o.value(QLatin1String("file")).toString().trimmed();
        e.name = o.value(QLatin1String("name")).toString().trimmed();
        e.description = o.value(QLatin1String("description")).toString().trimmed();
        const QJsonValue profile = o.value(QLatin1String("profile"));
        // The full profile reader comes with the norm dialogs; until then an object passes.
        if (!isSafeFileName(e.file) || !profile.isObject())
            continue;
        e.profile = QJsonDocument(profile.toObject()).toJson(QJsonDocument::Compact);
        if (e.name.isEmpty())
            e.name = e.file;
        out.append(e);
    }
    return out;
}

} // namespace docprofile
