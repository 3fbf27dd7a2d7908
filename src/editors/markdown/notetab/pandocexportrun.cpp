#include "editors/markdown/notetab/pandocexportrun.h"

#include "documents/pandoc/pandocbridge.h"
#include "tasks/activitytask.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

namespace {

QString text(const char *source)
{
    return QCoreApplication::translate("MarkdownView", source);
}

} // namespace

void PandocExportRun::start(const Request &request, Done done)
{
    auto *run = new PandocExportRun(request, std::move(done));
    run->run();
}

PandocExportRun::PandocExportRun(const Request &request, Done done)
    : m_request(request)
    , m_done(std::move(done))
{}

PandocExportRun::~PandocExportRun() = default;

void PandocExportRun::run()
{
    const QPointer<PandocExportRun> guard(this);
    m_task = std::make_unique<ActivityTask>(
        QStringLiteral("export"),
        text("Convertendo %1 com o pandoc").arg(QFileInfo(m_request.targetPath).fileName()),
        true,
        [guard] {
            if (guard)
                guard->cancel();
        });

    auto *process = new QProcess(this);
    m_process = process;
    if (!m_request.workingFolder.isEmpty())
        process->setWorkingDirectory(m_request.workingFolder);
    process->setStandardOutputFile(QProcess::nullDevice());

    auto *timer = new QTimer(process);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, [this] {
        m_timedOut = true;
        if (m_process && m_process->state() != QProcess::NotRunning)
            m_process->kill();
    });
    connect(process, &QProcess::started, this, [this] {
        m_process->write(m_request.input);
        m_process->closeWriteChannel();
    });
    connect(process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            finish(
                false, m_process ? m_process->errorString() : QString(), -1, QProcess::CrashExit);
    });
    connect(process, &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus status) {
        finish(true, QString(), exitCode, status);
    });

    process->start(m_request.program, m_request.arguments, QIODevice::ReadWrite);
    timer->start(m_request.timeoutMs);
}

void PandocExportRun::cancel()
{
    m_cancelled = true;
    if (m_process && m_process->state() != QProcess::NotRunning)
        m_process->kill();
}

void PandocExportRun::finish(bool started,
                             const QString &startError,
                             int exitCode,
                             QProcess::ExitStatus status)
{
    if (m_finished)
        return;
    m_finished = true;

    bool ok = false;
    QString message;
    if (!started) {
        message = startError;
    } else if (m_cancelled) {
        message = text("A conversão foi interrompida.");
    } else if (m_timedOut) {
        message
            = text("O pandoc não terminou a conversão em %1 s.").arg(m_request.timeoutMs / 1000);
    } else if (status != QProcess::NormalExit || exitCode != 0) {
        message = QString::fromUtf8(m_process ? m_process->readAllStandardError() : QByteArray())
                      .trimmed();
        if (message.isEmpty())
            message = text("O pandoc falhou (código %1).").arg(exitCode);
    } else {
        ok = pandocbridge::commitOutput(m_request.tempPath, m_request.targetPath, &message);
    }
    if (!ok)
        QFile::remove(m_request.tempPath);

    // A run the user stopped did what was asked of it.
    m_task->finish(ok || m_cancelled, QString());
    const Done done = std::move(m_done);
    deleteLater();
    if (done)
        done(ok, ok ? QString() : message);
}
