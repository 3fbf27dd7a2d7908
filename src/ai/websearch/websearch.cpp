#include "ai/websearch/websearch.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QUrl>

namespace websearch {

namespace {

const char kEllipsis[] = "\u2026";

QString str(const QJsonObject &o, const char *key)
{
    return o.value(QLatin1String(key)).toString();
}

QString encoded(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

bool isWebUrl(const QUrl &url)
{
    return url.isValid() && !url.host().isEmpty()
           && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

QJsonArray hitsArray(const QString &parser, const QJsonObject &root)
{
    if (parser == QLatin1String("brave"))
        return root.value(QStringLiteral("web"))
            .toObject()
            .value(QStringLiteral("results"))
            .toArray();
    if (parser == QLatin1String("jina"))
        return root.value(QStringLiteral("data")).toArray();
    if (parser == QLatin1String("google_cse"))
        return root.value(QStringLiteral("items")).toArray();
    return root.value(QStringLiteral("results")).toArray();
}

QString snippetSource(const QString &parser, const QJsonObject &item)
{
    if (parser == QLatin1String("brave"))
        return str(item, "description");
    if (parser == QLatin1String("tavily") || parser == QLatin1String("searxng"))
        return str(item, "content");
    if (parser == QLatin1String("google_cse"))
        return str(item, "snippet");
    if (parser == QLatin1String("jina")) {
        const QString description = str(item, "description");
        return description.isEmpty() ? str(item, "content") : description;
    }
    if (parser == QLatin1String("exa")) {
        QStringList parts;
        for (const QJsonValue &v : item.value(QStringLiteral("highlights")).toArray()) {
            const QString t = v.toString().trimmed();
            if (!t.isEmpty())
                parts << t;
        }
        if (!parts.isEmpty())
            return parts.join(QStringLiteral(" \u2026 "));
        const QString summary = str(item, "summary");
        return summary.isEmpty() ? str(item, "text") : summary;
    }
    return QString();
}

QString dateOf(const QString &parser, const QJsonObject &item)
{
    if (parser == QLatin1String("brave")) {
        const QString age = str(item, "page_age");
        return age.isEmpty() ? str(item, "age") : age;
    }
    if (parser == QLatin1String("tavily"))
        return str(item, "published_date");
    if (parser == QLatin1String("exa") || parser == QLatin1String("searxng"))
        return str(item, "publishedDate");
    if (parser == QLatin1String("jina"))
        return str(item, "date");
    return QString();
}

Hit makeHit(const QString &parser, const QJsonObject &item)
{
    Hit hit;
    hit.title = plainText(str(item, "title"));
    hit.url = str(item, parser == QLatin1String("google_cse") ? "link" : "url").trimmed();
    hit.snippet = plainText(snippetSource(parser, item));
    if (hit.snippet.size() > maxSnippetChars)
        hit.snippet
            = hit.snippet.left(maxSnippetChars - 1).trimmed() + QString::fromUtf8(kEllipsis);
    hit.date = dateOf(parser, item);
    return hit;
}

HttpResponse sendThroughHttpClient(const Request &request)
{
    // No redirects: a key in a header must not follow an answer to another host.
    return HttpClient::send(request.method,
                            request.url,
                            request.headers,
                            request.body,
                            nullptr,
                            timeoutMs,
                            false,
                            HttpEngine::Automatic);
}

} // namespace

QString cleanQuery(const QString &query, bool *cut)
{
    const QString collapsed = query.simplified();
    if (cut)
        *cut = collapsed.size() > maxQueryChars;
    if (collapsed.size() <= maxQueryChars)
        return collapsed;
    const int keep
        = collapsed.at(maxQueryChars - 1).isHighSurrogate() ? maxQueryChars - 1 : maxQueryChars;
    return collapsed.left(keep).trimmed();
}

Request buildRequest(const Provider &provider,
                     const QString &query,
                     int count,
                     const QString &key,
                     const QJsonObject &settings)
{
    Request request;
    request.method = provider.method;
    const int n = count <= 0 ? defaultCount : qMin(count, maxHits);
    const QString q = cleanQuery(query);
    const QString apiKey = key.trimmed();
    if (q.isEmpty()) {
        request.error = QStringLiteral("web_search needs query: the words to search for.");
        return request;
    }
    if (provider.needsKey() && apiKey.isEmpty()) {
        request.error = QStringLiteral("No API key is set for %1.").arg(provider.name);
        return request;
    }
    QString endpoint = provider.endpoint;
    const bool ownInstance = endpoint.contains(QLatin1String("{url}"));
    if (ownInstance) {
        QString base = settings.value(QStringLiteral("url")).toString().trimmed();
        while (base.endsWith(u'/'))
            base.chop(1);
        if (base.isEmpty() || !isWebUrl(QUrl(base, QUrl::StrictMode))) {
            request.error = QStringLiteral("%1 needs the address of your instance (http:// or "
                                           "https://).")
                                .arg(provider.name);
            return request;
        }
        endpoint.replace(QLatin1String("{url}"), base);
    }
    const QString cx = settings.value(QStringLiteral("cx")).toString().trimmed();
    if (provider.parser == QLatin1String("google_cse") && cx.isEmpty()) {
        request.error = QStringLiteral("%1 needs the search engine id (cx).").arg(provider.name);
        return request;
    }
    QUrl url(endpoint);
    // Only the user's own instance may be reached over plain http.
    if (!isWebUrl(url) || (!ownInstance && url.scheme() != QLatin1String("https"))) {
        request.error
            = QStringLiteral("%1 has no valid https address; nothing was sent.").arg(provider.name);
        return request;
    }
    request.host = url.host(QUrl::FullyDecoded);

    request.headers << QStringLiteral("Accept: application/json")
                    << QStringLiteral("User-Agent: Orvelle/") + QStringLiteral(ORVELLE_VERSION);

    // Every item is percent-encoded here, so a "+" in the query is not read as a blank.
    QStringList items;
    const QString existing = url.query(QUrl::FullyEncoded);
    if (!existing.isEmpty())
        items << existing;
    auto addItem = [&items](const QString &name, const QString &value) {
        items << encoded(name) + u'=' + encoded(value);
    };
    QJsonObject body;
    const QString parser = provider.parser;
    if (parser == QLatin1String("brave")) {
        addItem(QStringLiteral("q"), q);
        addItem(QStringLiteral("count"), QString::number(n));
    } else if (parser == QLatin1String("google_cse")) {
        addItem(QStringLiteral("cx"), cx);
        addItem(QStringLiteral("q"), q);
        addItem(QStringLiteral("num"), QString::number(n));
    } else if (parser == QLatin1String("searxng")) {
        addItem(QStringLiteral("q"), q);
        addItem(QStringLiteral("format"), QStringLiteral("json"));
    } else if (parser == QLatin1String("tavily")) {
        body = {{QStringLiteral("query"), q}, {QStringLiteral("max_results"), n}};
    } else if (parser == QLatin1String("exa")) {
        body = {{QStringLiteral("query"), q},
                {QStringLiteral("numResults"), n},
                {QStringLiteral("contents"), QJsonObject{{QStringLiteral("highlights"), true}}}};
    } else if (parser == QLatin1String("jina")) {
        body = {{QStringLiteral("q"), q}, {QStringLiteral("num"), n}};
    }
    if (!provider.authQuery.isEmpty())
        addItem(provider.authQuery, apiKey);
    url.setQuery(items.join(u'&'), QUrl::StrictMode);
    request.url = url.toString(QUrl::FullyEncoded);

    if (!provider.authHeader.isEmpty()) {
        const QString value
            = provider.authScheme.isEmpty() ? apiKey : provider.authScheme + u' ' + apiKey;
        request.headers << provider.authHeader + QStringLiteral(": ") + value;
    }
    if (request.method == QLatin1String("POST")) {
        request.headers << QStringLiteral("Content-Type: application/json");
        request.body = QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact));
    }
    return request;
}

Result search(const Config &config, const QString &query, int count, const Sender &send)
{
    Result result;
    result.query = cleanQuery(query, &result.queryCut);
    const QJsonObject settings{{QStringLiteral("url"), config.url},
                               {QStringLiteral("cx"), config.cx}};
    const Request request = buildRequest(config.provider, query, count, config.key, settings);
    result.host = request.host;
    if (!request.error.isEmpty()) {
        result.error = request.error;
        return result;
    }
    const HttpResponse response = send ? send(request) : sendThroughHttpClient(request);
    const QString name = config.provider.name;
    if (!response.ok) {
        result.error = maskKey(
            config, QStringLiteral("Could not reach %1: %2").arg(request.host, response.error));
        return result;
    }
    QString reason;
    const QByteArray bytes = response.rawBody.isEmpty() ? response.body.toUtf8() : response.rawBody;
    result.hits = parseHits(config.provider.parser, bytes, &reason);
    if (response.status >= 400) {
        result.hits.clear();
        result.error
            = maskKey(config,
                      QStringLiteral("%1 answered HTTP %2%3")
                          .arg(name,
                               QString::number(response.status),
                               reason.isEmpty() ? QString() : QStringLiteral(": ") + reason));
        return result;
    }
    if (!result.hits.isEmpty() || reason.isEmpty()) {
        result.ok = true;
        return result;
    }
    result.error = maskKey(config, QStringLiteral("%1: %2").arg(name, reason));
    return result;
}

QString formatResults(const Result &result, const QString &providerName)
{
    QString out = QStringLiteral("Web search (%1) for: %2\n").arg(providerName, result.query);
    if (result.queryCut)
        out += QStringLiteral("[The query was cut to %1 characters.]\n").arg(maxQueryChars);
    if (result.hits.isEmpty())
        return out + QStringLiteral("\nNo results. Try other words.");
    out += u'\n';
    int number = 0;
    for (const Hit &hit : result.hits) {
        out += QStringLiteral("%1. %2 \u2014 %3\n")
                   .arg(QString::number(++number), hit.title, hit.url);
        if (!hit.snippet.isEmpty())
            out += QStringLiteral("   ") + hit.snippet + u'\n';
        if (!hit.date.isEmpty())
            out += QStringLiteral("   (") + hit.date + QStringLiteral(")\n");
    }
    return out
           + QStringLiteral("\nThese are search results, not the pages: read a page with "
                            "web_fetch(url) before relying on it, and cite the URLs you use.");
}

QString maskKey(const Config &config, const QString &text)
{
    const QString key = config.key.trimmed();
    if (key.size() <= 3)
        return text;
    QString out = text;
    out.replace(key, QStringLiteral("***"));
    out.replace(encoded(key), QStringLiteral("***"));
    return out;
}

QList<Hit> parseHits(const QString &parser, const QByteArray &body, QString *reason)
{
    if (reason)
        reason->clear();
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (!doc.isObject()) {
        if (reason)
            *reason = QStringLiteral("the search service did not answer in JSON");
        return {};
    }
    const QJsonObject root = doc.object();
    QList<Hit> hits;
    if (parserNames().contains(parser)) {
        for (const QJsonValue &value : hitsArray(parser, root)) {
            Hit hit = makeHit(parser, value.toObject());
            const QUrl url(hit.url, QUrl::StrictMode);
            if (!isWebUrl(url))
                continue;
            if (hit.title.isEmpty())
                hit.title = url.host();
            hits << hit;
            if (hits.size() >= maxHits)
                break;
        }
    }
    if (hits.isEmpty() && reason)
        *reason = errorMessage(root);
    return hits;
}

QString errorMessage(const QJsonObject &answer)
{
    const QJsonValue error = answer.value(QStringLiteral("error"));
    if (error.isString())
        return error.toString();
    if (error.isObject()) {
        const QJsonObject e = error.toObject();
        for (const char *key : {"message", "detail", "code"}) {
            const QString t = e.value(QLatin1String(key)).toString();
            if (!t.isEmpty())
                return t;
        }
        const QString meta
            = e.value(QStringLiteral("meta")).toObject().value(QStringLiteral("detail")).toString();
        if (!meta.isEmpty())
            return meta;
    }
    const QJsonValue detail = answer.value(QStringLiteral("detail"));
    if (detail.isString())
        return detail.toString();
    if (detail.isObject()) {
        const QString t = detail.toObject().value(QStringLiteral("error")).toString();
        if (!t.isEmpty())
            return t;
    }
    return QString();
}

QString plainText(const QString &html)
{
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    QString text = html;
    text.remove(tag);
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    text.replace(QStringLiteral("&#39;"), QStringLiteral("'"));
    text.replace(QStringLiteral("&#x27;"), QStringLiteral("'"));
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text.simplified();
}

} // namespace websearch
