#pragma once

#include "app/core/appnotification.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>

class MainWindow;
class QSystemTrayIcon;

// The one raiser of the application's own notices: a message of the activity feed, a line in
// the active window's status bar when the program is in front, a tray balloon when it is not.
// It also keeps what a balloon leaves for a later click on it. GUI thread only.
class AppNotifier : public QObject
{
    Q_OBJECT

public:
    explicit AppNotifier(QObject *parent = nullptr);

    // True when the program was not in front (the balloon path), also without a tray icon.
    bool post(const AppNotification &notification);

    void setTrayIcon(QSystemTrayIcon *icon);
    QSystemTrayIcon *trayIcon() const { return m_tray; }

    // Where balloons go; by default the tray icon's messages. Level 0 information, 1 warning,
    // 2 error.
    using BalloonHook
        = std::function<void(const QString &title, const QString &text, int level, int durationMs)>;
    void setBalloonHook(BalloonHook hook) { m_balloonHook = std::move(hook); }

    // The main window that holds the active window, or null (also for the launcher).
    static MainWindow *activeMainWindow();

    // What a shown balloon leaves for a click on it.
    struct ModelRemoval
    {
        QString provider;
        QString model;
        bool isEmpty() const { return provider.isEmpty(); }
    };
    ModelRemoval pendingModelRemoval;
    QSet<QString> pendingInboxRoots;
    QPointer<MainWindow> pendingAiSessionWindow;

    static constexpr int kStatusMs = 4000;
    static constexpr int kBalloonMs = 6000;

private:
    QPointer<QSystemTrayIcon> m_tray;
    BalloonHook m_balloonHook;
};
