#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace linechanges {
struct Result;
}

// Three-way merge of texts line by line: two edited versions against their common base.
// Pure functions, callable from any thread.
namespace textmerge {

struct Result
{
    bool ok = false;    // false when the line diff refused texts this large
    bool clean = false; // no group of edits conflicted
    QString text;       // the merged text with line feeds; empty unless ok and clean
    int conflicts = 0;
};

struct Edit
{
    int start = 0; // first base line replaced
    int end = 0;   // one past the last; equal to start for a pure insertion
    int side = 0;  // 0 ours, 1 theirs
    QStringList lines;
};

// With the option on, a side that only lacks the base's final line feed merges as if it had
// it, and different insertions at one place are both kept, theirs first.
Result merge3(const QString &base, const QString &ours, const QString &theirs, bool unionInserts);
Result merge(const QString &base, const QString &ours, const QString &theirs);

QList<Edit>
editsFromChanges(const linechanges::Result &changes, const QStringList &lines, int side);
// The base lines [from, to) with the side's edits of the group applied.
QStringList
applySide(const QStringList &base, const QList<Edit> &group, int side, int from, int to);

} // namespace textmerge
