#pragma once

#include <QList>
#include <QString>

// git's machine-readable worktree list ("git worktree list --porcelain").
namespace worktree {

struct Entry
{
    QString path;   // with "/" as separator
    QString branch; // without "refs/heads/"; empty when none is given
    QString head;
    bool bare = false;
    bool detached = false;
    bool locked = false;
};

// The entries in output order; an entry without a "worktree" line or path is dropped.
QList<Entry> parseList(const QString &porcelain);

} // namespace worktree
