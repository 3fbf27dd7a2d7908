#pragma once

#include "codeintel/lint/externaltools.h"

#include <QObject>
#include <QPointer>

class QProcess;
class QTimer;

// One run of a linter over a saved file: standard output and standard error merged, read
// as UTF-8 and turned into diagnostics.
class LinterRun : public QObject
{
    Q_OBJECT

public:
    static constexpr int kTimeoutMs = 20000;

    struct Result
    {
        QList<lint::Diagnostic> diagnostics;
        QString output;
        int exitCode = 0;
        bool timedOut = false;
        bool crashed = false;
        bool failedToStart = false;
        QString errorText; // why it could not start
        // Ended normally with exit code 0.
        bool cleanExit() const { return !timedOut && !crashed && !failedToStart && exitCode == 0; }
    };

    explicit LinterRun(QObject *parent = nullptr);
    ~LinterRun() override;

    void setTimeout(int ms) { m_timeoutMs = ms; }
    // false when a run is going on or the command is empty; `finished` follows once for
    // each accepted start.
    bool start(const scriptrun::ToolCommand &command, const QString &workingDirectory = {});
    bool isRunning() const { return !m_done; }
    void cancel();

signals:
    void finished(const LinterRun::Result &result);

private:
    void complete(const Result &result);

    QPointer<QProcess> m_process;
    QTimer *m_timer = nullptr;
    int m_timeoutMs = kTimeoutMs;
    bool m_timedOut = false;
    bool m_done = true;
};
