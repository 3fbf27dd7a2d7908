#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// A child program on a pseudo terminal of its own: the stand-in here for the
// Windows pseudo console. The child leads a new session and process group, so the whole
// group can be hung up or killed together.
namespace pseudoconsole {

struct Child
{
    int masterFd = -1; // read: what the program prints; write: its input
    qint64 pid = -1;
};

// Starts `program` (an absolute path) with `args` in `folder` (empty: this process's
// folder) on a new pseudo terminal of cols x rows cells (each at least 1). The child gets
// this process's environment with `environment` applied in key order: an entry sets its
// variable, an empty value removes it. This process's own environment never changes. False,
// with nothing left open and `error` filled, when the terminal, the fork or the exec fails.
bool spawn(const QString &program,
           const QStringList &args,
           const QString &folder,
           const QMap<QString, QString> &environment,
           int cols,
           int rows,
           Child *child,
           QString *error = nullptr);

// Tells the terminal (and the program through SIGWINCH) its new size.
bool resize(int masterFd, int cols, int rows);

// A descriptor that becomes readable when the process ends (a pidfd), or -1 where the
// system has none; the caller closes it.
int exitDescriptor(qint64 pid);

// Collects the process if it has ended; true once it has (also when it was already gone).
bool reap(qint64 pid);

// Hangs up the child's process group, as a closed terminal does.
void hangUp(qint64 pid);

// Kills the child's process group and the child.
void kill(qint64 pid);

// A descriptor pair that wakes a blocked read or write from another thread.
class Waker
{
public:
    Waker();
    ~Waker();
    Waker(const Waker &) = delete;
    Waker &operator=(const Waker &) = delete;
    int fd() const { return m_fd; }
    void wake();
    void clear();

private:
    int m_fd = -1;
};

// Reads up to `size` bytes, blocking until data, the end or a wake-up. Returns the count,
// 0 at the end of the output (or a hang-up), -1 on an error, -2 when woken.
qint64 readSome(int fd, char *data, qint64 size, const Waker &waker, int timeoutMs = -1);

// Writes up to `size` bytes, blocking until some can be written. Returns the count, 0 or
// -1 when the terminal is gone, -2 when woken.
qint64 writeSome(int fd, const char *data, qint64 size, const Waker &waker);

// Closes a descriptor, ignoring -1.
void closeFd(int fd);

// A second descriptor of the same terminal, so writer and reader close theirs apart.
int duplicate(int fd);

} // namespace pseudoconsole
