#include "ai/websearch/searchproviders.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace websearch {

namespace {

const char kCatalogResource[] = ":/catalog/tools.json";
const char kUrlPlaceholder[] = "{url}";

QJsonObject builtIn(const char *key,
                    const char *name,
                    const char *method,
                    const char *endpoint,
                    const char *authHeader,
                    const char *authScheme,
                    const char *authQuery)
{
    QJsonObject o{{QStringLiteral("key"), QLatin1String(key)},
                  {QStringLiteral("name"), QLatin1String(name)},
                  {QStringLiteral("method"), QLatin1String(method)},
                  {QStringLiteral("endpoint"), QLatin1String(endpoint)},
                  {QStringLiteral("parser"), QLatin1String(key)}};
    if (*authHeader)
        o.insert(QStringLiteral("authHeader"), QLatin1String(authHeader));
    if (*authScheme)
        o.insert(QStringLiteral("authScheme"), QLatin1String(authScheme));
    if (*authQuery)
        o.insert(QStringLiteral("authQuery"), QLatin1String(authQuery));
    return o;
}

QJsonArray builtInProviders()
{
    return {
        builtIn("brave",
                "Brave Search",
                "GET",
                "https://api.search.brave.com/res/v1/web/search",
                "X-Subscription-Token",
                "",
                ""),
        builtIn("tavily",
                "Tavily",
                "POST",
                "https://api.tavily.com/search",
                "Authorization",
                "Bearer",
                ""),
        builtIn("exa", "Exa", "POST", "https://api.exa.ai/search", "x-api-key", "", ""),
        builtIn("jina", "Jina Search", "POST", "https://s.jina.ai/", "Authorization", "Bearer", ""),
        builtIn("google_cse",
                "Google Programmable Search",
                "GET",
                "https://www.googleapis.com/customsearch/v1",
                "",
                "",
                "key"),
        builtIn("searxng", "SearXNG", "GET", "{url}/search", "", "", ""),
    };
}

// A provider's key goes only to an https service, or to the instance the user named.
bool endpointAllowed(const QString &endpoint)
{
    if (endpoint.contains(QLatin1String(kUrlPlaceholder)))
        return endpoint.startsWith(QLatin1String(kUrlPlaceholder));
    const QUrl url(endpoint, QUrl::StrictMode);
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

QString text(const QJsonObject &o, const char *key)
{
    return o.value(QLatin1String(key)).toString();
}

qsizetype indexOfKey(const QList<Provider> &table, const QString &key)
{
    for (qsizetype i = 0; i < table.size(); ++i) {
        if (table.at(i).key == key)
            return i;
    }
    return -1;
}

} // namespace

const QStringList &parserNames()
{
    static const QStringList names = {QStringLiteral("brave"),
                                      QStringLiteral("tavily"),
                                      QStringLiteral("exa"),
                                      QStringLiteral("jina"),
                                      QStringLiteral("google_cse"),
                                      QStringLiteral("searxng")};
    return names;
}

QList<Provider> providers(const QString &downloadedCatalog, const QString &language)
{
    QList<Provider> table = providersFromJson(builtInProviders(), language);
    QFile embedded{QString::fromLatin1(kCatalogResource)};
    if (embedded.open(QIODevice::ReadOnly))
        table = mergeProviders(
            table, providersFromCatalog(QString::fromUtf8(embedded.readAll()), language));
    if (!downloadedCatalog.isEmpty())
        table = mergeTexts(table, providersFromCatalog(downloadedCatalog, language));
    return table;
}

std::optional<Provider> findProvider(const QList<Provider> &table, const QString &key)
{
    const qsizetype i = indexOfKey(table, key);
    if (i < 0)
        return std::nullopt;
    return table.at(i);
}

Config fromEnvironment(const QList<Provider> &table, QString *error)
{
    const QString url = qEnvironmentVariable("KOVRA_SEARCH_URL").trimmed();
    const QString key = qEnvironmentVariable("KOVRA_SEARCH_KEY").trimmed();
    QString name = qEnvironmentVariable("KOVRA_SEARCH_PROVIDER").trimmed().toLower();
    if (name.isEmpty())
        name = (!url.isEmpty() && key.isEmpty()) ? QStringLiteral("searxng")
                                                 : QStringLiteral("brave");
    Config config;
    const std::optional<Provider> provider = findProvider(table, name);
    if (!provider) {
        if (error)
            *error = QStringLiteral("Unknown search provider \"%1\" in KOVRA_SEARCH_PROVIDER.")
                         .arg(name);
        return config;
    }
    if (error) {
        error->clear();
        if (url.isEmpty() && key.isEmpty())
            *error = QStringLiteral(
                "Web search is not configured here. Outside the Orvelle window it uses the "
                "environment: KOVRA_SEARCH_URL (your SearXNG instance) or KOVRA_SEARCH_KEY with "
                "KOVRA_SEARCH_PROVIDER (brave, tavily, exa, jina, google_cse; KOVRA_SEARCH_CX for "
                "Google).");
    }
    config.provider = *provider;
    config.key = key;
    config.url = url;
    config.cx = qEnvironmentVariable("KOVRA_SEARCH_CX").trimmed();
    return config;
}

QList<Provider> providersFromCatalog(const QString &catalogJson, const QString &language)
{
    const QJsonDocument doc = QJsonDocument::fromJson(catalogJson.toUtf8());
    if (!doc.isObject())
        return {};
    return providersFromJson(doc.object().value(QStringLiteral("searchProviders")).toArray(),
                             language);
}

QList<Provider> providersFromJson(const QJsonArray &array, const QString &language)
{
    QList<Provider> out;
    for (const QJsonValue &value : array) {
        const QJsonObject o = value.toObject();
        Provider p;
        p.key = text(o, "key").trimmed();
        p.name = text(o, "name");
        p.endpoint = text(o, "endpoint").trimmed();
        p.authHeader = text(o, "authHeader").trimmed();
        p.authScheme = text(o, "authScheme").trimmed();
        p.authQuery = text(o, "authQuery").trimmed();
        p.docsUrl = text(o, "docsUrl");
        p.freeTier = localizedText(o.value(QStringLiteral("freeTier")), language);
        p.parser = text(o, "parser").trimmed();
        const QString method
            = o.value(QStringLiteral("method")).toString(QStringLiteral("GET")).toUpper();
        p.method = method == QLatin1String("POST") ? method : QStringLiteral("GET");
        if (p.key.isEmpty() || p.endpoint.isEmpty() || !parserNames().contains(p.parser)
            || !endpointAllowed(p.endpoint))
            continue;
        if (p.name.isEmpty())
            p.name = p.key;
        out << p;
    }
    return out;
}

QList<Provider> mergeProviders(const QList<Provider> &table, const QList<Provider> &further)
{
    QList<Provider> out = table;
    for (const Provider &p : further) {
        const qsizetype i = indexOfKey(out, p.key);
        if (i >= 0)
            out[i] = p;
        else
            out << p;
    }
    return out;
}

QList<Provider> mergeTexts(const QList<Provider> &table, const QList<Provider> &further)
{
    QList<Provider> out = table;
    for (const Provider &p : further) {
        const qsizetype i = indexOfKey(out, p.key);
        if (i < 0)
            continue;
        out[i].name = p.name;
        out[i].docsUrl = p.docsUrl;
        out[i].freeTier = p.freeTier;
    }
    return out;
}

QString localizedText(const QJsonValue &value, const QString &language)
{
    if (value.isString())
        return value.toString();
    const QJsonObject o = value.toObject();
    if (o.isEmpty())
        return QString();
    if (o.contains(language))
        return o.value(language).toString();
    const QString base = language.section(u'_', 0, 0);
    for (auto it = o.constBegin(); it != o.constEnd(); ++it) {
        if (it.key().section(u'_', 0, 0) == base)
            return it.value().toString();
    }
    if (o.contains(QStringLiteral("en")))
        return o.value(QStringLiteral("en")).toString();
    return o.constBegin().value().toString();
}

} // namespace websearch
