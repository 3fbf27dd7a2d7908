#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

// Carries out the action text of a feed message once the user clicked its button: the window
// connects the signals to its own handlers. Links open only as web addresses (http, https, in
// the system browser) or as the program's own app links; any other scheme, a bare path or a
// local program is refused, since feed texts come back from the settings store.
class ActivityActionRouter : public QObject
{
    Q_OBJECT

public:
    explicit ActivityActionRouter(QObject *parent = nullptr);

    // Returns false when the action was refused or could not be opened.
    bool route(const QString &action);

    static bool isWebLink(const QUrl &url);
    static bool isAppLink(const QUrl &url);

    // Opens a web address; defaults to the desktop's browser.
    std::function<bool(const QUrl &)> openUrl;

signals:
    void aiSessionsRequested();
    void unreadDocsRequested(const QString &folder);
    void appActionRequested(const QString &action);
    void appLinkRequested(const QUrl &link);
};
