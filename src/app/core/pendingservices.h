#pragma once

#include "app/core/ipcbridge.h"

#include <QIcon>
#include <QString>

class AppCore;
class MainWindow;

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

// Workspace secrets.
void unlockProfileKeysFromCache();

// Main window services beyond the frame.
void snapshotModifiedTabs(MainWindow *window);

// Application services of the core that later issues build.
void pruneStaleDownloads();
void setTaskReplicaId(const QString &replicaId);
void installWorkingSessionsCounter(AppCore *core);
void startPrimaryServices(AppCore *core);
bool initTray(AppCore *core);
void installReadyHooks(AppCore *core);
bool whatsNewDue(bool firstRun, QString *version);
void adoptLegacyDailyRoot(AppCore *core);
void migrateZucAiAccess(AppCore *core);
void refreshTextIndex(const QString &root);
void warmNoteIndex(const QString &root);
QString firstRunWorkspace();
void quitServices();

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
