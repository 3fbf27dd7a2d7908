#include "codeintel/lint/formatterrun.h"

#include "codeintel/runners/treejob.h"

#include <QProcess>
#include <QTimer>

FormatterRun::FormatterRun(QObject *parent)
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

FormatterRun::~FormatterRun()
{
    cancel();
}

bool FormatterRun::isRunning() const
{
    return !m_done;
}

bool FormatterRun::start(const scriptrun::ToolCommand &command,
                         const QString &text,
                         const QString &workingDirectory)
{
    if (!m_done || command.program.isEmpty())
        return false;
    m_done = false;
    m_timedOut = false;
    auto *process = new QProcess(this);
    m_process = process;
    if (!workingDirectory.isEmpty())
        process->setWorkingDirectory(workingDirectory);
    scriptrun::attachKillOnCloseJob(process);
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError e) {
        if (e != QProcess::FailedToStart || process != m_process)
            return;
        Result r;
        r.outcome = Outcome::FailedToStart;
        r.errorText = process->errorString();
        complete(r);
    });
    connect(process,
            &QProcess::finished,
            this,
            [this, process](int exitCode, QProcess::ExitStatus status) {
                if (process != m_process)
                    return;
                const QByteArray out = process->readAllStandardOutput();
                const QString err = QString::fromUtf8(process->readAllStandardError()).trimmed();
                Result r;
                r.exitCode = exitCode;
                if (m_timedOut) {
                    r.outcome = Outcome::TimedOut;
                    r.errorText = err;
                } else if (status != QProcess::NormalExit || exitCode != 0) {
                    r.outcome = Outcome::Failed;
                    r.errorText = err.isEmpty() ? QString::fromUtf8(out).trimmed() : err;
                } else if (out.isEmpty() && !m_sentEmpty) {
                    // An empty answer to a text would empty the editor.
                    r.outcome = Outcome::Failed;
                    r.errorText = err;
                } else {
                    r.outcome = Outcome::Formatted;
                    r.text = QString::fromUtf8(out);
                }
                complete(r);
            });
    m_sentEmpty = text.isEmpty();
    process->start(command.program, command.arguments, QIODevice::ReadWrite);
    if (m_done) // failed to start, already reported
        return true;
    process->write(text.toUtf8());
    process->closeWriteChannel();
    m_timer->start(m_timeoutMs);
    return true;
}

void FormatterRun::cancel()
{
    m_timer->stop();
    if (m_process) {
        QProcess *p = m_process;
        m_process = nullptr;
        scriptrun::disposeProcess(p);
    }
    m_done = true;
}

void FormatterRun::complete(Result result)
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
