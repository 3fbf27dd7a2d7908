#pragma once

#include <memory>

#include "app/core/appnotification.h"

#include "app/core/ipcbridge.h"
#include "app/core/notices/appactions.h"
#include "app/core/operations/appoperations.h"
#include "app/text/resurface.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class AppNotifier;
class Launcher;
class QuickCapturePopup;
class StickyNotesManager;
class MainWindow;
class ServiceNotices;
class TaskReminders;
class TrayController;
class QFileSystemWatcher;
class QIODevice;
class QMenu;
class QLocalServer;
class ConnectionPool;
class ProfileLock;
class QLocalSocket;
class QWidget;

// The daily-notes folder that a capture works in, and where it came from.
struct DailyRootChoice
{
    QString root;               // as stored; empty when there is none
    bool fromWorkspace = false; // from the window's own workspace setting
    QString workspaceName;      // last component of that window's folder
};

// One note offered by "Nota aleatória" and "Neste dia".
using ResurfaceItem = resurface::NoteRef;

// The one application object of a process: it owns every main window, makes the process
// the single instance of its user, serves the local socket and holds the services that
// exist once per process.
class AppCore : public QObject
{
    Q_OBJECT

public:
    explicit AppCore(QObject *parent = nullptr);
    ~AppCore() override;

    // ---- start-up, in the order the start-up function calls them
    // False when a running primary of the same user took the messages.
    bool startSingleInstance(const QStringList &messages);
    // The start steps the subsystems registered (window/seams/appwiring.h), once per process.
    void runStartSteps();
    void initPrimaryState();
    void openDefaultWindow();
    void offerWhatsNew(bool firstRun);
    bool initTray();
    void markReady();
    void followOutsideAppLink(const QString &link);
    void offerPendingScheduledSends();
    bool isReady() const { return m_ready; }

    // ---- windows
    MainWindow *createWindow(const QString &root);
    MainWindow *createExplorerWindow(const QString &folder);
    MainWindow *windowForRoot(const QString &folder, bool skipExplorer) const;
    MainWindow *windowContaining(const QString &path, bool skipExplorer) const;
    MainWindow *explorerWindow() const;
    // The live windows in creation order.
    QList<MainWindow *> windows() const;
    void showWindowFor(const QString &path);
    void openFileAtLine(const QString &path, int line);
    void openStandalone(const QString &path);
    void saveOpenWindows(MainWindow *excluded);
    static void cascadeWindow(QWidget *window, int index);
    static QString standaloneTabsLabel(int count);
    static void raiseWindow(QWidget *window);

    // ---- the local socket
    void handleInstanceMessage(const QString &message);
    void dispatchConnection(QIODevice *device);
    void beginAiRequest(QLocalSocket *socket);
    void runDbBridge(const QByteArray &payload, const ipcbridge::Reply &reply);
    void runHttpBridge(const QByteArray &payload, const ipcbridge::Reply &reply);
    void runSftpBridge(const QByteArray &payload, const ipcbridge::Reply &reply);
    QLocalServer *localServer() const { return m_server; }
    ConnectionPool *connections() const { return m_connections; }
    // Why startSingleInstance returned false without handing the command line over; empty
    // when a running primary took it.
    QString startError() const { return m_startError; }

    void cleanUpOnQuit();
    // The session ends: leave the event loop without closing the windows, so that the
    // stored window list stays the one of the last window change.
    void endSession();

    // Builds the windows; tests hand in windows of their own. Takes root and mode.
    using WindowFactory = std::function<MainWindow *(const QString &, int)>;
    void setWindowFactory(WindowFactory factory) { m_windowFactory = std::move(factory); }

public slots:
    void openNewWindowDialog();
    void quitApp();
    void openExplorerWindow();
    void openStandaloneDialog();
    void adoptLegacyDailyRoot();
    void migrateZucAiAccess();
    void openGeneralSettings();
    void openSettingsSection(int section);
    // Asks the catalogues whose checksum in the cached update feed changed to fetch again.
    void refreshCatalogs();
    void showLauncher();
    // Looks at the task boards of the recent workspaces on a worker thread (tray timers).
    void checkReminders();
    QString prepareWelcomeWorkspace(const QString &templateDir, const QString &destDir);
    QString welcomePageIn(const QString &dir);
    void reopenWelcomeTour();

    // ---- daily notes and what is sent to them
    void openDailyNote(MainWindow *origin = nullptr);
    void addChartToDailyNote(const QImage &chart);
    void addImageToDailyNote(const QImage &image);
    void addTableToDailyNote(const QString &markdown);
    // A sticky note sent to today's note; true when appended (the note may then go).
    bool sendStickyToDailyNote(const QString &text);
    // A passage of the assistant's chat, sent from the window that hosts the panel.
    void captureChatToDailyNote(const QString &markdown, MainWindow *host);
    void showQuickCapture(MainWindow *origin = nullptr);
    // What the quick capture popup reports after it wrote into a daily note.
    void onQuickCaptured(const QString &fileName);
    void resurfaceRandomNote();
    void captureScreenRegion();
    void captureFullScreen();

public:
    DailyRootChoice dailyRootFor(MainWindow *window) const;
    DailyRootChoice ensureDailyRoot(MainWindow *window);
    QString askDailyRoot(QWidget *parent);
    QString configuredDailyRoot() const;
    QString recordingsRoot() const;
    void openDailyNoteOn(const QDate &day, MainWindow *origin);
    MainWindow *openFileInWorkspace(const QString &folder, const QString &file);
    QString workspaceRootForFolder(const QString &folder) const;
    void saveImageToDailyNote(const QImage &image, const QString &slug, const QString &label);
    // Placing a picture of the screen in a new image tab.
    void openCapture(const QImage &image);

    // The notes of a folder with their dates, kept a minute; the callback runs on the GUI
    // thread, at once when the list is fresh.
    using ResurfaceCallback = std::function<void(const QList<ResurfaceItem> &)>;
    void resurfaceItemsAsync(const QString &folder, ResurfaceCallback callback);
    void populateOnThisDayMenu(QMenu *menu);

    // The Inbox of a workspace folder into its daily note; `only` limits the run to those files.
    void processInbox(const QString &root, const QStringList &only);
    void refreshInboxWatch(MainWindow *added, MainWindow *excluded);
    QFileSystemWatcher *inboxWatcher() const { return m_inboxWatcher; }
    // Watched Inbox folder -> workspace root; empty when none is watched.
    QHash<QString, QString> inboxRoots() const;

public:
    // Raises a notice; true when the program was not in front (the balloon path).
    bool postNotification(const AppNotification &notification);
    bool notify(const QString &title,
                const QString &body,
                int level,
                const QString &source,
                const QString &action = QString(),
                const QString &actionLabel = QString());
    bool notifyWithStatus(const QString &title,
                          const QString &body,
                          int level,
                          const QString &source,
                          const QString &action = QString(),
                          const QString &actionLabel = QString());
    // Performs an "app:" action of a notice; true when it was recognised and acted on.
    bool handleAppAction(const QString &action);
    AppActions &appActions() { return m_actions; }
    AppNotifier *notifier() const { return m_notifier; }
    ServiceNotices *serviceNotices() const { return m_notices; }
    // Takes a model out of a configured AI provider's list (never its last one).
    bool removeProviderModel(const QString &providerId, const QString &model);
    // Tells once per run about AI models the program set up that left the catalogue.
    void checkRetiredModels();

    // ---- tray, launcher and what they offer
    TrayController *tray() const { return m_tray; }
    TaskReminders *reminders() const { return m_reminders; }
    // Null until the launcher was first shown.
    Launcher *launcher() const;
    // The operations of other subsystems that the tray, the hotkeys and the launcher offer.
    AppOperations &operations() { return m_operations; }
    // The tray start makes the sticky notes manager when the feature is on, restores the notes
    // and offers them; null without it.
    void startStickyNotes();
    StickyNotesManager *stickyNotes() const { return m_stickyNotes; }
    // Null until quick capture was first opened.
    QuickCapturePopup *quickCapturePopup() const;
    // The widget's own workspace window, else the last workspace window; null for none.
    MainWindow *workspaceWindowFor(QWidget *widget) const;

    // ---- background indexes of a workspace
    // Brings the folder's note index up to date in the background, one run per folder at a
    // time, and drops the alias memo when it has written the new cache.
    void warmNoteIndexAsync(const QString &folder);
    bool isWarmingNoteIndex(const QString &folder) const;

    // ---- the welcome workspace
    // The template folder of the interface language and the name of its workspace folder.
    QString welcomeSource(QString *name) const;
    // On a first run, the welcome workspace made beside the user's documents; else empty.
    QString firstRunWorkspace();

private:
    void wireCatalogs();
    void onNewConnection();
    void watchConnection(QLocalSocket *socket);
    void readInstanceMessage(QLocalSocket *socket);
    void queueOrHandle(const QString &message);
    void runAiBridge(const QString &modelRef, const QString &prompt, const ipcbridge::Reply &reply);
    void chooseBridgeWindow(const QByteArray &payload,
                            const char *member,
                            MainWindow **window,
                            QString *root);
    MainWindow *makeWindow(const QString &root, int mode);
    void wireWindow(MainWindow *window);
    void purgeWindows();
    bool restoreLastSession();
    void keepListening();
    void armIdleTimer(QLocalSocket *socket);
    static void stopIdleTimer(QLocalSocket *socket);
    void setUpServices();
    void ensureCloudSync();
    void ensureFeedbackPoller();
    void setUpDailyServices();
    void wireDailyWindow(MainWindow *window);
    void wireStickyWindow(MainWindow *window);
    void finishResurfaceScan(const QString &folder, const QList<ResurfaceItem> &items);

    struct ResurfaceCache
    {
        qint64 fetchedAt = 0;
        QList<ResurfaceItem> items;
    };
    QHash<QString, ResurfaceCache> m_resurfaceCache;
    QSet<QString> m_resurfaceInFlight;
    QSet<QString> m_noteIndexWarming;
    QHash<QString, QList<ResurfaceCallback>> m_resurfaceWaiting;
    QFileSystemWatcher *m_inboxWatcher = nullptr;
    QString m_quickCaptureLabel;
    QPointer<QuickCapturePopup> m_quickCapture;
    StickyNotesManager *m_stickyNotes = nullptr;

    bool m_cleanedUp = false;

    bool m_quitting = false;
    QLocalServer *m_server = nullptr;
    QString m_serverName;
    ConnectionPool *m_connections = nullptr;
    std::unique_ptr<ProfileLock> m_profileLock;
    QString m_startError;
    bool m_ready = false;
    QStringList m_earlyMessages;
    QList<QPointer<MainWindow>> m_windows;
    WindowFactory m_windowFactory;
    AppNotifier *m_notifier = nullptr;
    AppActions m_actions;
    ServiceNotices *m_notices = nullptr;
    TaskReminders *m_reminders = nullptr;
    TrayController *m_tray = nullptr;
    QPointer<Launcher> m_launcher;
    AppOperations m_operations;
};
