#include "terminal/session/conpty.h"

#include "app/files/scriptrun.h"
#include "app/runtime/inflight.h"
#include "platform/pseudoconsole.h"
#include "terminal/session/cmdline.h"
#include "terminal/session/conptyreader.h"
#include "terminal/session/conptywriter.h"
#include "terminal/session/ptyoutputqueue.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <chrono>
#include <mutex>
#include <thread>

// The started program; collected once, by whoever sees it end first, so its id is never
// signalled after it may have been reused.
struct PtyProcess
{
    std::mutex mutex;
    qint64 pid = -1;
    bool reaped = false;

    bool tryReap()
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!reaped && pseudoconsole::reap(pid))
            reaped = true;
        return reaped;
    }
    void hangUp()
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!reaped)
            pseudoconsole::hangUp(pid);
    }
    void kill()
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!reaped)
            pseudoconsole::kill(pid);
    }
};

namespace {

// What a session hands to its tear-down job.
struct PtyHandles
{
    ConPtyWriter *writer = nullptr;
    ConPtyReader *reader = nullptr;
    int inputFd = -1;
    int masterFd = -1;
    int exitFd = -1;
    std::shared_ptr<PtyProcess> process;

    bool any() const
    {
        return writer || reader || inputFd >= 0 || masterFd >= 0 || exitFd >= 0 || process;
    }
};

// QThread objects are always destroyed on the GUI thread, and only once they have ended.
void disposeThread(QThread *thread)
{
    if (!thread)
        return;
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    auto done = std::make_shared<std::atomic<bool>>(false);
    auto destroy = [thread, done] {
        if (!done->exchange(true))
            delete thread;
    };
    if (!thread->isFinished()) {
        QObject::connect(thread, &QThread::finished, app, destroy, Qt::QueuedConnection);
        if (!thread->isFinished())
            return;
    }
    QMetaObject::invokeMethod(app, destroy, Qt::QueuedConnection);
}

bool waitProcess(PtyProcess &process, int ms)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        if (process.tryReap())
            return true;
        if (std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void tearDown(PtyHandles h)
{
    bool keepInput = false;
    if (h.writer) {
        h.writer->requestStop();
        if (!h.writer->wait(200)) {
            h.writer->cancelIo();
            if (!h.writer->wait(300))
                keepInput = true;
        }
        disposeThread(h.writer);
    }
    if (!keepInput)
        pseudoconsole::closeFd(h.inputFd);
    if (h.process) {
        // A gone terminal hangs up its programs; one that stays is killed.
        h.process->hangUp();
        if (!waitProcess(*h.process, 500)) {
            h.process->kill();
            waitProcess(*h.process, 2000);
        }
    }
    bool readerEnded = true;
    if (h.reader) {
        if (!h.reader->wait(200)) {
            h.reader->cancelIo();
            readerEnded = h.reader->wait(500);
        }
        disposeThread(h.reader);
    }
    if (readerEnded)
        pseudoconsole::closeFd(h.masterFd);
    pseudoconsole::closeFd(h.exitFd);
}

} // namespace

ConPty::ConPty(QObject *parent)
    : QObject(parent)
    , m_alive(std::make_shared<std::atomic<bool>>(true))
{}

ConPty::~ConPty()
{
    shutdown();
}

bool ConPty::start(const QString &commandLine,
                   const QString &workingFolder,
                   int cols,
                   int rows,
                   const QMap<QString, QString> &environment)
{
    if (m_running || m_process)
        return false;
    QStringList args = cmdline::splitCommand(commandLine);
    if (args.isEmpty())
        return false;
    const QString program = scriptrun::findExecutable(args.takeFirst());
    if (program.isEmpty())
        return false;
    pseudoconsole::Child child;
    if (!pseudoconsole::spawn(program,
                              args,
                              workingFolder,
                              environment,
                              cols < 2 ? 1 : cols,
                              rows < 2 ? 1 : rows,
                              &child))
        return false;
    const int inputFd = pseudoconsole::duplicate(child.masterFd);
    if (inputFd < 0) {
        pseudoconsole::kill(child.pid);
        while (!pseudoconsole::reap(child.pid))
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        pseudoconsole::closeFd(child.masterFd);
        return false;
    }
    m_masterFd = child.masterFd;
    m_inputFd = inputFd;
    m_consoleOpen = true;
    m_process = std::make_shared<PtyProcess>();
    m_process->pid = child.pid;
    m_running = true;
    m_alive->store(true);
    m_queue = std::make_shared<PtyOutputQueue>();
    m_reader = new ConPtyReader(m_masterFd, this, m_alive, m_queue);
    m_reader->start(QThread::InheritPriority);
    m_writer = new ConPtyWriter(m_inputFd);
    m_writer->start();
    m_exitFd = pseudoconsole::exitDescriptor(child.pid);
    if (m_exitFd >= 0) {
        m_exitNotifier = new QSocketNotifier(m_exitFd, QSocketNotifier::Read, this);
        connect(m_exitNotifier, &QSocketNotifier::activated, this, &ConPty::onProcessExited);
    } else {
        m_exitPoll = new QTimer(this);
        m_exitPoll->setInterval(100);
        connect(m_exitPoll, &QTimer::timeout, this, [this] {
            if (m_process && m_process->tryReap())
                onProcessExited();
        });
        m_exitPoll->start();
    }
    return true;
}

void ConPty::write(const QByteArray &bytes)
{
    if (!m_running || bytes.isEmpty() || !m_writer)
        return;
    m_writer->enqueue(bytes);
}

void ConPty::resize(int cols, int rows)
{
    if (!m_running || !m_consoleOpen)
        return;
    pseudoconsole::resize(m_masterFd, qMax(1, cols), qMax(1, rows));
}

void ConPty::onProcessExited()
{
    if (m_exitNotifier)
        m_exitNotifier->setEnabled(false);
    if (m_exitPoll)
        m_exitPoll->stop();
    if (m_process)
        m_process->tryReap();
    // The limit stays: ending the session here never waits on the reader, and a child left
    // behind that keeps printing must not fill memory while the window is busy.
    if (m_consoleOpen) {
        m_consoleOpen = false;
        if (m_reader)
            m_reader->closeConsole();
    }
}

qint64 ConPty::queuedOutput() const
{
    if (!m_queue)
        return 0;
    std::lock_guard<std::mutex> lock(m_queue->mutex);
    return m_queue->unread();
}

void ConPty::postDelivery(ConPty *pty,
                          std::shared_ptr<std::atomic<bool>> alive,
                          std::shared_ptr<PtyOutputQueue> queue)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    QMetaObject::invokeMethod(
        app,
        [pty, alive = std::move(alive), queue = std::move(queue)] { deliver(pty, alive, queue); },
        Qt::QueuedConnection);
}

void ConPty::deliver(ConPty *pty,
                     const std::shared_ptr<std::atomic<bool>> &alive,
                     const std::shared_ptr<PtyOutputQueue> &queue)
{
    if (!alive->load()) {
        queue->close();
        return;
    }
    QByteArray slice;
    bool more = false;
    bool ended = false;
    {
        std::lock_guard<std::mutex> lock(queue->mutex);
        if (!queue->closed) {
            const qint64 n = qMin(PtyOutputQueue::sliceSize, queue->unread());
            slice = queue->buffer.mid(queue->readOffset, n);
            queue->readOffset += n;
            if (queue->readOffset >= queue->buffer.size()) {
                queue->buffer.clear();
                queue->readOffset = 0;
            } else if (queue->readOffset > queue->buffer.size() / 2) {
                queue->buffer.remove(0, queue->readOffset);
                queue->readOffset = 0;
            }
        }
        more = queue->unread() > 0;
        if (!more) {
            queue->drainPending = false;
            if (queue->eof && !queue->eofReported) {
                queue->eofReported = true;
                ended = true;
            }
        }
    }
    queue->cond.notify_all();
    if (!slice.isEmpty())
        emit pty->dataReceived(slice);
    if (alive->load()) {
        if (more)
            postDelivery(pty, alive, queue);
        else if (ended)
            emit pty->finished();
    }
}

void ConPty::shutdown()
{
    m_running = false;
    delete m_exitNotifier;
    m_exitNotifier = nullptr;
    delete m_exitPoll;
    m_exitPoll = nullptr;
    m_alive->store(false);
    if (m_queue)
        m_queue->close();
    PtyHandles h;
    h.writer = std::exchange(m_writer, nullptr);
    h.reader = std::exchange(m_reader, nullptr);
    h.inputFd = std::exchange(m_inputFd, -1);
    h.masterFd = std::exchange(m_masterFd, -1);
    h.exitFd = std::exchange(m_exitFd, -1);
    h.process = std::move(m_process);
    m_consoleOpen = false;
    if (h.any()) {
        if (!inflight::start("ConPty::shutdown", [h] { tearDown(h); }))
            tearDown(h);
    }
    m_queue.reset();
}
