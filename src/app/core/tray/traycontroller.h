#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class AppCore;
class AppHotkeys;
class QMenu;
class QSystemTrayIcon;
class QTimer;

// The program's presence in the notification area for as long as it runs, also when every
// window is closed: the icon with its tooltip and sync badge, the menu rebuilt at each opening,
// the clicks on the icon and on its balloons, the one-time notice that closing the windows does
// not end the program, the global hotkeys and the timers of the task reminders. Nothing of it
// exists when the desktop has no system tray.
class TrayController : public QObject
{
    Q_OBJECT

public:
    explicit TrayController(AppCore *core);
    ~TrayController() override;

    // False, with nothing created, when no system tray is available.
    bool init();
    void rebuildMenu();
    void updateToolTip();
    void refreshSyncState();
    void onMessageClicked();
    void showNoticeOnce();

    QSystemTrayIcon *icon() const { return m_icon; }
    QMenu *menu() const { return m_menu; }
    AppHotkeys *hotkeys() const { return m_hotkeys; }
    QString syncLine() const { return m_syncLine; }
    bool syncAlertShown() const { return m_syncAlert; }

    // Whether the desktop offers a system tray; tests under a display without one say yes.
    static void setAvailabilityHook(std::function<bool()> hook);

    static constexpr char kNoticeShownKey[] = "trayNoticeShown";
    static constexpr int kFirstReminderMs = 5000;
    static constexpr int kReminderIntervalMs = 1800000;
    static constexpr int kMenuWorkspaceLimit = 50;
    static constexpr int kMenuWorkspacesInline = 10;

private:
    void onActivated(int reason);
    void registerHotkeys();
    void addWindowEntries(QStringList *openRoots);
    void addCaptureMenu();
    void addOpenMenu(const QStringList &openRoots);
    void addAiMenu();
    void addPowerMenu();
    QString hotkeyText(const QString &text, int index) const;

    AppCore *m_core = nullptr;
    QPointer<QSystemTrayIcon> m_icon;
    QPointer<QMenu> m_menu;
    AppHotkeys *m_hotkeys = nullptr;
    QTimer *m_reminderTimer = nullptr;
    QString m_syncLine;
    bool m_syncAlert = false;
};
