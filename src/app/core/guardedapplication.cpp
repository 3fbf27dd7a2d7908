#include "app/core/guardedapplication.h"

#include "diagnostics/crash/capture.h"
#include "diagnostics/crash/recentevents.h"

#include <QMetaObject>

#include <exception>

namespace {
const char *classNameOf(QObject *receiver)
{
    return receiver ? receiver->metaObject()->className() : "(nulo)";
}
} // namespace

GuardedApplication::GuardedApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{}

GuardedApplication::~GuardedApplication() = default;

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    if (receiver && event)
        crashreport::noteUiEvent(receiver, event);
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        qCritical() << "Exceção não tratada em manipulador de evento:" << e.what()
                    << "— receptor:" << classNameOf(receiver);
        crashreport::exceptionCaught(e.what(), classNameOf(receiver));
    } catch (...) {
        qCritical() << "Exceção desconhecida não tratada em manipulador de evento.";
        crashreport::exceptionCaught("non-std exception", classNameOf(receiver));
    }
    return false;
}
