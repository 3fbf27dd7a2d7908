#pragma once

#include <QString>

// A notice the application core raises on its own: a message of the activity feed, and a
// line in the active window's status bar when asked.
struct AppNotification
{
    QString title;
    QString body;
    int level = 0; // 0 information, 1 warning, 2 error
    QString source = QStringLiteral("app");
    QString action;
    QString actionLabel;
    QString balloonText;
    bool toFeed = true;
    bool toStatusBar = false;
};
