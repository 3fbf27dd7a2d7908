#pragma once

#include <QObject>

class QProcess;

// Process trees: every start of a process object puts the child into a process group of
// its own, so that the child and everything it starts can be ended together.
namespace scriptrun {

// The process group of one start of a QProcess, a child of that process object named
// "orvelle-tree-job". With kill-on-close, destroying it ends what is left of the group.
class TreeJob : public QObject
{
public:
    TreeJob(qint64 groupId, bool killOnClose, QProcess *process);
    ~TreeJob() override;

    qint64 groupId() const { return m_groupId; }
    bool killOnClose() const { return m_killOnClose; }
    // Ends every process of the group.
    void terminate();

private:
    qint64 m_groupId = 0;
    bool m_killOnClose = false;
};

// Binds every later start of the process to a new group; with killOnClose the tree also
// ends when the process object is destroyed or restarted, and when this program dies.
void attachJob(QProcess *process, bool killOnClose);
void attachKillOnCloseJob(QProcess *process);
// The tree ends only through killProcessTree or disposeProcess.
void attachTreeJob(QProcess *process);

// The object's direct child TreeJob, or null.
TreeJob *findTreeJob(QObject *object);

// Ends a running process and its tree; nothing for null or a process that is not running.
void killProcessTree(QProcess *process);

// Gives a process object up: ends its tree when it runs, silences all its signals, takes it
// from its parent and deletes it once it has finished.
void disposeProcess(QProcess *process);

} // namespace scriptrun
