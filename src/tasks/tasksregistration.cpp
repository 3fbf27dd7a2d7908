#include "tasks/tasksregistration.h"

#include "tasks/activityactionrouter.h"
#include "tasks/activitycenter.h"
#include "tasks/activityhooks.h"
#include "tasks/activityindicator.h"
#include "tasks/storefeedstorage.h"
#include "window/seams/appwiring.h"
#include "window/seams/iseamhost.h"
#include "window/seams/statussegments.h"

#include <QAction>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace tasksregistration {

namespace {

void installActivityCenter()
{
    ActivityCenter::instance()->setFeedStorage(std::make_shared<StoreFeedStorage>());
    activityhooks::install();
}

QWidget *createBell(QWidget *window, ISeamHost &host)
{
    auto *bell = new ActivityIndicator(window);
    // The bell's actions go through the router, which opens only web and app links.
    auto *router = new ActivityActionRouter(bell);
    ISeamHost *commands = &host;
    QObject::connect(bell, &ActivityIndicator::aiSessionsRequested, bell, [commands] {
        commands->runCommand(WindowCommand::AiSessions);
    });
    QObject::connect(
        bell, &ActivityIndicator::actionRequested, router, &ActivityActionRouter::route);
    QObject::connect(router, &ActivityActionRouter::aiSessionsRequested, bell, [commands] {
        commands->runCommand(WindowCommand::AiSessions);
    });
    QObject::connect(router,
                     &ActivityActionRouter::unreadDocsRequested,
                     bell,
                     [commands](const QString &folder) { commands->showUnreadDocs(folder); });
    QObject::connect(router,
                     &ActivityActionRouter::appActionRequested,
                     bell,
                     [commands](const QString &action) { commands->handleAppAction(action); });
    QObject::connect(router,
                     &ActivityActionRouter::appLinkRequested,
                     bell,
                     [commands](const QUrl &link) { commands->openAppLink(link); });
    // The window's menu entry of the activity panel waits for the bell.
    for (QAction *action : window->actions()) {
        if (action->objectName() != QLatin1String("windowActivityPanel"))
            continue;
        QPointer<ActivityIndicator> guarded = bell;
        QObject::connect(action, &QAction::triggered, bell, [guarded] {
            if (guarded)
                guarded->openPanel(true);
        });
        action->setVisible(true);
    }
    return bell;
}

} // namespace

void registerAll()
{
    appwiring::addStartStep(installActivityCenter);
    statussegments::add({QStringLiteral("activity"), 100, createBell});
}

} // namespace tasksregistration
