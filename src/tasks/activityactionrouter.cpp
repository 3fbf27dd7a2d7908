#include "tasks/activityactionrouter.h"

#include <QDesktopServices>
#include <QLoggingCategory>

namespace {

const QString kAiSessions = QStringLiteral("ai-sessions");
const QString kSearchUnread = QStringLiteral("search-unread:");
const QString kAppAction = QStringLiteral("app:");
const QString kAppScheme = QStringLiteral("orvelle");

} // namespace

ActivityActionRouter::ActivityActionRouter(QObject *parent)
    : QObject(parent)
    , openUrl([](const QUrl &url) { return QDesktopServices::openUrl(url); })
{}

bool ActivityActionRouter::route(const QString &action)
{
    if (action == kAiSessions) {
        emit aiSessionsRequested();
        return true;
    }
    if (action.startsWith(kSearchUnread)) {
        emit unreadDocsRequested(action.mid(kSearchUnread.size()));
        return true;
    }
    if (action.startsWith(kAppAction)) {
        emit appActionRequested(action);
        return true;
    }
    const QUrl url(action, QUrl::StrictMode);
    if (isAppLink(url)) {
        emit appLinkRequested(url);
        return true;
    }
    if (isWebLink(url))
        return openUrl && openUrl(url);
    qWarning("activity: action refused, not a web address nor an app link: %s",
             qPrintable(action.left(200)));
    return false;
}

bool ActivityActionRouter::isWebLink(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
           && !url.host().isEmpty();
}

bool ActivityActionRouter::isAppLink(const QUrl &url)
{
    return url.isValid() && url.scheme().compare(kAppScheme, Qt::CaseInsensitive) == 0;
}
