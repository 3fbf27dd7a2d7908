#include "codeintel/lint/linterrun.h"

#include "codeintel/runners/treejob.h"

#include <QProcess>
#include <QTimer>

LinterRun::LinterRun(QObject *parent)
    : QObject(parent)
    , m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, [this] {
        if (!m_process)
            return;
        m_timedOut = true;
        scriptrun::killProcessTree(m_process);
    });
}

LinterRun::~LinterRun()
{
    cancel();
}

bool LinterRun::start(const scriptrun::ToolCommand &command, const QString &workingDirectory)
{
    if (!m_done || command.program.isEmpty())
        return false;
    m_done = false;
    m_timedOut = false;
    auto *process = new QProcess(this);
    m_process = process;
    process->setProcessChannelMode(QProcess::MergedChannels);
    if (!workingDirectory.isEmpty())
        process->setWorkingDirectory(workingDirectory);
    scriptrun::attachKillOnCloseJob(process);
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError e) {
        if (e != QProcess::FailedToStart || process != m_process)
            return;
        Result r;
        r.failedToStart = true;
        r.errorText = process->errorString();
        complete(r);
    });
    connect(process,
            &QProcess::finished,
            this,
            [this, process](int exitCode, QProcess::ExitStatus status) {
                if (process != m_process)
                    return;
                Result r;
                r.output = QString::fromUtf8(process->readAll());
                r.exitCode = exitCode;
                r.timedOut = m_timedOut;
                r.crashed = status != QProcess::NormalExit;
                r.diagnostics = scriptrun::parseDiagnostics(r.output);
                complete(r);
            });
    // Nothing is written to a linter: its input closes at once so it cannot wait on it.
    process->start(command.program, command.arguments, QIODevice::ReadWrite);
    if (m_done)
        return true;
    process->closeWriteChannel();
    m_timer->start(m_timeoutMs);
    return true;
}

void LinterRun::cancel()
{
    m_timer->stop();
    if (m_process) {
        QProcess *p = m_process;
        m_process = nullptr;
        scriptrun::disposeProcess(p);
    }
    m_done = true;
}

void LinterRun::complete(const Result &result)
{
    m_timer->stop();
    if (m_process) {
        QProcess *p = m_process;
        m_process = nullptr;
        scriptrun::disposeProcess(p);
    }
    m_done = true;
    emit finished(result);
}
