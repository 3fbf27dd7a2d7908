#pragma once

#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// The web search services AI callers can use: a built-in list, the "searchProviders" of the
// embedded tools catalogue and, for their texts only, the catalogue last downloaded; and the
// choice of a provider from the environment when the search runs outside the window.
namespace websearch {

struct Provider
{
    QString key;
    QString name;
    QString endpoint; // may begin with "{url}", the address of the user's own instance
    QString method;   // "GET" or "POST"
    QString authHeader;
    QString authScheme;
    QString authQuery;
    QString docsUrl;
    QString freeTier; // in the caller's language
    QString parser;   // "brave", "tavily", "exa", "jina", "google_cse" or "searxng"

    bool needsKey() const { return !authHeader.isEmpty() || !authQuery.isEmpty(); }
    bool operator==(const Provider &) const = default;
};

// A configured provider; texts are empty when not set.
struct Config
{
    Provider provider;
    QString key; // the API key
    QString url; // the user's instance, for endpoints with "{url}"
    QString cx;  // the search engine id of "google_cse"
};

const QStringList &parserNames();

// The built-in list, overridden key by key by the embedded catalogue. The downloaded
// catalogue (its JSON text, may be empty) is unsigned, so it may only change the texts shown
// to the user (name, documentation link, free-use note) of providers already known: it never
// adds a provider nor changes where a search and its key go.
QList<Provider> providers(const QString &downloadedCatalog, const QString &language);

std::optional<Provider> findProvider(const QList<Provider> &table, const QString &key);

// Reads KOVRA_SEARCH_PROVIDER, KOVRA_SEARCH_URL, KOVRA_SEARCH_KEY and KOVRA_SEARCH_CX. A non-empty
// error means the search must not run: the configuration then is not to be used.
Config fromEnvironment(const QList<Provider> &table, QString *error = nullptr);

QList<Provider> providersFromCatalog(const QString &catalogJson, const QString &language);
// The valid entries: key, endpoint and a known parser present, and an endpoint that is an
// https address or begins with "{url}".
QList<Provider> providersFromJson(const QJsonArray &array, const QString &language);
// Entries of the same key replace the whole entry; new keys are appended.
QList<Provider> mergeProviders(const QList<Provider> &table, const QList<Provider> &further);
// Entries of the same key replace only the name, the documentation link and the free-use
// note; other keys are ignored.
QList<Provider> mergeTexts(const QList<Provider> &table, const QList<Provider> &further);

// A text, or the entry of an object from language code to text that best fits the language.
QString localizedText(const QJsonValue &value, const QString &language);

} // namespace websearch
