#include "diagnostics/trace/looptrace.h"

#include <QElapsedTimer>

namespace looptrace {

qint64 clock()
{
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}

bool isEnabled()
{
    static const bool enabled = [] {
        bool ok = false;
        const int value = qEnvironmentVariableIntValue(kSwitchVariable, &ok);
        return ok && value == 1;
    }();
    return enabled;
}

QStringList &lines()
{
    static QStringList list;
    return list;
}

void note(const QString &text)
{
    if (!isEnabled())
        return;
    lines().append(QStringLiteral("t=%1 %2").arg(clock()).arg(text));
}

} // namespace looptrace
