#pragma once

#include "app/core/ipcbridge.h"

#include <QIcon>
#include <QImage>
#include <QString>

#include <functional>

class AppCore;
class MainWindow;
class QWidget;

// Stand-ins for services of subsystems that are not built yet. Start-up and the
// application core call them at the place where the real service will be called; each
// later subsystem replaces its call and removes its stand-in from here.
namespace pendingservices {

// Developer diagnostics: the memory probe.
void startMemProbe(AppCore *core, const QString &value);

// PDF viewer, icons, settings dialog, help.
void registerPdfExtractor();
// The language dialog of a first run; answers the proposed language until it exists.
QString askInterfaceLanguage(const QString &proposed);
void setHelpLanguage(const QString &language);
void checkPortableDrive();
bool openSettingsDialog(int section);
// Whether this build has the settings dialog; the tray offers "Configurações..." only then.
bool hasSettingsDialog();

// Workspace secrets.
void unlockProfileKeysFromCache();

// Main window services beyond the frame.
void snapshotModifiedTabs(MainWindow *window);

// Application services of the core that later issues build.
void pruneStaleDownloads();
void setTaskReplicaId(const QString &replicaId);
void installWorkingSessionsCounter(AppCore *core);
void startPrimaryServices(AppCore *core);
bool whatsNewDue(bool firstRun, QString *version);
void migrateZucAiAccess(AppCore *core);
void refreshTextIndex(const QString &root);
void quitServices();

// Cloud sync (scheduler, folder service, account and its screens): the hooks that the end of
// start-up installs, the start of the scheduler once there is something to sync, and its
// first round.
void installCloudSyncHooks(AppCore *core);
void startCloudSync(AppCore *core);
void kickCloudSync(AppCore *core);

// The feedback client: whether a sent report still waits for an answer, the hook it calls
// after storing a report, and the poller that fetches the answers and tells them through
// `notice` (title, body, action, action label).
bool hasOpenFeedbackReports();
void setFeedbackReportStoredHook(std::function<void()> hook);
using FeedbackNotice = std::function<void(
    const QString &title, const QString &body, const QString &action, const QString &actionLabel)>;
void startFeedbackPoller(AppCore *core, FeedbackNotice notice);

// Workspace settings: a window's own daily-notes folder ("dailyRoot"), inherited from the
// nearest folder that sets it; empty while this build has no per-folder settings.
QString workspaceDailyRoot(MainWindow *window);

// The image tab: whether this build has it, and a new unsaved image tab in the window, with
// the rectangle tool chosen. Null when the picture could not be shown.
bool hasImageTab();
QWidget *openImageTab(MainWindow *window, const QImage &image, const QString &caption);

// Audio transcription: whether it is configured, and starting one without a summary.
bool audioTranscriberConfigured();
void transcribeAudio(AppCore *core, const QString &path);

// The AI hub's notices of a provider that answered with another model (modelSwitched,
// listFallback), connected to the core's handlers once the hub exists.
void connectAiHubNotices(AppCore *core);

// The request bridges of the companion program.
bool aiEnabledForMcp(const QString &modelRef);
void runAi(const QString &modelRef, const QString &prompt, const ipcbridge::Reply &reply);
void dbBridge(const QByteArray &payload,
              MainWindow *window,
              const QString &root,
              const ipcbridge::Reply &reply);
void httpBridge(const QByteArray &payload,
                MainWindow *window,
                const QString &root,
                const ipcbridge::Reply &reply);
void sftpBridge(const QByteArray &payload,
                MainWindow *window,
                const QString &root,
                const ipcbridge::Reply &reply);

} // namespace pendingservices
