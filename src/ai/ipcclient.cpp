#include "ai/ipcclient.h"

#include "platform/localsocket.h"

#include <QLocalSocket>

namespace ipcclient {

QString serverName()
{
    const QString folder = localsocket::runtimeFolder();
    if (folder.isEmpty())
        return QString();
    return folder + QLatin1Char('/') + QLatin1String(serverPrefix) + localsocket::userId();
}

bool sameUser(const QLocalSocket *socket)
{
    if (!socket || socket->state() != QLocalSocket::ConnectedState)
        return false;
    return localsocket::peerIsSameUser(socket->socketDescriptor());
}

} // namespace ipcclient
