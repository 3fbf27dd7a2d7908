#include "platform/pseudoconsole.h"

#include <QProcessEnvironment>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pseudoconsole {

namespace {

std::vector<QByteArray> environmentFor(const QMap<QString, QString> &overlay)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Programs on a terminal read its kind from TERM; the parser speaks the xterm dialect.
    if (!overlay.contains(QStringLiteral("TERM")))
        env.insert(QStringLiteral("TERM"), QStringLiteral("xterm-256color"));
    if (!overlay.contains(QStringLiteral("COLORTERM")))
        env.insert(QStringLiteral("COLORTERM"), QStringLiteral("truecolor"));
    for (auto it = overlay.cbegin(); it != overlay.cend(); ++it) {
        if (it.key().isEmpty() || it.key().contains(QLatin1Char('=')))
            continue;
        if (it.value().isEmpty())
            env.remove(it.key());
        else
            env.insert(it.key(), it.value());
    }
    std::vector<QByteArray> out;
    const QStringList keys = env.keys();
    out.reserve(keys.size());
    for (const QString &key : keys)
        out.push_back((key + QLatin1Char('=') + env.value(key)).toLocal8Bit());
    return out;
}

// Opens both sides of a new terminal of the given size. Each is close-on-exec from its
// creation, so a program another thread starts in the meantime inherits neither.
bool openTerminal(const struct winsize &ws, int *master, int *slave, int *code)
{
    const int m = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m < 0) {
        *code = errno;
        return false;
    }
    int s = -1;
    if (::grantpt(m) == 0 && ::unlockpt(m) == 0) {
#ifdef TIOCGPTPEER
        s = ::ioctl(m, TIOCGPTPEER, O_RDWR | O_NOCTTY | O_CLOEXEC);
#endif
        if (s < 0) {
            char name[128];
            if (::ptsname_r(m, name, sizeof name) == 0)
                s = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
        }
    }
    if (s < 0 || ::ioctl(s, TIOCSWINSZ, &ws) != 0) {
        *code = errno;
        if (s >= 0)
            ::close(s);
        ::close(m);
        return false;
    }
    *master = m;
    *slave = s;
    return true;
}

void writeErrno(int fd, int code)
{
    // Only async-signal-safe calls after the fork.
    ssize_t ignored = ::write(fd, &code, sizeof code);
    (void)ignored;
}

} // namespace

bool spawn(const QString &program,
           const QStringList &args,
           const QString &folder,
           const QMap<QString, QString> &environment,
           int cols,
           int rows,
           Child *child,
           QString *error)
{
    if (!child)
        return false;
    const QByteArray programPath = program.toLocal8Bit();
    if (programPath.isEmpty()) {
        if (error)
            *error = QStringLiteral("no program");
        return false;
    }
    std::vector<QByteArray> argStore;
    argStore.push_back(programPath);
    for (const QString &arg : args)
        argStore.push_back(arg.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &a : argStore)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<QByteArray> envStore = environmentFor(environment);
    std::vector<char *> envp;
    for (QByteArray &e : envStore)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    const QByteArray dir = folder.toLocal8Bit();

    int errPipe[2];
    if (::pipe2(errPipe, O_CLOEXEC) != 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    struct winsize ws;
    std::memset(&ws, 0, sizeof ws);
    ws.ws_col = static_cast<unsigned short>(qBound(1, cols, 0xFFFF));
    ws.ws_row = static_cast<unsigned short>(qBound(1, rows, 0xFFFF));
    int master = -1;
    int slave = -1;
    int openErr = 0;
    if (!openTerminal(ws, &master, &slave, &openErr)) {
        ::close(errPipe[0]);
        ::close(errPipe[1]);
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(openErr));
        return false;
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        const int code = errno;
        ::close(master);
        ::close(slave);
        ::close(errPipe[0]);
        ::close(errPipe[1]);
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(code));
        return false;
    }
    if (pid == 0) {
        // A new session whose controlling terminal is this one, on 0, 1 and 2.
        ::close(master);
        if (::setsid() < 0 || ::ioctl(slave, TIOCSCTTY, 0) != 0) {
            writeErrno(errPipe[1], errno);
            _exit(127);
        }
        for (int fd = 0; fd <= 2; ++fd) {
            // dup2 onto itself keeps close-on-exec, so clear it on all three.
            if (::dup2(slave, fd) < 0 || ::fcntl(fd, F_SETFD, 0) != 0) {
                writeErrno(errPipe[1], errno);
                _exit(127);
            }
        }
        if (slave > 2)
            ::close(slave);
        sigset_t all;
        sigemptyset(&all);
        sigprocmask(SIG_SETMASK, &all, nullptr);
        for (int sig : {SIGHUP,
                        SIGINT,
                        SIGQUIT,
                        SIGPIPE,
                        SIGTERM,
                        SIGCHLD,
                        SIGALRM,
                        SIGUSR1,
                        SIGUSR2,
                        SIGTSTP,
                        SIGTTIN,
                        SIGTTOU,
                        SIGWINCH})
            signal(sig, SIG_DFL);
        // Descriptors this program holds must not leak into the child.
        ::syscall(SYS_close_range, 3u, ~0u, 4u /* CLOSE_RANGE_CLOEXEC */);
        if (!dir.isEmpty() && ::chdir(dir.constData()) != 0) {
            writeErrno(errPipe[1], errno);
            _exit(127);
        }
        ::execve(argv[0], argv.data(), envp.data());
        writeErrno(errPipe[1], errno);
        _exit(127);
    }
    ::close(slave);
    ::close(errPipe[1]);
    int childErr = 0;
    ssize_t got;
    do {
        got = ::read(errPipe[0], &childErr, sizeof childErr);
    } while (got < 0 && errno == EINTR);
    ::close(errPipe[0]);
    if (got > 0) {
        ::close(master);
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(childErr));
        return false;
    }
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    child->masterFd = master;
    child->pid = pid;
    return true;
}

bool resize(int masterFd, int cols, int rows)
{
    if (masterFd < 0)
        return false;
    struct winsize ws;
    std::memset(&ws, 0, sizeof ws);
    ws.ws_col = static_cast<unsigned short>(qBound(1, cols, 0xFFFF));
    ws.ws_row = static_cast<unsigned short>(qBound(1, rows, 0xFFFF));
    return ::ioctl(masterFd, TIOCSWINSZ, &ws) == 0;
}

int exitDescriptor(qint64 pid)
{
#ifdef SYS_pidfd_open
    if (pid > 1)
        return static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0));
#endif
    return -1;
}

bool reap(qint64 pid)
{
    if (pid <= 1)
        return true;
    int status = 0;
    pid_t r;
    do {
        r = ::waitpid(static_cast<pid_t>(pid), &status, WNOHANG);
    } while (r < 0 && errno == EINTR);
    if (r < 0)
        return errno == ECHILD;
    return r != 0;
}

void hangUp(qint64 pid)
{
    if (pid <= 1)
        return;
    ::kill(-static_cast<pid_t>(pid), SIGHUP);
    ::kill(-static_cast<pid_t>(pid), SIGCONT);
}

void kill(qint64 pid)
{
    if (pid <= 1)
        return;
    ::kill(-static_cast<pid_t>(pid), SIGKILL);
    ::kill(static_cast<pid_t>(pid), SIGKILL);
}

Waker::Waker()
    : m_fd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{}

Waker::~Waker()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void Waker::wake()
{
    const quint64 one = 1;
    if (m_fd >= 0) {
        ssize_t ignored = ::write(m_fd, &one, sizeof one);
        (void)ignored;
    }
}

void Waker::clear()
{
    quint64 value = 0;
    if (m_fd >= 0) {
        ssize_t ignored = ::read(m_fd, &value, sizeof value);
        (void)ignored;
    }
}

qint64 readSome(int fd, char *data, qint64 size, const Waker &waker, int timeoutMs)
{
    for (;;) {
        struct pollfd fds[2] = {{fd, POLLIN, 0}, {waker.fd(), POLLIN, 0}};
        const int n = ::poll(fds, waker.fd() >= 0 ? 2 : 1, timeoutMs);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (n == 0)
            return -3;
        if (fds[1].revents & POLLIN)
            return -2;
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t got = ::read(fd, data, static_cast<size_t>(size));
            if (got > 0)
                return got;
            if (got == 0)
                return 0;
            if (errno == EINTR || errno == EAGAIN)
                continue;
            // A terminal whose last child side closed answers EIO: that is its end.
            return errno == EIO ? 0 : -1;
        }
        if (fds[0].revents & POLLNVAL)
            return -1;
    }
}

qint64 writeSome(int fd, const char *data, qint64 size, const Waker &waker)
{
    for (;;) {
        struct pollfd fds[2] = {{fd, POLLOUT, 0}, {waker.fd(), POLLIN, 0}};
        const int n = ::poll(fds, waker.fd() >= 0 ? 2 : 1, -1);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (fds[1].revents & POLLIN)
            return -2;
        if (fds[0].revents & (POLLERR | POLLNVAL))
            return -1;
        if (fds[0].revents & (POLLOUT | POLLHUP)) {
            const ssize_t put = ::write(fd, data, static_cast<size_t>(size));
            if (put >= 0)
                return put;
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return -1;
        }
    }
}

void closeFd(int fd)
{
    if (fd >= 0)
        ::close(fd);
}

int duplicate(int fd)
{
    return fd >= 0 ? ::fcntl(fd, F_DUPFD_CLOEXEC, 0) : -1;
}

} // namespace pseudoconsole
