#include "codeintel/text/textmerge.h"

#include "app/text/linechanges.h"
#include "app/text/textcodec.h"

#include <algorithm>

namespace textmerge {

QList<Edit> editsFromChanges(const linechanges::Result &changes, const QStringList &lines, int side)
{
    QList<Edit> edits;
    for (const linechanges::Hunk &h : changes.hunks) {
        Edit e;
        e.start = h.oldStart;
        e.end = h.oldStart + h.oldCount;
        e.side = side;
        if (h.kind != linechanges::Deleted)
            e.lines = lines.mid(h.newStart, h.newCount);
        edits.append(e);
    }
    return edits;
}

QStringList applySide(const QStringList &base, const QList<Edit> &group, int side, int from, int to)
{
    QStringList out;
    int line = from;
    for (const Edit &e : group) {
        if (e.side != side)
            continue;
        while (line < e.start)
            out.append(base.at(line++));
        out.append(e.lines);
        line = e.end;
    }
    while (line < to)
        out.append(base.at(line++));
    return out;
}

Result
merge3(const QString &baseIn, const QString &oursIn, const QString &theirsIn, bool unionInserts)
{
    Result result;
    result.ok = true;
    const QString base = textcodec::convertLineEndings(baseIn, textcodec::Lf);
    QString ours = textcodec::convertLineEndings(oursIn, textcodec::Lf);
    QString theirs = textcodec::convertLineEndings(theirsIn, textcodec::Lf);

    bool addedToOurs = false;
    if (unionInserts && base.endsWith(u'\n')) {
        if (!ours.isEmpty() && !ours.endsWith(u'\n')) {
            ours += u'\n';
            addedToOurs = true;
        }
        if (!theirs.isEmpty() && !theirs.endsWith(u'\n'))
            theirs += u'\n';
    }

    const QStringList baseLines = base.split(u'\n');
    const QStringList ourLines = ours.split(u'\n');
    const QStringList theirLines = theirs.split(u'\n');

    const linechanges::Result toOurs
        = linechanges::compute(base, ours, linechanges::kLineLimit, linechanges::kCostLimit);
    const linechanges::Result toTheirs
        = linechanges::compute(base, theirs, linechanges::kLineLimit, linechanges::kCostLimit);
    if (!toOurs.computed || !toTheirs.computed) {
        result.ok = false;
        return result;
    }

    QList<Edit> edits = editsFromChanges(toOurs, ourLines, 0);
    edits.append(editsFromChanges(toTheirs, theirLines, 1));
    // Stable, so that among equal edits ours stays before theirs.
    std::stable_sort(edits.begin(), edits.end(), [](const Edit &a, const Edit &b) {
        return a.start != b.start ? a.start < b.start : a.end < b.end;
    });

    QStringList out;
    int next = 0;
    for (qsizetype i = 0; i < edits.size();) {
        const int from = edits.at(i).start;
        int to = edits.at(i).end;
        QList<Edit> group{edits.at(i)};
        // Overlapping edits and edits that merely touch form one group.
        for (++i; i < edits.size() && edits.at(i).start <= to; ++i) {
            to = std::max(to, edits.at(i).end);
            group.append(edits.at(i));
        }
        while (next < from)
            out.append(baseLines.at(next++));

        const bool hasOurs
            = std::any_of(group.cbegin(), group.cend(), [](const Edit &e) { return e.side == 0; });
        const bool hasTheirs
            = std::any_of(group.cbegin(), group.cend(), [](const Edit &e) { return e.side == 1; });
        if (!hasOurs || !hasTheirs) {
            out.append(applySide(baseLines, group, group.first().side, from, to));
        } else {
            const QStringList mine = applySide(baseLines, group, 0, from, to);
            const QStringList other = applySide(baseLines, group, 1, from, to);
            const bool onlyInserts
                = std::all_of(group.cbegin(), group.cend(), [from](const Edit &e) {
                      return e.start == from && e.end == from;
                  });
            if (mine == other) {
                out.append(mine);
            } else if (unionInserts && onlyInserts) {
                out.append(other);
                out.append(mine);
            } else {
                ++result.conflicts;
            }
        }
        next = to;
    }
    while (next < baseLines.size())
        out.append(baseLines.at(next++));

    result.clean = result.conflicts == 0;
    if (result.clean) {
        result.text = out.join(u'\n');
        if (addedToOurs && result.text.endsWith(u'\n'))
            result.text.chop(1);
    }
    return result;
}

Result merge(const QString &base, const QString &ours, const QString &theirs)
{
    return merge3(base, ours, theirs, false);
}

} // namespace textmerge
