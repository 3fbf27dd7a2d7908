#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// The tasks of task boards (".zut" bundles) read straight from the bundle's record files,
// without the task database. Usable from any thread.
namespace agenda {

struct Task
{
    QString id;
    QString title;
    QDate fixedStart; // each invalid when absent or not "yyyy-MM-dd"
    QDate fixedEnd;
    QDate due;
    QString status; // the id of the task's status record
    QString statusName;
    QString statusColor;
    bool done = false; // the status is the board's last column (greatest "rank")
    QString workspaceName;
    QString workspacePath;
    QString boardPath;
};

struct Board
{
    QString workspaceName;
    QString workspacePath;
    QString boardPath;
    QList<Task> tasks; // deleted records left out, in order of first appearance
};

// An unreadable bundle gives a board without tasks.
Board readBoard(const QString &boardPath,
                const QString &workspaceName,
                const QString &workspacePath);

// The ".zut" folders directly in the workspace folder and one level below, not looking into
// build and dependency folders; absolute paths sorted by name at each level.
QStringList findBoards(const QString &workspacePath);

} // namespace agenda
