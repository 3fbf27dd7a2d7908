#pragma once

#include "editors/markdown/dialect/mdext.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QTime>

// Open task lines of Markdown notes ("- [ ] text"): the ripgrep pattern that finds them with
// the code-fence lines in one run, the fence tracker that drops tasks inside fenced code, and
// the parser of one line. Shared by the pending panel and the agenda; any thread.
namespace opentask {

struct OpenTask
{
    QString text; // after "[ ]", trimmed; empty when the line is no open task
    QDate date;
    QTime time;
    bool dateWritten = false; // the date was written as a calendar date
    QString path;             // filled by callers that need it
    int line = 0;
    QString workspaceName;
    QString workspaceRoot;
};

// File path to the fence that file is inside; a path has an entry only while inside one.
using FenceTable = QHash<QString, mdext::FenceState>;

QString linePattern();
QString fencePattern();
// Task candidates and fence lines, so that one run reports both in line order.
QString searchPattern();

// True for a fence line, which then updates the table; other lines leave it alone.
bool trackFence(FenceTable &table, const QString &path, const QString &line);

OpenTask parseLine(const QString &line, const QDate &today);

} // namespace opentask
