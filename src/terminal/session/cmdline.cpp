#include "terminal/session/cmdline.h"

#include <QProcess>

namespace cmdline {

QString programOf(const QString &commandLine)
{
    const QString line = commandLine.trimmed();
    if (line.startsWith(QLatin1Char('"'))) {
        const qsizetype close = line.indexOf(QLatin1Char('"'), 1);
        return close < 0 ? line.mid(1) : line.mid(1, close - 1);
    }
    const qsizetype space = line.indexOf(QLatin1Char(' '));
    return space < 0 ? line : line.left(space);
}

QStringList splitCommand(const QString &commandLine)
{
    return QProcess::splitCommand(commandLine);
}

} // namespace cmdline
