#pragma once

#include <QJsonArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace aiprovidercatalog {
struct Provider;
}

// One configured AI provider reached over HTTP. keyEnc holds the API key only in sealed form.
struct ApiProvider
{
    QString id;
    QString name;
    QString provider;
    QString baseUrl;
    QString model;
    QString keyEnc;
    bool allowMcp = false;
    bool local = false;
    bool disabled = false;
    QString localModel;
    QStringList models;
    QString reasoning;

    bool operator==(const ApiProvider &) const = default;

    // The catalogue entry of this provider: by its kind ("provider") ignoring case, else by the
    // host and port of its base address; null when none matches.
    const aiprovidercatalog::Provider *
    preset(const QList<aiprovidercatalog::Provider> &catalogue) const;
};

namespace aiprovider {

QList<ApiProvider> listFromJson(const QJsonArray &array);
QJsonArray listToJson(const QList<ApiProvider> &list);
// The trimmed model followed by the trimmed extra models, empty and repeated names dropped.
QStringList modelList(const ApiProvider &provider);
void setModelList(ApiProvider &provider, const QStringList &names);
// The reference without a leading "api:" (case-sensitive).
QString stripApiPrefix(const QString &reference);

// The first provider whose id equals `id` exactly, or null.
const ApiProvider *findByName(const QList<ApiProvider> &providers, const QString &id);
ApiProvider *findByName(QList<ApiProvider> &providers, const QString &id);
// Whether the provider runs on this computer: its local flag, a local model, or a base address
// on localhost, 127.0.0.1 or ::1.
bool isLocal(const ApiProvider &provider);
// Removes the trimmed name from a model list of at least two models; false, with nothing
// changed, otherwise. A provider is never left without a model.
bool dropModel(ApiProvider &provider, const QString &name);

// A seeded model that left the catalogue: the user kept the model the program set up, and the
// provider's catalogue entry lists it no more.
struct SeedModelChange
{
    QString providerId;
    QString providerLabel;
    QString oldModel;
    QString newModel;
};
// For each enabled provider whose model is still the seeded one and that its catalogue entry
// no longer lists (fallback models, else tool models): the last listed model to move to.
QList<SeedModelChange> outdatedSeedModels(const QList<ApiProvider> &current,
                                          const QList<ApiProvider> &seeded,
                                          const QList<aiprovidercatalog::Provider> &catalogue);

} // namespace aiprovider
