#include "platform/processgroup.h"

#include <QProcess>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/types.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#endif

namespace processgroup {

bool isSupported()
{
#ifdef Q_OS_UNIX
    return true;
#else
    return false;
#endif
}

void prepareChild(QProcess *process, bool dieWithParent)
{
    if (!process)
        return;
#ifdef Q_OS_UNIX
    const pid_t parent = ::getpid();
    // Runs in the child between fork and exec: only async-signal-safe calls.
    process->setChildProcessModifier([dieWithParent, parent] {
        ::setpgid(0, 0);
#ifdef Q_OS_LINUX
        if (dieWithParent) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            // The parent may have died before the request took effect.
            if (::getppid() != parent)
                ::_exit(127);
        }
#else
        Q_UNUSED(dieWithParent);
        Q_UNUSED(parent);
#endif
    });
#else
    Q_UNUSED(dieWithParent);
#endif
}

bool leadsOwnGroup(qint64 pid)
{
#ifdef Q_OS_UNIX
    if (pid < 2)
        return false;
    return ::getpgid(pid_t(pid)) == pid_t(pid);
#else
    Q_UNUSED(pid);
    return false;
#endif
}

bool killGroup(qint64 groupId)
{
#ifdef Q_OS_UNIX
    // killpg(0) or our own group would end this program.
    if (groupId < 2 || pid_t(groupId) == ::getpgrp())
        return false;
    return ::killpg(pid_t(groupId), SIGKILL) == 0;
#else
    Q_UNUSED(groupId);
    return false;
#endif
}

bool groupExists(qint64 groupId)
{
#ifdef Q_OS_UNIX
    if (groupId < 2)
        return false;
    return ::killpg(pid_t(groupId), 0) == 0;
#else
    Q_UNUSED(groupId);
    return false;
#endif
}

} // namespace processgroup
