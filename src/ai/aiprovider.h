#pragma once

#include <QJsonArray>
#include <QList>
#include <QString>
#include <QStringList>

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

} // namespace aiprovider
