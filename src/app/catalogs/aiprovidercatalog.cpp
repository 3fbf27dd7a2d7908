#include "app/catalogs/aiprovidercatalog.h"

#include "app/catalogs/catalogjson.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <limits>

namespace aiprovidercatalog {

namespace {

Support readSupport(const QJsonValue &v)
{
    if (!v.isBool())
        return Support::Unset;
    return v.toBool() ? Support::Yes : Support::No;
}

double readPrice(const QJsonValue &v)
{
    if (!v.isDouble())
        return -1;
    const double d = v.toDouble();
    return d >= 0 ? d : -1;
}

qint64 readTokens(const QJsonValue &v)
{
    const qint64 n = catalogjson::truncatedInt64(v);
    return n >= 1 ? n : 0;
}

Model readModel(const QJsonObject &o)
{
    Model m;
    m.id = o.value(QLatin1String("id")).toString();
    m.contextWindow = readTokens(o.value(QLatin1String("contextWindow")));
    m.maxOutput = readTokens(o.value(QLatin1String("maxOutput")));
    const QJsonObject c = o.value(QLatin1String("cost")).toObject();
    m.price.input = readPrice(c.value(QLatin1String("input")));
    m.price.output = readPrice(c.value(QLatin1String("output")));
    m.price.cacheRead = readPrice(c.value(QLatin1String("cacheRead")));
    m.price.cacheWrite = readPrice(c.value(QLatin1String("cacheWrite")));
    m.toolCall = readSupport(o.value(QLatin1String("toolCall")));
    m.reasoning = readSupport(o.value(QLatin1String("reasoning")));
    m.modalities = catalogjson::stringList(o.value(QLatin1String("modalities")));
    const QJsonValue params = o.value(QLatin1String("params"));
    m.params = params.isDouble() ? std::max(0.0, params.toDouble()) : 0.0;
    return m;
}

Provider readProvider(const QJsonObject &o, const QString &language)
{
    auto text = [&o](const char *k) {
        return o.value(QLatin1String(k)).toString();
    };
    Provider p;
    p.key = text("key");
    p.baseUrl = text("baseUrl");
    if (p.key.isEmpty() || p.baseUrl.isEmpty())
        return Provider();
    p.name = text("name");
    p.docsUrl = text("docsUrl");
    p.local = o.value(QLatin1String("local")).toBool(false);
    p.checkExe = text("checkExe");
    p.fallbackPaths = catalogjson::stringList(o.value(QLatin1String("fallbackPaths")));
    p.install = toolinstall::readRecipe(o.value(QLatin1String("install")), language);
    p.description = localizedText(o.value(QLatin1String("description")), language);
    p.freeTier = o.value(QLatin1String("freeTier")).toBool(false);
    p.transcribeModel = text("transcribeModel");
    p.chatAudioModel = text("chatAudioModel");
    p.embedModel = text("embedModel");
    p.tools = readSupport(o.value(QLatin1String("tools")));
    p.toolModels = catalogjson::stringList(o.value(QLatin1String("toolModels")));
    p.fallbackModels = catalogjson::stringList(o.value(QLatin1String("fallbackModels")));
    const QJsonObject compat = o.value(QLatin1String("compat")).toObject();
    p.compat.reasoningField = compat.value(QLatin1String("reasoningField")).toString();
    p.compat.thinkingBudgetField = compat.value(QLatin1String("thinkingBudgetField")).toString();
    p.compat.maxTokensField = compat.value(QLatin1String("maxTokensField")).toString();
    p.compat.supportsDeveloperRole
        = compat.value(QLatin1String("supportsDeveloperRole")).toBool(false);
    const QString api = text("api");
    if (api == QLatin1String("ollama-chat") || api == QLatin1String("anthropic-messages"))
        p.api = api;
    p.minContextTokens
        = std::max(0, catalogjson::wholeInt32(o.value(QLatin1String("minContextTokens"))));
    const QJsonObject search = o.value(QLatin1String("nativeSearch")).toObject();
    p.nativeSearch.type = search.value(QLatin1String("type")).toString();
    p.nativeSearch.name = search.value(QLatin1String("name")).toString();
    p.nativeSearch.pricePer1000 = readPrice(search.value(QLatin1String("pricePer1000")));
    const QJsonArray models = o.value(QLatin1String("models")).toArray();
    for (const QJsonValue &v : models) {
        const Model m = readModel(v.toObject());
        if (!m.id.isEmpty())
            p.models.append(m);
    }
    return p;
}

// What an unsigned override may not change: the local program, where it is looked for and
// how it is installed.
void keepProgramOf(Provider &row, const Provider *trusted)
{
    row.checkExe = trusted ? trusted->checkExe : QString();
    row.fallbackPaths = trusted ? trusted->fallbackPaths : QStringList();
    const toolinstall::Recipe own = trusted ? trusted->install : toolinstall::Recipe();
    row.install.command = own.command;
    row.install.requiresKey = own.requiresKey;
    row.install.portableUrl = own.portableUrl;
}

} // namespace

double
Model::cost(int inputTokens, int outputTokens, int cacheReadTokens, int cacheWriteTokens) const
{
    if (price.input < 0 || price.output < 0 || (inputTokens <= 0 && outputTokens <= 0))
        return -1;
    const qint64 in = inputTokens < 1 ? 0 : inputTokens;
    const qint64 out = outputTokens < 1 ? 0 : outputTokens;
    const qint64 read = std::max<qint64>(0, std::min<qint64>(in, cacheReadTokens));
    const qint64 write = std::max<qint64>(0, std::min<qint64>(in - read, cacheWriteTokens));
    const double readPrice = price.cacheRead >= 0 ? price.cacheRead : price.input;
    const double writePrice = price.cacheWrite >= 0 ? price.cacheWrite : price.input;
    return (double(in - read - write) * price.input + double(read) * readPrice
            + double(write) * writePrice + double(out) * price.output)
           / 1000000.0;
}

const Model *Provider::findModel(const QString &modelId) const
{
    const QString id = modelId.trimmed();
    if (id.isEmpty())
        return nullptr;
    const Model *best = nullptr;
    for (const Model &m : models) {
        if (m.id.compare(id, Qt::CaseInsensitive) == 0)
            return &m;
        if (m.id.size() >= id.size() || !id.startsWith(m.id, Qt::CaseInsensitive))
            continue;
        const QChar next = id.at(m.id.size());
        if (next != QLatin1Char('-') && next != QLatin1Char(':') && next != QLatin1Char('@'))
            continue;
        if (!best || m.id.size() > best->id.size())
            best = &m;
    }
    return best;
}

QJsonValue localizedValue(const QJsonObject &o, const QString &language)
{
    if (o.contains(language))
        return o.value(language);
    const QString base = language.section(QLatin1Char('_'), 0, 0);
    if (!base.isEmpty() && o.contains(base))
        return o.value(base);
    for (auto it = o.begin(); it != o.end(); ++it) {
        if (it.key().section(QLatin1Char('_'), 0, 0) == base)
            return it.value();
    }
    if (o.contains(QLatin1String("en")))
        return o.value(QLatin1String("en"));
    if (o.isEmpty())
        return QJsonValue();
    return o.begin().value();
}

QString localizedText(const QJsonValue &value, const QString &language)
{
    if (value.isString())
        return value.toString();
    if (!value.isObject())
        return QString();
    return localizedValue(value.toObject(), language).toString();
}

Catalog parse(const QByteArray &document, const QString &language)
{
    Catalog cat;
    const QJsonDocument doc = QJsonDocument::fromJson(document);
    if (!doc.isObject())
        return cat;
    const QJsonObject root = doc.object();
    cat.schema = catalogjson::wholeInt32(root.value(QLatin1String("schema")));
    cat.updatedAt = root.value(QLatin1String("updatedAt")).toString();
    const QJsonArray rows = root.value(QLatin1String("aiProviders")).toArray();
    for (const QJsonValue &v : rows) {
        const Provider p = readProvider(v.toObject(), language);
        if (!p.key.isEmpty())
            cat.providers.append(p);
    }
    return cat;
}

Catalog merge(const Catalog &builtIn, const Catalog &override, catalogsignature::Trust trust)
{
    Catalog out = builtIn;
    if (override.providers.isEmpty())
        return out;
    out.schema = override.schema;
    out.updatedAt = override.updatedAt;
    for (Provider p : override.providers) {
        auto it = std::find_if(out.providers.begin(), out.providers.end(), [&p](const Provider &q) {
            return q.key == p.key;
        });
        const bool found = it != out.providers.end();
        if (trust != catalogsignature::Trust::Full)
            keepProgramOf(p, found ? &*it : nullptr);
        if (!found) {
            out.providers.append(p);
            continue;
        }
        QList<Model> models = it->models;
        for (const Model &m : std::as_const(p.models)) {
            auto mit = std::find_if(
                models.begin(), models.end(), [&m](const Model &own) { return own.id == m.id; });
            if (mit != models.end())
                *mit = m;
            else
                models.append(m);
        }
        *it = p;
        it->models = models;
    }
    return out;
}

Catalog
load(const QByteArray &overrideDocument, const QString &language, const QByteArray &signature)
{
    const Catalog builtIn
        = parse(catalogjson::readResource(QStringLiteral(":/catalog/tools.json")), language);
    if (overrideDocument.isEmpty())
        return builtIn;
    const Catalog override = parse(overrideDocument, language);
    if (override.providers.isEmpty())
        return builtIn;
    return merge(builtIn, override, catalogsignature::trustOf(overrideDocument, signature));
}

QString shortName(const Provider &provider)
{
    const qsizetype cut = provider.name.indexOf(QLatin1String(" ("));
    const QString head = cut < 0 ? provider.name : provider.name.left(cut).trimmed();
    return head.isEmpty() ? provider.name : head;
}

} // namespace aiprovidercatalog
