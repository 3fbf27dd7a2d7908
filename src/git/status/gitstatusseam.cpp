#include "git/status/gitstatusseam.h"

#include <QDir>
#include <QProcess>

GitStatusSeam::GitStatusSeam(QObject *parent)
    : QObject(parent)
{}

// A query still running when the window closes is stopped, not left to QProcess's warning.
GitStatusSeam::~GitStatusSeam()
{
    if (QProcess *process = m_running) {
        process->disconnect();
        process->kill();
        process->waitForFinished(1000);
    }
}

void GitStatusSeam::setFolder(const QString &folder)
{
    if (folder == m_folder)
        return;
    m_folder = folder;
    refresh();
}

void GitStatusSeam::refresh()
{
    if (m_running) {
        m_again = true;
        return;
    }
    start();
}

void GitStatusSeam::start()
{
    m_again = false;
    if (m_folder.isEmpty() || !QDir(m_folder).exists()) {
        emit statusUnavailable();
        return;
    }
    auto *process = new QProcess(this);
    m_running = process;
    process->setWorkingDirectory(m_folder);
    // Top level first, then the status; one shell-free run of each through "git -C".
    process->setProgram(QStringLiteral("git"));
    process->setArguments({QStringLiteral("-C"),
                           m_folder,
                           QStringLiteral("rev-parse"),
                           QStringLiteral("--show-toplevel")});
    const QString folder = m_folder;
    connect(process,
            &QProcess::finished,
            this,
            [this, process, folder](int code, QProcess::ExitStatus exit) {
                process->deleteLater();
                if (folder != m_folder) {
                    m_running = nullptr;
                    start();
                    return;
                }
                if (exit != QProcess::NormalExit || code != 0) {
                    m_running = nullptr;
                    emit statusUnavailable();
                    if (m_again)
                        start();
                    return;
                }
                const QString top = QString::fromUtf8(process->readAllStandardOutput()).trimmed();
                auto *status = new QProcess(this);
                m_running = status;
                status->setProgram(QStringLiteral("git"));
                status->setArguments({QStringLiteral("-C"),
                                      top,
                                      QStringLiteral("status"),
                                      QStringLiteral("--porcelain=v1"),
                                      QStringLiteral("-z"),
                                      QStringLiteral("--ignore-submodules=dirty")});
                // A background status must not take the index lock: a git command of the
                // user's running at the same time would fail on it.
                QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
                env.insert(QStringLiteral("GIT_OPTIONAL_LOCKS"), QStringLiteral("0"));
                env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
                status->setProcessEnvironment(env);
                connect(status,
                        &QProcess::finished,
                        this,
                        [this, status, top, folder](int code, QProcess::ExitStatus exit) {
                            status->deleteLater();
                            m_running = nullptr;
                            if (folder == m_folder) {
                                if (exit == QProcess::NormalExit && code == 0)
                                    emit statusReady(
                                        parsePorcelain(status->readAllStandardOutput(), top), top);
                                else
                                    emit statusUnavailable();
                            }
                            if (m_again || folder != m_folder)
                                start();
                        });
                connect(status,
                        &QProcess::errorOccurred,
                        this,
                        [this, status](QProcess::ProcessError e) {
                            if (e != QProcess::FailedToStart)
                                return;
                            status->deleteLater();
                            m_running = nullptr;
                            emit statusUnavailable();
                        });
                status->start();
            });
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError e) {
        if (e != QProcess::FailedToStart)
            return;
        process->deleteLater();
        m_running = nullptr;
        emit statusUnavailable();
    });
    process->start();
}

QHash<QString, QString> GitStatusSeam::parsePorcelain(const QByteArray &output,
                                                      const QString &topLevel)
{
    QHash<QString, QString> out;
    const QString top = QDir::cleanPath(QDir::fromNativeSeparators(topLevel));
    const QList<QByteArray> records = output.split('\0');
    for (qsizetype i = 0; i < records.size(); ++i) {
        const QByteArray &record = records.at(i);
        if (record.size() < 4)
            continue;
        const QString code = QString::fromLatin1(record.left(2)).trimmed();
        QString relative = QString::fromUtf8(record.mid(3));
        if (relative.endsWith(QLatin1Char('/')))
            relative.chop(1);
        out.insert(top + QLatin1Char('/') + relative, code);
        // A rename or copy carries its old path in the next record.
        if (record.at(0) == 'R' || record.at(0) == 'C' || record.at(1) == 'R'
            || record.at(1) == 'C')
            ++i;
    }
    return out;
}
