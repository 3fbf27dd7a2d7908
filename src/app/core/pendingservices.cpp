#include "app/core/pendingservices.h"

#include "app/store/apppaths.h"

#include "window/mainwindow.h"

#include "ai/aiprovider.h"
#include "app/config/appconfig.h"
#include "diagnostics/trace/looptrace.h"
#include "diagnostics/trace/looptracer.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace pendingservices {

// The memory probe does not exist yet; of what it would start, only the event-loop tracer
// does, whose loop lines go to the memory trace.
void startMemProbe(AppCore *core, const QString &value)
{
    Q_UNUSED(core);
    Q_UNUSED(value);
    if (looptrace::isEnabled())
        new LoopTracer(QCoreApplication::instance());
}

void registerPdfExtractor() {}

QString askInterfaceLanguage(const QString &proposed)
{
    // Until the language dialog exists, a language is taken only when the program carries
    // its translation; otherwise its own texts, dates and Qt's texts would disagree.
    const QString source = QStringLiteral("pt_BR");
    if (proposed == source
        || QFileInfo::exists(apppaths::appDir() + QStringLiteral("/i18n/orvelle_") + proposed
                             + QStringLiteral(".qm")))
        return proposed;
    return source;
}

void setHelpLanguage(const QString &language)
{
    Q_UNUSED(language);
}

void checkPortableDrive() {}

bool openSettingsDialog(int section)
{
    Q_UNUSED(section);
    return false;
}

bool hasSettingsDialog()
{
    return false;
}

void unlockProfileKeysFromCache() {}

void snapshotModifiedTabs(MainWindow *window)
{
    if (window)
        window->snapshotModifiedTabs();
}

void pruneStaleDownloads() {}

void setTaskReplicaId(const QString &replicaId)
{
    Q_UNUSED(replicaId);
}

void installWorkingSessionsCounter(AppCore *core)
{
    Q_UNUSED(core);
}

void startPrimaryServices(AppCore *core)
{
    Q_UNUSED(core);
}

bool whatsNewDue(bool firstRun, QString *version)
{
    Q_UNUSED(firstRun);
    Q_UNUSED(version);
    return false;
}

void migrateZucAiAccess(AppCore *core)
{
    Q_UNUSED(core);
}

void refreshTextIndex(const QString &root)
{
    Q_UNUSED(root);
}

void quitServices() {}

void installCloudSyncHooks(AppCore *core)
{
    Q_UNUSED(core);
}

void startCloudSync(AppCore *core)
{
    Q_UNUSED(core);
}

void kickCloudSync(AppCore *core)
{
    Q_UNUSED(core);
}

bool hasOpenFeedbackReports()
{
    return false;
}

void setFeedbackReportStoredHook(std::function<void()> hook)
{
    Q_UNUSED(hook);
}

void startFeedbackPoller(AppCore *core, FeedbackNotice notice)
{
    Q_UNUSED(core);
    Q_UNUSED(notice);
}

void connectAiHubNotices(AppCore *core)
{
    Q_UNUSED(core);
}

bool aiEnabledForMcp(const QString &modelRef)
{
    const QString id = aiprovider::stripApiPrefix(modelRef);
    for (const ApiProvider &p : AppConfig::instance().apiProviders) {
        if (p.id != id)
            continue;
        if (!p.allowMcp || p.disabled)
            return false;
        // Whether a local model is ready to run is the local runtime's to say.
        if (!p.localModel.trimmed().isEmpty())
            return false;
        return !p.baseUrl.trimmed().isEmpty() && !p.model.trimmed().isEmpty();
    }
    return false;
}

void runAi(const QString &modelRef, const QString &prompt, const ipcbridge::Reply &reply)
{
    Q_UNUSED(prompt);
    reply(false, QStringLiteral("Provedor de IA não encontrado: %1").arg(modelRef));
}

void dbBridge(const QByteArray &payload,
              MainWindow *window,
              const QString &root,
              const ipcbridge::Reply &reply)
{
    Q_UNUSED(payload);
    Q_UNUSED(window);
    Q_UNUSED(root);
    reply(false, QStringLiteral("Database connections are not available in this Orvelle build."));
}

void httpBridge(const QByteArray &payload,
                MainWindow *window,
                const QString &root,
                const ipcbridge::Reply &reply)
{
    Q_UNUSED(payload);
    if (!window || root.isEmpty()) {
        reply(false,
              QStringLiteral("No Orvelle window has this folder open: open the folder in Orvelle "
                             "and try again."));
        return;
    }
    reply(false, QStringLiteral("Could not start the HTTP test in Orvelle."));
}

void sftpBridge(const QByteArray &payload,
                MainWindow *window,
                const QString &root,
                const ipcbridge::Reply &reply)
{
    Q_UNUSED(payload);
    if (!window || root.isEmpty()) {
        reply(false,
              QStringLiteral("No Orvelle window has this folder open: open the folder in Orvelle, "
                             "open the SSH connection and click Connect."));
        return;
    }
    reply(false,
          QStringLiteral("SSH connections are not available in this Orvelle build; nothing was "
                         "read."));
}

QString workspaceDailyRoot(MainWindow *window)
{
    Q_UNUSED(window);
    return {};
}

bool hasImageTab()
{
    return false;
}

QWidget *openImageTab(MainWindow *window, const QImage &image, const QString &caption)
{
    Q_UNUSED(window);
    Q_UNUSED(image);
    Q_UNUSED(caption);
    return nullptr;
}

bool audioTranscriberConfigured()
{
    return false;
}

void transcribeAudio(AppCore *core, const QString &path)
{
    Q_UNUSED(core);
    Q_UNUSED(path);
}

} // namespace pendingservices
