#pragma once

#include "codeintel/lint/externaltools.h"

#include <QObject>
#include <QPointer>

class QProcess;
class QTimer;

// One run of an external formatter: the text goes in on standard input, the formatted text
// comes back on standard output. The output counts only when the program ends normally with
// exit code 0 within the time limit; otherwise the caller keeps its text and gets the
// program's error output.
class FormatterRun : public QObject
{
    Q_OBJECT

public:
    static constexpr int kTimeoutMs = 15000;

    enum class Outcome {
        Formatted,     // text holds the program's output
        Failed,        // non-zero exit, crash or no output: errorText says why
        TimedOut,      // killed after the time limit
        FailedToStart, // the program could not be started
    };

    struct Result
    {
        Outcome outcome = Outcome::Failed;
        QString text;      // the formatted text, only for Formatted
        QString errorText; // standard error, else standard output, trimmed
        int exitCode = 0;
    };

    explicit FormatterRun(QObject *parent = nullptr);
    ~FormatterRun() override;

    void setTimeout(int ms) { m_timeoutMs = ms; }
    // Starts the command with the text; false when a run is going on or the command is
    // empty. `finished` follows exactly once for each accepted start.
    // A working folder makes the program find the style files of the project there.
    bool start(const scriptrun::ToolCommand &command,
               const QString &text,
               const QString &workingDirectory = {});
    bool isRunning() const;
    // Ends a running program and its children without reporting a result.
    void cancel();

signals:
    void finished(const FormatterRun::Result &result);

private:
    void complete(Result result);

    QPointer<QProcess> m_process;
    QTimer *m_timer = nullptr;
    int m_timeoutMs = kTimeoutMs;
    bool m_timedOut = false;
    bool m_done = true;
    bool m_sentEmpty = false;
};
