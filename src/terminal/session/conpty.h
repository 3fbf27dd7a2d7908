#pragma once

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

class ConPtyReader;
class ConPtyWriter;
class QSocketNotifier;
class QTimer;
struct PtyOutputQueue;
struct PtyProcess;

// One program on a pseudo console: what the terminal writes goes to its input, everything it
// prints comes back as dataReceived on the GUI thread. Blocking I/O runs on a reader and a
// writer thread; ending the session waits on a background job, never on the GUI thread.
class ConPty : public QObject
{
    Q_OBJECT

public:
    explicit ConPty(QObject *parent = nullptr);
    ~ConPty() override;

    // Starts the command line in the folder (empty: this program's folder) on a console of
    // cols x rows (values below 2 count as 1). `environment` is applied over this program's
    // environment for the child only; an empty value removes a variable. False when already
    // running or when anything fails; then nothing is left running.
    bool start(const QString &commandLine,
               const QString &workingFolder,
               int cols,
               int rows,
               const QMap<QString, QString> &environment = {});
    void write(const QByteArray &bytes);
    void resize(int cols, int rows);
    bool isRunning() const { return m_running; }
    // Output read from the program and not yet delivered; never much more than 4 MiB.
    qint64 queuedOutput() const;

    // The reader thread's way to hand output to the GUI thread.
    static void postDelivery(ConPty *pty,
                             std::shared_ptr<std::atomic<bool>> alive,
                             std::shared_ptr<PtyOutputQueue> queue);

signals:
    void dataReceived(const QByteArray &bytes);
    void finished();

private:
    static void deliver(ConPty *pty,
                        const std::shared_ptr<std::atomic<bool>> &alive,
                        const std::shared_ptr<PtyOutputQueue> &queue);
    void onProcessExited();
    void shutdown();

    int m_masterFd = -1; // the reader's end
    int m_inputFd = -1;  // the writer's end
    bool m_consoleOpen = false;
    int m_exitFd = -1;
    std::shared_ptr<PtyProcess> m_process;
    QSocketNotifier *m_exitNotifier = nullptr;
    QTimer *m_exitPoll = nullptr;
    ConPtyReader *m_reader = nullptr;
    ConPtyWriter *m_writer = nullptr;
    std::shared_ptr<PtyOutputQueue> m_queue;
    std::shared_ptr<std::atomic<bool>> m_alive;
    bool m_running = false;
};
