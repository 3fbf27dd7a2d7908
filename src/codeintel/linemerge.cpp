#include "codeintel/linemerge.h"

#include "app/text/linechanges.h"
#include "app/text/textcodec.h"

#include <QStringList>

#include <algorithm>

namespace linemerge {

namespace {

struct Change
{
    int from = 0; // first base line replaced
    int to = 0;   // one past the last base line replaced
    QStringList lines;
};

QList<Change> changesOf(const linechanges::Result &r, const QStringList &side)
{
    QList<Change> out;
    for (const linechanges::Hunk &h : r.hunks) {
        Change c;
        c.from = h.oldStart;
        c.to = h.oldStart + h.oldCount;
        const int count = h.kind == linechanges::Deleted ? 0 : h.newCount;
        for (int i = h.newStart; i < h.newStart + count && i < side.size(); ++i)
            c.lines << side.at(i);
        out << c;
    }
    return out;
}

// The side's text for base lines [from, to), with its changes inside that range applied.
QStringList sideText(const QStringList &base, const QList<Change> &changes, int from, int to)
{
    QStringList out;
    int line = from;
    for (const Change &c : changes) {
        while (line < c.from)
            out << base.at(line++);
        out << c.lines;
        line = c.to;
    }
    while (line < to)
        out << base.at(line++);
    return out;
}

} // namespace

Result threeWay(const QString &baseIn,
                const QString &localIn,
                const QString &remoteIn,
                bool tolerateMissingFinalNewline)
{
    QString base = textcodec::convertLineEndings(baseIn, textcodec::Lf);
    QString local = textcodec::convertLineEndings(localIn, textcodec::Lf);
    QString remote = textcodec::convertLineEndings(remoteIn, textcodec::Lf);
    bool dropFinalBreak = false;
    if (tolerateMissingFinalNewline && base.endsWith(QLatin1Char('\n'))) {
        if (!local.isEmpty() && !local.endsWith(QLatin1Char('\n'))) {
            local += QLatin1Char('\n');
            dropFinalBreak = true;
        }
        if (!remote.isEmpty() && !remote.endsWith(QLatin1Char('\n')))
            remote += QLatin1Char('\n');
    }

    Result out;
    const linechanges::Result toLocal
        = linechanges::compute(base, local, linechanges::kLineLimit, linechanges::kCostLimit);
    const linechanges::Result toRemote
        = linechanges::compute(base, remote, linechanges::kLineLimit, linechanges::kCostLimit);
    if (!toLocal.computed || !toRemote.computed)
        return out;
    out.completed = true;

    const QStringList baseLines = base.split(QLatin1Char('\n'));
    const QList<Change> ours = changesOf(toLocal, local.split(QLatin1Char('\n')));
    const QList<Change> theirs = changesOf(toRemote, remote.split(QLatin1Char('\n')));

    QStringList merged;
    int line = 0;
    int i = 0;
    int j = 0;
    while (i < ours.size() || j < theirs.size()) {
        // Start a cluster with the change that begins first, then pull in every change of
        // either side that overlaps or touches it; touching edits count as one conflict.
        int from;
        int to;
        QList<Change> a;
        QList<Change> b;
        const bool takeOurs
            = j >= theirs.size() || (i < ours.size() && ours.at(i).from <= theirs.at(j).from);
        if (takeOurs) {
            a << ours.at(i);
            from = ours.at(i).from;
            to = ours.at(i).to;
            ++i;
        } else {
            b << theirs.at(j);
            from = theirs.at(j).from;
            to = theirs.at(j).to;
            ++j;
        }
        for (bool grew = true; grew;) {
            grew = false;
            while (i < ours.size() && ours.at(i).from <= to) {
                to = std::max(to, ours.at(i).to);
                a << ours.at(i++);
                grew = true;
            }
            while (j < theirs.size() && theirs.at(j).from <= to) {
                to = std::max(to, theirs.at(j).to);
                b << theirs.at(j++);
                grew = true;
            }
        }

        while (line < from)
            merged << baseLines.at(line++);
        const QStringList mine = sideText(baseLines, a, from, to);
        const QStringList other = sideText(baseLines, b, from, to);
        if (a.isEmpty())
            merged << other;
        else if (b.isEmpty() || mine == other)
            merged << mine;
        else
            ++out.conflicts;
        line = to;
    }
    while (line < baseLines.size())
        merged << baseLines.at(line++);

    out.clean = out.conflicts == 0;
    if (out.clean) {
        out.merged = merged.join(QLatin1Char('\n'));
        if (dropFinalBreak && out.merged.endsWith(QLatin1Char('\n')))
            out.merged.chop(1);
    }
    return out;
}

} // namespace linemerge
