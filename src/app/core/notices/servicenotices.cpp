#include "app/core/notices/servicenotices.h"

#include "ai/aiprovider.h"
#include "ai/providerfailures.h"
#include "app/config/appconfig.h"
#include "app/core/notices/appactions.h"
#include "app/core/notices/appnotifier.h"
#include "app/files/inbox.h"

#include <QFileInfo>
#include <QMap>
#include <QPointer>
#include <QTimer>

namespace {

const QString kSettingsAiLink = QStringLiteral("orvelle://settings/ai");

} // namespace

ServiceNotices::ServiceNotices(AppNotifier *notifier, QObject *parent)
    : QObject(parent)
    , m_notifier(notifier)
{}

void ServiceNotices::showUpdateNotice(const QString &version)
{
    AppNotification n;
    n.title = tr("Atualização disponível");
    n.body = tr("Orvelle %1 disponível para baixar.").arg(version);
    n.source = QStringLiteral("update");
    m_notifier->post(n);
}

void ServiceNotices::onInboxChanged(const QString &folder)
{
    if (!inboxRoots.contains(folder) || m_pendingScans.contains(folder))
        return;
    m_pendingScans.insert(folder);
    QTimer::singleShot(kSettleMs, this, [this, folder] {
        m_pendingScans.remove(folder);
        scanInbox(folder);
    });
}

void ServiceNotices::scanInbox(const QString &folder)
{
    const QString root = inboxRoots.value(folder);
    if (root.isEmpty() || !processInbox)
        return;
    const QStringList files = inbox::pendingFiles(folder);
    if (files.isEmpty())
        return;
    QMap<QString, qint64> sizes;
    for (const QString &file : files)
        sizes.insert(file, QFileInfo(file).size());
    // A file still being copied or downloaded changes size between the two looks.
    QTimer::singleShot(kSettleMs, this, [this, root, sizes] {
        QStringList stable;
        for (auto it = sizes.constBegin(); it != sizes.constEnd(); ++it) {
            const QFileInfo info(it.key());
            if (info.isFile() && info.size() == it.value())
                stable << it.key();
        }
        stable.sort(Qt::CaseSensitive);
        if (!stable.isEmpty())
            offerInbox(root, stable);
    });
}

void ServiceNotices::offerInbox(const QString &root, const QStringList &files)
{
    if (!processInbox)
        return;
    if (AppConfig::instance().inboxAutoProcess) {
        processInbox(root, files);
        return;
    }
    AppNotification n;
    n.title = tr("Inbox");
    n.body = tr("%n item(ns) no Inbox — processar?", nullptr, int(files.size()));
    n.source = QStringLiteral("inbox");
    n.action = AppActions::make(QStringLiteral("inbox"), {{QStringLiteral("root"), root}});
    n.actionLabel = tr("Processar");
    if (m_notifier->post(n))
        m_notifier->pendingInboxRoots.insert(root);
}

QString ServiceNotices::providerLabel(const QString &providerId) const
{
    const ApiProvider *p = aiprovider::findByName(AppConfig::instance().apiProviders, providerId);
    if (p && !p->name.trimmed().isEmpty())
        return p->name;
    return providerId;
}

void ServiceNotices::onModelSwitched(const QString &providerId,
                                     const QString &failedModel,
                                     const QString &model,
                                     const QString &reason,
                                     bool persisted)
{
    Q_UNUSED(failedModel);
    const QString label = providerLabel(providerId);
    AppNotification n;
    n.title = tr("Provedor de IA — %1").arg(label);
    n.body = aiprovider::substituteNotice(label, model, reason, persisted);
    n.level = 1;
    n.source = QStringLiteral("ai");
    if (persisted) {
        n.action = kSettingsAiLink;
        n.actionLabel = tr("Abrir as Configurações de IA");
    }
    m_notifier->post(n);
}

void ServiceNotices::onListFallback(const QString &providerId,
                                    const QString &failedModel,
                                    const QString &model,
                                    const QString &reason,
                                    bool nextInList)
{
    AppNotification n;
    n.title = tr("Provedor de IA — %1").arg(providerLabel(providerId));
    n.body = aiprovider::fallbackNotice(failedModel, reason, model, nextInList);
    n.level = 1;
    n.source = QStringLiteral("ai");
    const ApiProvider *p = aiprovider::findByName(AppConfig::instance().apiProviders, providerId);
    const bool removable = p && aiprovider::modelList(*p).contains(failedModel);
    if (removable) {
        n.action = AppActions::make(
            QStringLiteral("list-remove"),
            {{QStringLiteral("provider"), providerId}, {QStringLiteral("model"), failedModel}});
        n.actionLabel = tr("Tirar %1 da lista").arg(failedModel);
        n.balloonText = n.body + QLatin1Char(' ')
                        + tr("Clique aqui para tirar %1 da lista.").arg(failedModel);
    }
    if (m_notifier->post(n) && removable)
        m_notifier->pendingModelRemoval = {providerId, failedModel};
}

bool ServiceNotices::removeProviderModel(const QString &providerId, const QString &model)
{
    if (providerId.isEmpty() || model.isEmpty())
        return false;
    QList<ApiProvider> providers = AppConfig::instance().apiProviders;
    ApiProvider *p = aiprovider::findByName(providers, providerId);
    if (!p || !aiprovider::dropModel(*p, model))
        return false;
    AppConfig::instance().setApiProviders(providers);
    return true;
}

void ServiceNotices::noticeRetiredModels(const QList<RetiredModel> &entries)
{
    const QList<ApiProvider> &providers = AppConfig::instance().apiProviders;
    for (const RetiredModel &entry : entries) {
        const ApiProvider *p = aiprovider::findByName(providers, entry.providerId);
        if (!p)
            continue;
        // A provider the user never gave a key (and that is not local) is not in use.
        if (p->keyEnc.trimmed().isEmpty() && !aiprovider::isLocal(*p))
            continue;
        if (m_toldRetired.contains(entry.providerId))
            continue;
        m_toldRetired.insert(entry.providerId);
        AppNotification n;
        n.title = tr("Provedor de IA");
        n.body = tr("O modelo %1, que o Orvelle cadastrou para \"%2\", saiu do catálogo. Em "
                    "Configurações → Provedores de IA você pode passar para %3.")
                     .arg(entry.model, entry.label, entry.replacement);
        n.level = 1;
        n.source = QStringLiteral("ai");
        n.action = kSettingsAiLink;
        n.actionLabel = tr("Abrir as Configurações de IA");
        m_notifier->post(n);
    }
}
