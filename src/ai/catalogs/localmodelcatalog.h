#pragma once

#include "app/catalogs/catalogsignature.h"

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

// The models the program can download and run with the llama.cpp server, and the llama.cpp
// runtime packages it can install: the "localModels" and "localRuntimes" sections of
// ":/catalog/tools.json", with the server's cached copy laid over them.
namespace localmodelcatalog {

enum class Role { Chat = 0, Embed = 1 };

struct License
{
    QString id;
    QString name;
    QString url;
    bool requiresNotice = false;
    // Shown with the model when requiresNotice is set.
    QString notice;
};

struct Model
{
    QString id;
    Role role = Role::Chat;
    QString name;
    QString family;
    QString params;
    QString quant;
    // Owner and name on the Hugging Face file host.
    QString repo;
    // The GGUF file's name in the models folder.
    QString file;
    QString url;
    QString sha256;
    qint64 bytes = 0;
    int contextTokens = 0;
    qint64 ramBytes = 0;
    int ramContextTokens = 0;
    License license;
    QStringList languages;
    QString queryPrefix;
    QString documentPrefix;
    QString pooling;
    int dims = 0;
    QString ollamaTag;
    QString lmstudioId;
    QString description;

    // Whether a model name as another program or a path spells it names this entry.
    bool matches(const QString &name) const;
};

struct Asset
{
    QString os;
    QString arch = QStringLiteral("x64");
    QString backend;
    QString file;
    QString url;
    QString sha256;
    qint64 bytes = 0;
};

struct Runtime
{
    QString id;
    QString version;
    QString homepage;
    License license;
    QList<Asset> assets;

    const Asset *findAsset(const QString &os, const QString &backend, const QString &arch) const;
};

struct Catalog
{
    int schema = 0;
    QString updatedAt;
    QList<Model> models;
    QList<Runtime> runtimes;

    const Model *findModel(const QString &id) const;
    const Runtime *findRuntime(const QString &id) const;
    QList<Model> modelsWithRole(Role role) const;
};

// The query and document prefixes of an embedding model, with a fingerprint that changes with
// them; all empty when no model matched.
struct EmbedPrefixes
{
    QString fingerprint;
    QString queryPrefix;
    QString documentPrefix;
};

// The built-in catalogue with an override document (the cached server copy) laid over it.
// Without a valid `signature`, the override cannot change what is downloaded.
Catalog load(const QByteArray &overrideDocument,
             const QString &language,
             const QByteArray &signature = QByteArray());
Catalog parse(const QByteArray &document, const QString &language);
Catalog merge(const Catalog &builtIn,
              const Catalog &override,
              catalogsignature::Trust trust = catalogsignature::Trust::DataOnly);
License readLicense(const QJsonValue &value);

QString normalizeModelName(const QString &name);
EmbedPrefixes embedPrefixes(const Catalog &catalog, const QString &modelName);
// embedPrefixes() over one process-wide catalogue, rebuilt only when the override changes.
// Any thread.
EmbedPrefixes cachedEmbedPrefixes(const QByteArray &overrideDocument,
                                  const QString &modelName,
                                  const QByteArray &signature = QByteArray());

// Whether a memory need stays under 80 % of what is available.
bool fitsInMemory(qint64 needBytes, qint64 availableBytes);
bool isHttpsUrl(const QString &text);
bool isSha256Hex(const QString &text);
bool isSafeFileName(const QString &text);

} // namespace localmodelcatalog
