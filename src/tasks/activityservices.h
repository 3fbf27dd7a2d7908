#pragma once

#include "tasks/activityfeed.h"

#include <QColor>
#include <QIcon>
#include <QString>

#include <functional>

class QWidget;

// What the activity widgets use of the configuration, the icon set and the AI sessions hub.
// Until those are wired in at start-up (through hooks()), each call falls back to a small
// built-in stand-in. GUI thread only.
namespace activityservices {

struct Hooks
{
    std::function<bool()> aiSessionsEnabled;                          // config "featureAiSessions"
    std::function<QIcon(const QString &, const QColor &)> tinted;     // icons::tinted
    std::function<QColor(const QWidget *, bool)> tintColor;           // icons::tintColor
    std::function<QString(const activityfeed::Message &)> entryTitle; // AiSessionsHub::entryTitle
};

Hooks &hooks();

bool aiSessionsEnabled();
QIcon icon(const QString &name);
QIcon tinted(const QString &name, const QColor &color);
QColor tintColor(const QWidget *widget, bool disabled);
QString aiSessionEntryTitle(const activityfeed::Message &message);

} // namespace activityservices
