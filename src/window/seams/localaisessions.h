#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

// The local model servers the program started, as the status bar's local AI indicator sees
// them. The local runtime registers its list and its unload; until it does there are no
// sessions and the indicator stays hidden.
namespace localaisessions {

struct Session
{
    QPointer<QObject> handle; // the session object; null once it has ended
    int state = 0;            // 1 starting (loading its model), 2 ready, other values inactive
    QString modelPath;
    qint64 pid = 0;
};

using Lister = std::function<QList<Session>()>;
using Unloader = std::function<void(QObject *session)>;

void set(Lister lister, Unloader unloader);
// The live sessions in list order; empty without a registered runtime.
QList<Session> sessions();
// Stops the session's server; nothing when the session has ended or nothing is registered.
void unload(QObject *session);

} // namespace localaisessions
