#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Two versions of a text ("mine" and "theirs") as an ordered list of shared and changed
// hunks, with per-hunk choices and, given their common base, automatic choices for hunks
// that only one side changed. Free of state, widgets and files.
namespace hunkmerge {

enum Choice { Mine = 0, Theirs = 1, Both = 2 };

struct Hunk
{
    bool changed = false;
    QStringList mineLines;
    QStringList theirsLines;
    int mineStart = 0;
    int theirsStart = 0;
    bool autoResolved = false;
    int autoChoice = Mine;
};

struct Result
{
    bool ok = true;        // false when the texts are too large to compare
    bool baseUsed = false; // a base was given and both comparisons against it succeeded
    QList<Hunk> hunks;
    int lineEnding = 1; // textcodec::LineEnding of the merged text
    bool finalNewline = false;
};

Result compare(const QString &mine, const QString &theirs, const QString &base);
Result compareTwo(const QString &mine, const QString &theirs);
// One choice per changed hunk, in order; missing choices take Mine.
QString compose(const Result &result, const QList<int> &choices);
QList<int> defaultChoices(const Result &result);
int openHunkCount(const Result &result);

} // namespace hunkmerge
