#include "app/catalogs/templatecatalog.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace templatecatalog {

namespace {

bool badNameChar(QChar c)
{
    return c.unicode() < 0x20 || QStringLiteral("\\/:*?\"<>|").contains(c);
}

} // namespace

QString fileForLocale(const QString &language)
{
    if (language.isEmpty())
        return QString();
    for (QChar c : language) {
        const char16_t u = c.unicode();
        const bool ok = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_';
        if (!ok)
            return QString();
    }
    return language + QStringLiteral(".json");
}

QList<Entry> parse(const QByteArray &body)
{
    QList<Entry> out;
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (!doc.isObject())
        return out;
    for (const QJsonValue &v : doc.object().value(QLatin1String("templates")).toArray()) {
        if (!v.isObject())
            continue;
        const QJsonObject o = v.toObject();
        Entry e;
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
