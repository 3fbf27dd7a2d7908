#include "app/catalogs/dictcatalog.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace dictcatalog {

std::optional<Entry> Manifest::find(const QString &code) const
{
    for (const Entry &e : dictionaries) {
        if (e.code == code)
            return e;
    }
    return std::nullopt;
}

bool isValidCode(const QString &code)
{
    // Anchored whole: "$" alone would also accept a trailing line feed.
    static const QRegularExpression codeRe(QRegularExpression::anchoredPattern(
        QStringLiteral("[A-Za-z]{2,8}([_-][A-Za-z0-9]{1,8}){0,3}")));
    return codeRe.match(code).hasMatch();
}

Manifest parse(const QByteArray &body)
{
    Manifest m;
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (!doc.isObject())
        return m;
    const QJsonObject root = doc.object();
    m.schema = root.value(QLatin1String("schema")).toInt(0);
    m.updatedAt = root.value(QLatin1String("updatedAt")).toString();
    for (const QJsonValue &v : root.value(QLatin1String("dictionaries")).toArray()) {
        const QJsonObject o = v.toObject();
        Entry e;
        e.code = o.value(QLatin1String("code")).toString();
        if (!isValidCode(e.code))
            continue;
        e.name = o.value(QLatin1String("name")).toString();
        e.url = o.value(QLatin1String("url")).toString();
        e.credit = o.value(QLatin1String("credit")).toString();
        e.sizeBytes = static_cast<qint64>(o.value(QLatin1String("sizeBytes")).toDouble(0));
        e.bundled = o.value(QLatin1String("bundled")).toBool(false);
        m.dictionaries.append(e);
    }
    return m;
}

Manifest manifest(const QByteArray &remoteBody)
{
    QByteArray builtIn;
    QFile f(QStringLiteral(":/catalog/dictionaries.json"));
    if (f.open(QIODevice::ReadOnly))
        builtIn = f.readAll();
    Manifest m = parse(builtIn);
    const Manifest remote = parse(remoteBody);
    if (remote.dictionaries.isEmpty())
        return m;
    m.schema = remote.schema;
    m.updatedAt = remote.updatedAt;
    for (const Entry &e : remote.dictionaries) {
        auto it = std::find_if(m.dictionaries.begin(),
                               m.dictionaries.end(),
                               [&e](const Entry &own) { return own.code == e.code; });
        if (it != m.dictionaries.end())
            *it = e;
        else
            m.dictionaries.append(e);
    }
    return m;
}

} // namespace dictcatalog
