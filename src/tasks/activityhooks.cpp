#include "tasks/activityhooks.h"

#include "app/config/appconfig.h"
#include "tasks/activityservices.h"
#include "window/seams/windowcommands.h"
#include "window/icons/icons.h"

namespace activityhooks {

void install()
{
    activityservices::Hooks &h = activityservices::hooks();
    // The button opens the AI sessions panel: shown only once a subsystem offers that panel.
    h.aiSessionsEnabled = [] {
        return AppConfig::instance().featureAiSessions
               && windowcommands::find(WindowCommand::AiSessions) != nullptr;
    };
    h.tinted = [](const QString &name, const QColor &color) {
        return color.isValid() ? icons::tinted(name, color) : icons::icon(name);
    };
    h.tintColor = [](const QWidget *widget, bool disabled) {
        return icons::tintColor(widget, disabled);
    };
}

} // namespace activityhooks
