#include "app/runtime/memtrace.h"

#include "app/runtime/procinfo.h"

#include <QElapsedTimer>
#include <QFile>
#include <QMutex>
#include <QString>

namespace memtrace {

namespace {

struct TraceState
{
    QMutex mutex;
    QElapsedTimer clock;
    qint64 previousPrivate = 0;
};

const QString &tracePath()
{
    static const QString path = qEnvironmentVariable(traceVariable);
    return path;
}

TraceState &state()
{
    static TraceState s;
    return s;
}

QString megabytes(qint64 bytes, int width)
{
    return QString::number(double(bytes) / 1048576.0, 'f', 1).rightJustified(width, u' ');
}

} // namespace

void mark(const char *label)
{
    const QString &path = tracePath();
    if (path.isEmpty())
        return; // tracing is off: no lock, no file

    TraceState &s = state();
    QMutexLocker lock(&s.mutex);
    if (!s.clock.isValid())
        s.clock.start();

    const procinfo::MemoryInfo mem = procinfo::memoryOfSelf();
    const qint64 privateBytes = mem.ok ? mem.privateBytes : 0;

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;

    const qint64 change = privateBytes - s.previousPrivate;
    const QString line = QStringLiteral("%1 ms  %2 MB  %3%4  %5\n")
                             .arg(QString::number(s.clock.elapsed()).rightJustified(6, u' '),
                                  megabytes(privateBytes, 7),
                                  change >= 0 ? QStringLiteral("+") : QString(),
                                  megabytes(change, 0),
                                  QString::fromUtf8(label ? label : ""));
    s.previousPrivate = privateBytes;
    file.write(line.toUtf8());
}

} // namespace memtrace
