#include "app/catalogs/templatecatalog.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace templatecatalog {

namespace {

bool badNameChar(QChar c)
{
    return c.unicode() < 0x20 || QStringLiteral("\\/:*?\"<>|").contains(c);
}

} // namespace

QString fileNameFor(const QString &id)
{
    if (id.isEmpty())
        return QString();
    for (QChar c : id) {
        const char16_t u = c.unicode();
        const bool ok = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_';
        if (!ok)
            return QString();
    }
    return id + QStringLiteral(".json");
}

QList<Template> parse(const QByteArray &body)
{
    QList<Template> out;
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (!doc.isObject())
        return out;
    for (const QJsonValue &v : doc.object().value(QLatin1String("templates")).toArray()) {
        if (!v.isObject())
            continue;
        const QJsonObject o = v.toObject();
        Template e;
        e.name = o.value(QLatin1String("name")).toString().trimmed();
        e.description = o.value(QLatin1String("description")).toString().trimmed();
        e.group = o.value(QLatin1String("group")).toString().trimmed();
        e.body = o.value(QLatin1String("body")).toString();
        if (e.name.isEmpty() || e.body.isEmpty()
            || std::any_of(e.name.begin(), e.name.end(), badNameChar))
            continue;
        out.append(e);
    }
    return out;
}

} // namespace templatecatalog
