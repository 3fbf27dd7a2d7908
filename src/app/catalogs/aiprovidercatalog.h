#pragma once

#include "app/catalogs/catalogsignature.h"
#include "app/catalogs/toolinstallrecipe.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

// The AI providers the program knows: the "aiProviders" section of ":/catalog/tools.json",
// with the server's cached copy laid over it. Also the one rule that picks a text by language
// for every section of the catalogue documents.
namespace aiprovidercatalog {

// Whether the document says that something is supported.
enum class Support { Unset = 0, Yes = 1, No = 2 };

struct Cost
{
    // US dollars per million tokens; -1 when the document gives no price.
    double input = -1;
    double output = -1;
    double cacheRead = -1;
    double cacheWrite = -1;
};

struct Model
{
    QString id;
    qint64 contextWindow = 0;
    qint64 maxOutput = 0;
    // The "cost" member; named apart from cost() below.
    Cost price;
    Support toolCall = Support::Unset;
    Support reasoning = Support::Unset;
    QStringList modalities;
    double params = 0;

    // The price of one request in US dollars, or -1 when it cannot be given.
    double cost(int inputTokens, int outputTokens, int cacheReadTokens, int cacheWriteTokens) const;
};

struct Compat
{
    QString reasoningField;
    QString thinkingBudgetField;
    QString maxTokensField;
    bool supportsDeveloperRole = false;
};

struct NativeSearch
{
    QString type;
    QString name;
    double pricePer1000 = -1;
};

struct Provider
{
    QString key;
    QString name;
    QString baseUrl;
    QString docsUrl;
    bool local = false;
    QString checkExe;
    QStringList fallbackPaths;
    toolinstall::Recipe install;
    QString description;
    bool freeTier = false;
    QString transcribeModel;
    QString chatAudioModel;
    QString embedModel;
    Support tools = Support::Unset;
    QStringList toolModels;
    QStringList fallbackModels;
    Compat compat;
    // "ollama-chat", "anthropic-messages", or empty for the OpenAI-compatible interface.
    QString api;
    int minContextTokens = 0;
    NativeSearch nativeSearch;
    QList<Model> models;

    // The model of this id ignoring case, else the longest model id that the given id extends
    // by "-", ":" or "@"; null when none.
    const Model *findModel(const QString &modelId) const;
};

struct Catalog
{
    int schema = 0;
    QString updatedAt;
    QList<Provider> providers;
};

// The built-in catalogue with an override document (the cached server copy) laid over it.
// Without a valid `signature` of the override, it changes descriptive data only.
Catalog load(const QByteArray &overrideDocument,
             const QString &language,
             const QByteArray &signature = QByteArray());
Catalog parse(const QByteArray &document, const QString &language);
Catalog merge(const Catalog &builtIn,
              const Catalog &override,
              catalogsignature::Trust trust = catalogsignature::Trust::DataOnly);

// The text of `value` for `language`: a plain string, or the best member of an object of
// texts keyed by language code ("pt_BR", "en", ...).
QString localizedText(const QJsonValue &value, const QString &language);
// The member of `object` that the same rule chooses, whatever its type.
QJsonValue localizedValue(const QJsonObject &object, const QString &language);

// The name before a parenthesised remark: "Ollama (local)" gives "Ollama".
QString shortName(const Provider &provider);

} // namespace aiprovidercatalog
