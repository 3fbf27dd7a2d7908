#include "codeintel/runners/treejob.h"

#include "platform/processgroup.h"

#include <QProcess>

namespace scriptrun {

namespace {

const char kObjectName[] = "orvelle-tree-job";
const char kAttachedProperty[] = "zuTreeJobAttached";

} // namespace

TreeJob::TreeJob(qint64 groupId, bool killOnClose, QProcess *process)
    : QObject(process)
    , m_groupId(groupId)
    , m_killOnClose(killOnClose)
{
    setObjectName(QLatin1String(kObjectName));
}

TreeJob::~TreeJob()
{
    if (m_killOnClose)
        processgroup::killGroup(m_groupId);
}

void TreeJob::terminate()
{
    processgroup::killGroup(m_groupId);
}

void attachJob(QProcess *process, bool killOnClose)
{
    if (!process || process->property(kAttachedProperty).toBool())
        return;
    process->setProperty(kAttachedProperty, true);
    processgroup::prepareChild(process, killOnClose);
    QObject::connect(process, &QProcess::started, process, [process, killOnClose] {
        // The previous run's group closes first; with kill-on-close its leftovers end.
        delete findTreeJob(process);
        const qint64 pid = process->processId();
        // Without a group of its own the child runs unbound, as when a job cannot be made.
        if (!processgroup::leadsOwnGroup(pid))
            return;
        new TreeJob(pid, killOnClose, process);
    });
}

void attachKillOnCloseJob(QProcess *process)
{
    attachJob(process, true);
}

void attachTreeJob(QProcess *process)
{
    attachJob(process, false);
}

TreeJob *findTreeJob(QObject *object)
{
    if (!object)
        return nullptr;
    for (QObject *child : object->children()) {
        if (child->objectName() != QLatin1String(kObjectName))
            continue;
        if (auto *job = dynamic_cast<TreeJob *>(child))
            return job;
    }
    return nullptr;
}

void killProcessTree(QProcess *process)
{
    if (!process || process->state() == QProcess::NotRunning)
        return;
    if (TreeJob *job = findTreeJob(process))
        job->terminate();
    process->kill();
}

void disposeProcess(QProcess *process)
{
    if (!process)
        return;
    killProcessTree(process);
    QObject::disconnect(process, nullptr, nullptr, nullptr);
    process->setParent(nullptr);
    if (process->state() == QProcess::NotRunning)
        process->deleteLater();
    else
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
}

} // namespace scriptrun
