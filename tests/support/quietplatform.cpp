#include "support/quietplatform.h"

#include <QtGlobal>

namespace {

QtMessageHandler previous = nullptr;

void filter(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtWarningMsg && text.startsWith(QLatin1String("This plugin does not support")))
        return;
    if (previous)
        previous(type, context, text);
}

} // namespace

void installQuietPlatformMessages()
{
    if (!previous)
        previous = qInstallMessageHandler(filter);
}
