#pragma once

#include "ai/httpclient.h"
#include "ai/websearch/searchproviders.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// One web search for an AI caller: the query cleaned, the provider's request built and sent,
// its JSON answer read into a short list of hits, and the hits turned into the text the model
// reads. Failures become one English sentence, with the API key masked.
namespace websearch {

inline constexpr int maxQueryChars = 200;
inline constexpr int defaultCount = 5;
inline constexpr int maxHits = 10;
inline constexpr int maxSnippetChars = 400;
inline constexpr int timeoutMs = 20000;

struct Request
{
    QString method;
    QString url; // fully encoded
    QStringList headers;
    QString body; // empty for GET
    QString host;
    QString error; // not empty when no request can be made
};

struct Hit
{
    QString title;
    QString url;
    QString snippet;
    QString date;
};

struct Result
{
    bool ok = false;
    QString query;
    bool queryCut = false;
    QList<Hit> hits;
    QString error;
    QString host;
};

// Sends one request and blocks until the exchange ends. The default goes through HttpClient.
using Sender = std::function<HttpResponse(const Request &request)>;

QString cleanQuery(const QString &query, bool *cut = nullptr);
// `settings` carries "url" (the user's instance) and "cx" (Google's engine id).
Request buildRequest(const Provider &provider,
                     const QString &query,
                     int count,
                     const QString &key,
                     const QJsonObject &settings);
// Blocks for up to the time limit: call it away from the GUI thread.
Result search(const Config &config, const QString &query, int count, const Sender &send = {});
QString formatResults(const Result &result, const QString &providerName);
QString maskKey(const Config &config, const QString &text);
QList<Hit> parseHits(const QString &parser, const QByteArray &body, QString *reason = nullptr);
QString errorMessage(const QJsonObject &answer);
QString plainText(const QString &html);

} // namespace websearch
