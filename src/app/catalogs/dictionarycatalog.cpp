#include "app/catalogs/dictionarycatalog.h"

#include "app/catalogs/keyedcatalog.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace dictionarycatalog {

const Dictionary *Catalog::find(const QString &code) const
{
    return keyedcatalog::find<Dictionary>(dictionaries, &Dictionary::code, code);
}

bool isValidCode(const QString &code)
{
    // Anchored whole: "$" alone would also accept a trailing line feed.
    static const QRegularExpression codeRe(QRegularExpression::anchoredPattern(
        QStringLiteral("[A-Za-z]{2,8}([_-][A-Za-z0-9]{1,8}){0,3}")));
    return codeRe.match(code).hasMatch();
}

Catalog parse(const QByteArray &document)
{
    Catalog cat;
    const QJsonDocument doc = QJsonDocument::fromJson(document);
    if (!doc.isObject())
        return cat;
    const QJsonObject root = doc.object();
    cat.schema = catalogjson::wholeInt32(root.value(QLatin1String("schema")));
    cat.updatedAt = root.value(QLatin1String("updatedAt")).toString();
    const QJsonArray rows = root.value(QLatin1String("dictionaries")).toArray();
    for (const QJsonValue &v : rows) {
        const QJsonObject o = v.toObject();
        Dictionary d;
        d.code = o.value(QLatin1String("code")).toString();
        if (!isValidCode(d.code))
            continue;
        d.name = o.value(QLatin1String("name")).toString();
        d.url = o.value(QLatin1String("url")).toString();
        d.credit = o.value(QLatin1String("credit")).toString();
        d.sizeBytes = catalogjson::truncatedInt64(o.value(QLatin1String("sizeBytes")));
        d.bundled = o.value(QLatin1String("bundled")).toBool(false);
        cat.dictionaries.append(d);
    }
    return cat;
}

Catalog merge(const Catalog &builtIn, const Catalog &override)
{
    return keyedcatalog::merge(builtIn, override, &Catalog::dictionaries, &Dictionary::code);
}

Catalog load(const QByteArray &overrideDocument)
{
    return keyedcatalog::load<Catalog>(QStringLiteral(":/catalog/dictionaries.json"),
                                       overrideDocument,
                                       parse,
                                       merge,
                                       &Catalog::dictionaries);
}

} // namespace dictionarycatalog
