#include "ai/catalogs/localmodelcatalog.h"

#include "app/catalogs/aiprovidercatalog.h"
#include "app/catalogs/catalogjson.h"
#include "app/files/safefilenames.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QMutexLocker>
#include <QUrl>

#include <algorithm>

namespace localmodelcatalog {

namespace {

QString text(const QJsonObject &o, const char *key)
{
    return o.value(QLatin1String(key)).toString();
}

qint64 byteCount(const QJsonValue &v)
{
    return catalogjson::truncatedInt64(v);
}

bool readModel(const QJsonObject &o, const QString &language, Model *out)
{
    Model m;
    m.id = text(o, "id");
    const QString role = text(o, "role");
    if (role == QLatin1String("embed"))
        m.role = Role::Embed;
    else if (role == QLatin1String("chat"))
        m.role = Role::Chat;
    else
        return false;
    m.url = text(o, "url");
    m.sha256 = text(o, "sha256").toLower();
    m.bytes = byteCount(o.value(QLatin1String("bytes")));
    if (m.id.isEmpty() || !isHttpsUrl(m.url) || !isSha256Hex(m.sha256) || m.bytes <= 0)
        return false;
    const QJsonValue name = o.value(QLatin1String("name"));
    m.name = name.isString() ? name.toString() : m.id;
    m.family = text(o, "family");
    m.params = text(o, "params");
    m.quant = text(o, "quant");
    m.repo = text(o, "repo");
    m.file = text(o, "file");
    if (!isSafeFileName(m.file))
        return false;
    m.contextTokens = catalogjson::wholeInt32(o.value(QLatin1String("contextTokens")));
    m.ramBytes = byteCount(o.value(QLatin1String("ramBytes")));
    m.ramContextTokens = catalogjson::wholeInt32(o.value(QLatin1String("ramContextTokens")));
    m.license = readLicense(o.value(QLatin1String("license")));
    m.languages = catalogjson::stringList(o.value(QLatin1String("languages")));
    m.queryPrefix = text(o, "queryPrefix");
    m.documentPrefix = text(o, "documentPrefix");
    m.pooling = text(o, "pooling");
    m.dims = catalogjson::wholeInt32(o.value(QLatin1String("dims")));
    m.ollamaTag = text(o, "ollamaTag");
    m.lmstudioId = text(o, "lmstudioId");
    m.description
        = aiprovidercatalog::localizedText(o.value(QLatin1String("description")), language);
    *out = m;
    return true;
}

bool readAsset(const QJsonObject &o, Asset *out)
{
    Asset a;
    a.os = text(o, "os");
    const QJsonValue arch = o.value(QLatin1String("arch"));
    if (arch.isString())
        a.arch = arch.toString();
    a.backend = text(o, "backend");
    a.file = text(o, "file");
    a.url = text(o, "url");
    a.sha256 = text(o, "sha256").toLower();
    a.bytes = byteCount(o.value(QLatin1String("bytes")));
    if (a.os.isEmpty() || !isSafeFileName(a.backend) || !isSafeFileName(a.file)
        || !isHttpsUrl(a.url) || !isSha256Hex(a.sha256) || a.bytes <= 0)
        return false;
    *out = a;
    return true;
}

bool readRuntime(const QJsonObject &o, Runtime *out)
{
    Runtime r;
    r.id = text(o, "id");
    r.version = text(o, "version");
    if (r.id.isEmpty() || !isSafeFileName(r.version))
        return false;
    r.homepage = text(o, "homepage");
    r.license = readLicense(o.value(QLatin1String("license")));
    const QJsonArray assets = o.value(QLatin1String("assets")).toArray();
    for (const QJsonValue &v : assets) {
        Asset a;
        if (readAsset(v.toObject(), &a))
            r.assets.append(a);
    }
    if (r.assets.isEmpty())
        return false;
    *out = r;
    return true;
}

// Which file is downloaded, from where and checked against what: only a signed override may
// change these.
void keepDownload(Model &row, const Model &trusted)
{
    row.file = trusted.file;
    row.url = trusted.url;
    row.sha256 = trusted.sha256;
    row.bytes = trusted.bytes;
}

template<class Row, class Keep>
void mergeRows(QList<Row> &rows,
               const QList<Row> &override,
               catalogsignature::Trust trust,
               Keep keep)
{
    for (Row o : override) {
        auto it
            = std::find_if(rows.begin(), rows.end(), [&o](const Row &r) { return r.id == o.id; });
        const bool full = trust == catalogsignature::Trust::Full;
        if (it == rows.end()) {
            // A new row would bring a download of its own.
            if (full)
                rows.append(o);
            continue;
        }
        if (!full)
            keep(o, *it);
        *it = o;
    }
}

QString withoutGgufSuffix(QString name)
{
    if (name.endsWith(QLatin1String("-gguf"), Qt::CaseInsensitive))
        name.chop(5);
    return name;
}

} // namespace

License readLicense(const QJsonValue &value)
{
    const QJsonObject o = value.toObject();
    License l;
    l.id = text(o, "id");
    l.name = text(o, "name");
    l.url = text(o, "url");
    l.requiresNotice = o.value(QLatin1String("requiresNotice")).toBool(false);
    l.notice = text(o, "notice");
    return l;
}

bool isHttpsUrl(const QString &text)
{
    const QUrl url(text, QUrl::TolerantMode);
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

bool isSha256Hex(const QString &text)
{
    if (text.size() != 64)
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
               || (c >= QLatin1Char('a') && c <= QLatin1Char('f'));
    });
}

bool isSafeFileName(const QString &text)
{
    return !text.isEmpty() && workspacefiles::safeFileComponent(text) == text;
}

bool fitsInMemory(qint64 needBytes, qint64 availableBytes)
{
    if (needBytes <= 0 || availableBytes <= 0)
        return false;
    // Both sides scaled in 128 bits so that no product of two byte counts overflows.
    return __int128(needBytes) * 5 < __int128(availableBytes) * 4;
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
    const QJsonArray models = root.value(QLatin1String("localModels")).toArray();
    for (const QJsonValue &v : models) {
        Model m;
        if (readModel(v.toObject(), language, &m))
            cat.models.append(m);
    }
    const QJsonArray runtimes = root.value(QLatin1String("localRuntimes")).toArray();
    for (const QJsonValue &v : runtimes) {
        Runtime r;
        if (readRuntime(v.toObject(), &r))
            cat.runtimes.append(r);
    }
    return cat;
}

Catalog merge(const Catalog &builtIn, const Catalog &override, catalogsignature::Trust trust)
{
    Catalog out = builtIn;
    out.schema = override.schema;
    out.updatedAt = override.updatedAt;
    mergeRows(out.models, override.models, trust, keepDownload);
    mergeRows(out.runtimes, override.runtimes, trust, [](Runtime &row, const Runtime &trusted) {
        row.version = trusted.version;
        row.assets = trusted.assets;
    });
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
    if (override.models.isEmpty() && override.runtimes.isEmpty())
        return builtIn;
    return merge(builtIn, override, catalogsignature::trustOf(overrideDocument, signature));
}

const Model *Catalog::findModel(const QString &id) const
{
    for (const Model &m : models) {
        if (m.id == id)
            return &m;
    }
    return nullptr;
}

const Runtime *Catalog::findRuntime(const QString &id) const
{
    for (const Runtime &r : runtimes) {
        if (r.id == id)
            return &r;
    }
    return nullptr;
}

QList<Model> Catalog::modelsWithRole(Role role) const
{
    QList<Model> out;
    for (const Model &m : models) {
        if (m.role == role)
            out.append(m);
    }
    return out;
}

const Asset *
Runtime::findAsset(const QString &os, const QString &backend, const QString &arch) const
{
    for (const Asset &a : assets) {
        if (a.os == os && a.backend == backend && a.arch == arch)
            return &a;
    }
    return nullptr;
}

QString normalizeModelName(const QString &name)
{
    QString n = name.trimmed().toLower();
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (n.endsWith(QLatin1String(".gguf")))
        n.chop(5);
    return n;
}

bool Model::matches(const QString &name) const
{
    const QString n = normalizeModelName(name);
    if (n.isEmpty())
        return false;
    const QString leaf = n.section(QLatin1Char('/'), -1);
    const QStringList candidates{id, file, lmstudioId, repo, withoutGgufSuffix(repo)};
    for (const QString &c : candidates) {
        const QString candidate = normalizeModelName(c);
        if (candidate.isEmpty())
            continue;
        if (candidate == n || (!candidate.contains(QLatin1Char('/')) && candidate == leaf))
            return true;
    }
    if (ollamaTag.isEmpty())
        return false;
    const QString tag = ollamaTag.section(QLatin1Char(':'), 0, 0).toLower();
    return !tag.isEmpty() && tag == n.section(QLatin1Char(':'), 0, 0);
}

EmbedPrefixes embedPrefixes(const Catalog &catalog, const QString &modelName)
{
    for (const Model &m : catalog.models) {
        if (m.role != Role::Embed || (m.queryPrefix.isEmpty() && m.documentPrefix.isEmpty()))
            continue;
        if (!m.matches(modelName))
            continue;
        const QByteArray digest = QCryptographicHash::hash(
            (m.queryPrefix + QLatin1Char('\n') + m.documentPrefix).toUtf8(),
            QCryptographicHash::Sha1);
        EmbedPrefixes out;
        out.fingerprint = m.id + QLatin1Char(':') + QString::fromLatin1(digest.toHex().left(8));
        out.queryPrefix = m.queryPrefix;
        out.documentPrefix = m.documentPrefix;
        return out;
    }
    return EmbedPrefixes();
}

EmbedPrefixes cachedEmbedPrefixes(const QByteArray &overrideDocument,
                                  const QString &modelName,
                                  const QByteArray &signature)
{
    static QMutex mutex;
    static Catalog cached;
    static QByteArray cachedDigest;
    static bool filled = false;
    QMutexLocker lock(&mutex);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(overrideDocument);
    hash.addData(QByteArrayView("\n"));
    hash.addData(signature);
    const QByteArray digest = hash.result();
    if (!filled || digest != cachedDigest) {
        cached = load(overrideDocument, QStringLiteral("en"), signature);
        cachedDigest = digest;
        filled = true;
    }
    return embedPrefixes(cached, modelName);
}

} // namespace localmodelcatalog
