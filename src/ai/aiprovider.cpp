#include "ai/aiprovider.h"

#include "app/catalogs/aiprovidercatalog.h"

#include <QJsonObject>
#include <QUrl>

namespace aiprovider {

namespace {

QStringList normalised(const QStringList &names)
{
    QStringList out;
    for (const QString &n : names) {
        const QString t = n.trimmed();
        if (!t.isEmpty() && !out.contains(t, Qt::CaseSensitive))
            out.append(t);
    }
    return out;
}

} // namespace

QStringList modelList(const ApiProvider &p)
{
    return normalised(QStringList{p.model} + p.models);
}

void setModelList(ApiProvider &p, const QStringList &names)
{
    const QStringList list = normalised(names);
    p.model = list.isEmpty() ? QString() : list.first();
    p.models = list.size() >= 2 ? list : QStringList();
}

QList<ApiProvider> listFromJson(const QJsonArray &array)
{
    QList<ApiProvider> out;
    for (const QJsonValue &v : array) {
        if (!v.isObject())
            continue;
        const QJsonObject o = v.toObject();
        auto text = [&o](const char *k) {
            return o.value(QLatin1String(k)).toString();
        };
        ApiProvider p;
        p.id = text("id");
        p.name = text("name");
        p.provider = text("provider");
        p.baseUrl = text("baseUrl");
        p.model = text("model");
        p.keyEnc = text("keyEnc");
        p.localModel = text("localModel");
        p.reasoning = text("reasoning");
        p.allowMcp = o.value(QLatin1String("allowMcp")).toBool(false);
        p.local = o.value(QLatin1String("local")).toBool(false);
        p.disabled = o.value(QLatin1String("disabled")).toBool(false);
        static const QStringList kReasoning = {QString(),
                                               QStringLiteral("off"),
                                               QStringLiteral("low"),
                                               QStringLiteral("medium"),
                                               QStringLiteral("high")};
        if (!kReasoning.contains(p.reasoning))
            p.reasoning.clear();
        const QJsonArray models = o.value(QLatin1String("models")).toArray();
        if (!models.isEmpty()) {
            QStringList names{p.model};
            for (const QJsonValue &m : models)
                names.append(m.toString());
            setModelList(p, names);
        }
        if (p.baseUrl.trimmed().isEmpty() && p.localModel.trimmed().isEmpty())
            continue;
        if (p.id.isEmpty())
            p.id = !p.name.isEmpty() ? p.name : (!p.baseUrl.isEmpty() ? p.baseUrl : p.localModel);
        out.append(p);
    }
    return out;
}

QJsonArray listToJson(const QList<ApiProvider> &list)
{
    QJsonArray out;
    for (const ApiProvider &p : list) {
        QJsonObject o;
        o.insert(QLatin1String("id"), p.id);
        o.insert(QLatin1String("name"), p.name);
        o.insert(QLatin1String("provider"), p.provider);
        o.insert(QLatin1String("baseUrl"), p.baseUrl);
        o.insert(QLatin1String("model"), p.model);
        o.insert(QLatin1String("keyEnc"), p.keyEnc);
        o.insert(QLatin1String("allowMcp"), p.allowMcp);
        o.insert(QLatin1String("local"), p.local);
        o.insert(QLatin1String("disabled"), p.disabled);
        if (!p.localModel.isEmpty())
            o.insert(QLatin1String("localModel"), p.localModel);
        if (!p.reasoning.isEmpty())
            o.insert(QLatin1String("reasoning"), p.reasoning);
        const QStringList models = modelList(p);
        if (models.size() > 1) {
            o.insert(QLatin1String("model"), models.first());
            o.insert(QLatin1String("models"), QJsonArray::fromStringList(models));
        }
        out.append(o);
    }
    return out;
}

QString stripApiPrefix(const QString &reference)
{
    return reference.startsWith(QLatin1String("api:")) ? reference.mid(4) : reference;
}

const ApiProvider *findByName(const QList<ApiProvider> &providers, const QString &id)
{
    for (const ApiProvider &p : providers) {
        if (p.id == id)
            return &p;
    }
    return nullptr;
}

ApiProvider *findByName(QList<ApiProvider> &providers, const QString &id)
{
    for (ApiProvider &p : providers) {
        if (p.id == id)
            return &p;
    }
    return nullptr;
}

bool isLocal(const ApiProvider &provider)
{
    if (provider.local || !provider.localModel.trimmed().isEmpty())
        return true;
    const QString host = QUrl(provider.baseUrl).host(QUrl::FullyDecoded).toLower();
    return host == QLatin1String("localhost") || host == QLatin1String("127.0.0.1")
           || host == QLatin1String("::1");
}

bool dropModel(ApiProvider &provider, const QString &name)
{
    QStringList list = modelList(provider);
    const QString wanted = name.trimmed();
    if (list.size() < 2 || !list.contains(wanted))
        return false;
    list.removeAll(wanted);
    setModelList(provider, list);
    return true;
}

QList<SeedModelChange> outdatedSeedModels(const QList<ApiProvider> &current,
                                          const QList<ApiProvider> &seeded,
                                          const QList<aiprovidercatalog::Provider> &catalogue)
{
    QList<SeedModelChange> out;
    for (const ApiProvider &p : current) {
        if (p.disabled)
            continue;
        const QString oldModel = p.model.trimmed();
        if (oldModel.isEmpty())
            continue;
        const ApiProvider *seed = findByName(seeded, p.id);
        if (!seed || seed->model.trimmed() != oldModel)
            continue;
        const aiprovidercatalog::Provider *preset = p.preset(catalogue);
        if (!preset)
            continue;
        const QStringList &list
            = !preset->fallbackModels.isEmpty() ? preset->fallbackModels : preset->toolModels;
        if (list.isEmpty() || list.contains(oldModel))
            continue;
        const QString newModel = list.last().trimmed();
        if (newModel.isEmpty() || newModel == oldModel)
            continue;
        out << SeedModelChange{p.id, p.name.isEmpty() ? p.id : p.name, oldModel, newModel};
    }
    return out;
}

} // namespace aiprovider

namespace {

// An address without a port uses the scheme's: 80 for http, 443 otherwise.
int portOf(const QUrl &url)
{
    if (url.port() >= 0)
        return url.port();
    return url.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0 ? 80 : 443;
}

} // namespace

const aiprovidercatalog::Provider *
ApiProvider::preset(const QList<aiprovidercatalog::Provider> &catalogue) const
{
    const QString kind = provider.trimmed().toLower();
    if (!kind.isEmpty()) {
        for (const aiprovidercatalog::Provider &entry : catalogue) {
            if (entry.key.compare(kind, Qt::CaseInsensitive) == 0)
                return &entry;
        }
    }
    const QUrl own(baseUrl);
    const QString host = own.host().toLower();
    if (host.isEmpty())
        return nullptr;
    for (const aiprovidercatalog::Provider &entry : catalogue) {
        const QUrl theirs(entry.baseUrl);
        if (theirs.host().toLower() == host && portOf(theirs) == portOf(own))
            return &entry;
    }
    return nullptr;
}
