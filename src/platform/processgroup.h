#pragma once

#include <QtGlobal>

class QProcess;

// Process groups stand in for job objects here: a child started as the leader of a group of
// its own can be ended together with everything it started.
namespace processgroup {

// Whether this platform has process groups.
bool isSupported();

// Arranges that every start of the process makes the child the leader of a new process
// group; with dieWithParent the child is also killed when this program dies. Replaces any
// child-process modifier the process had; call it before the start.
void prepareChild(QProcess *process, bool dieWithParent);

// Whether the process with this id leads a group of its own.
bool leadsOwnGroup(qint64 pid);

// Kills every process of the group. Refuses our own group and ids below 2; false when the
// group is gone or refused.
bool killGroup(qint64 groupId);

// Whether a process of the group still exists.
bool groupExists(qint64 groupId);

} // namespace processgroup
