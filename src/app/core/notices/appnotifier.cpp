#include "app/core/notices/appnotifier.h"

#include "tasks/activitycenter.h"
#include "tasks/activityfeed.h"
#include "window/mainwindow.h"

#include <QApplication>
#include <QStatusBar>
#include <QSystemTrayIcon>

AppNotifier::AppNotifier(QObject *parent)
    : QObject(parent)
{}

void AppNotifier::setTrayIcon(QSystemTrayIcon *icon)
{
    m_tray = icon;
}

MainWindow *AppNotifier::activeMainWindow()
{
    for (QWidget *w = QApplication::activeWindow(); w;
         w = w->parentWidget() ? w->parentWidget()->window() : nullptr) {
        if (auto *window = qobject_cast<MainWindow *>(w))
            return window;
    }
    return nullptr;
}

bool AppNotifier::post(const AppNotification &n)
{
    const QString title = n.title.isEmpty() ? QStringLiteral("Orvelle") : n.title;
    const bool inFront = QApplication::activeWindow() != nullptr;
    if (n.toFeed) {
        activityfeed::Message m;
        m.level = activityfeed::Level(qBound(0, n.level, 2));
        m.source = n.source;
        m.title = title;
        m.text = n.body;
        m.action = n.action;
        m.actionLabel = n.actionLabel;
        m.read = inFront && n.level == 0 && n.action.isEmpty() && !n.toStatusBar;
        ActivityCenter::instance()->postMessage(m);
    }
    if (inFront) {
        MainWindow *window = activeMainWindow();
        if (n.toStatusBar && window) {
            QString text;
            if (title == QLatin1String("Orvelle") || n.body.isEmpty())
                text = n.body.isEmpty() ? title : n.body;
            else
                text = QStringLiteral("%1 — %2").arg(title, n.body);
            window->statusBar()->showMessage(text, kStatusMs);
        }
        return false;
    }
    pendingModelRemoval = {};
    const QString text = n.balloonText.isEmpty() ? n.body : n.balloonText;
    if (m_balloonHook) {
        m_balloonHook(title, text, n.level, kBalloonMs);
    } else if (m_tray) {
        const QSystemTrayIcon::MessageIcon icon = n.level == 2   ? QSystemTrayIcon::Critical
                                                  : n.level == 1 ? QSystemTrayIcon::Warning
                                                                 : QSystemTrayIcon::Information;
        m_tray->showMessage(title, text, icon, kBalloonMs);
    }
    return true;
}
