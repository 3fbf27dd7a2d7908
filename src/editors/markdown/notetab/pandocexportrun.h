#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class ActivityTask;

// One pandoc conversion in the background: the prepared note goes to pandoc's standard input,
// pandoc writes a temporary file beside the target, and only a complete, non-empty result
// replaces the target. The run is listed in the activity centre and can be cancelled there; it
// is stopped after the time limit. It is tied to no tab: it owns itself and ends on its own.
class PandocExportRun : public QObject
{
    Q_OBJECT

public:
    struct Request
    {
        QString program;
        QStringList arguments;
        QByteArray input;
        QString workingFolder; // empty: the program's own
        QString tempPath;
        QString targetPath;
        int timeoutMs = 120000;
    };
    // Called once, on the GUI thread, with the outcome and, on failure, the reason.
    using Done = std::function<void(bool ok, const QString &message)>;

    static void start(const Request &request, Done done);

    ~PandocExportRun() override;

private:
    PandocExportRun(const Request &request, Done done);
    void run();
    void cancel();
    void finish(bool started, const QString &startError, int exitCode, QProcess::ExitStatus status);

    Request m_request;
    Done m_done;
    QPointer<QProcess> m_process;
    std::unique_ptr<ActivityTask> m_task;
    bool m_cancelled = false;
    bool m_timedOut = false;
    bool m_finished = false;
};
