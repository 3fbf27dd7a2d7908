#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class AppNotifier;

// Turns events of application services into notices: a new version of the program, files
// that arrived in a workspace's "Inbox" folder, an AI provider that answered with another model
// than the one asked for, and a model that the program set up which left the online catalogue.
// GUI thread only.
class ServiceNotices : public QObject
{
    Q_OBJECT

public:
    explicit ServiceNotices(AppNotifier *notifier, QObject *parent = nullptr);

    void showUpdateNotice(const QString &version);

    // ---- the Inbox folders of the open workspaces
    // Inbox folder -> workspace root, kept by the watch of the Inbox folders.
    QHash<QString, QString> inboxRoots;
    // Takes the given Inbox files of a workspace root into its daily note (an empty list takes
    // every file). While it is not set, arrivals are not offered: there is nothing to offer.
    std::function<void(const QString &root, const QStringList &files)> processInbox;
    // A change of a watched folder; changes within the settling delay are absorbed.
    void onInboxChanged(const QString &folder);
    // Offers the files that stay unchanged over the settling delay.
    void scanInbox(const QString &folder);
    static constexpr int kSettleMs = 600;

    // ---- AI providers
    void onModelSwitched(const QString &providerId,
                         const QString &failedModel,
                         const QString &model,
                         const QString &reason,
                         bool persisted);
    void onListFallback(const QString &providerId,
                        const QString &failedModel,
                        const QString &model,
                        const QString &reason,
                        bool nextInList);
    // Takes a model out of a configured provider's list; false when the provider is unknown or
    // the model is its last one.
    bool removeProviderModel(const QString &providerId, const QString &model);

    // A configured provider whose seeded model left the catalogue.
    struct RetiredModel
    {
        QString providerId;
        QString label;
        QString model;
        QString replacement;
    };
    // Tells about each provider at most once per run.
    void noticeRetiredModels(const QList<RetiredModel> &entries);

private:
    QString providerLabel(const QString &providerId) const;
    void offerInbox(const QString &root, const QStringList &files);

    AppNotifier *m_notifier = nullptr;
    QSet<QString> m_pendingScans;
    QSet<QString> m_toldRetired;
};
