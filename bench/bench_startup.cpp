// Start-up to the first frame under Xvfb: the program with a profile that has been used
// before, against an empty QMainWindow linked with Qt Widgets alone. Both tell their first
// frame through the file named in ORVELLE_FIRST_FRAME; the time runs from the process start
// to that line. The runs alternate.
#include "support/benchtable.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace {

constexpr int Runs = 9;

struct Display
{
    QProcess server;
    QString name;

    bool start()
    {
        for (int n = 90 + int(::getpid() % 50); n < 200; ++n) {
            const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(n);
            if (QFileInfo::exists(socket)
                || QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
                continue;
            name = QStringLiteral(":%1").arg(n);
            server.start(QStringLiteral("Xvfb"),
                         {name,
                          QStringLiteral("-screen"),
                          QStringLiteral("0"),
                          QStringLiteral("1280x800x24"),
                          QStringLiteral("-nolisten"),
                          QStringLiteral("tcp")});
            if (!server.waitForStarted(5000))
                return false;
            for (int i = 0; i < 500 && !QFileInfo::exists(socket); ++i)
                QThread::msleep(10);
            return QFileInfo::exists(socket);
        }
        return false;
    }

    ~Display()
    {
        if (server.state() != QProcess::NotRunning) {
            server.terminate();
            server.waitForFinished(5000);
        }
    }
};

// One run: the time to the first frame, or a negative number when none came.
double run(const QString &program,
           const QProcessEnvironment &env,
           const QString &flag,
           const QString &workingDir,
           int waitMs = 30000)
{
    QFile::remove(flag);
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(workingDir);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer t;
    t.start();
    p.start(program, {});
    double ms = -1;
    while (t.elapsed() < waitMs) {
        if (QFileInfo(flag).size() > 0) {
            ms = benchtable::msSince(t);
            break;
        }
        if (p.state() == QProcess::NotRunning)
            break;
        QThread::usleep(200);
    }
    p.terminate();
    if (!p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished(5000);
    }
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString dir = QCoreApplication::applicationDirPath();
    const QString ours = QDir(dir).filePath(QStringLiteral("../bin/orvelle"));
    const QString floor = QDir(dir).filePath(QStringLiteral("startupfloor"));
    if (!QFileInfo(ours).isExecutable() || !QFileInfo(floor).isExecutable()) {
        std::printf("the program or the floor is not built\n");
        return 1;
    }
    Display display;
    if (!display.start()) {
        std::printf("Xvfb could not be started\n");
        return 1;
    }

    QTemporaryDir root;
    for (const char *sub : {"profile", "run", "data", "config", "start"})
        QDir(root.path()).mkpath(QLatin1String(sub));
    ::chmod(QFile::encodeName(root.filePath(QStringLiteral("run"))).constData(), 0700);
    const QString flag = root.filePath(QStringLiteral("frame.txt"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display.name);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("ORVELLE_PROFILE_DIR"), root.filePath(QStringLiteral("profile")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.filePath(QStringLiteral("run")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), root.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("ORVELLE_FIRST_FRAME"), flag);
    env.remove(QStringLiteral("ZU_MEM_TRACE"));
    env.remove(QStringLiteral("ZU_MEM_PROBE"));
    const QString start = root.filePath(QStringLiteral("start"));

    // The first start makes the profile and asks what the user will use, a question no one
    // answers here; a user's start finds the profile made.
    run(ours, env, flag, start, 8000);
    if (run(ours, env, flag, start) < 0 || run(floor, env, flag, start) < 0) {
        std::printf("no first frame came\n");
        return 1;
    }
    std::vector<double> oursMs, floorMs;
    benchtable::alternate(
        Runs,
        [&] { return run(ours, env, flag, start); },
        [&] { return run(floor, env, flag, start); },
        &oursMs,
        &floorMs);
    const auto o = benchtable::figures(oursMs);
    const auto f = benchtable::figures(floorMs);
    std::printf("program: min %.1f median %.1f ms; empty QMainWindow: min %.1f median %.1f ms\n",
                o.min,
                o.median,
                f.min,
                f.median);
    benchtable::row("Start-up to first frame, Xvfb",
                    benchtable::ms(o.median),
                    benchtable::ms(f.median) + " (empty QMainWindow)",
                    o.median / f.median,
                    1.5);
    return 0;
}
