#include "window/history/hunkmerge.h"

#include "app/text/linechanges.h"
#include "app/text/textcodec.h"

namespace hunkmerge {

namespace {

bool hasLineBreak(const QString &text)
{
    return text.contains(u'\n') || text.contains(u'\r');
}

// Drops one final LF; tells whether there was one.
bool chopFinalLf(QString &text)
{
    if (!text.endsWith(u'\n'))
        return false;
    text.chop(1);
    return true;
}

QStringList splitLines(const QString &text)
{
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

// The lines one side covers against the base: [s, e), empty for a pure deletion.
bool touches(int a, int n, const linechanges::Hunk &change)
{
    const int s = change.newStart;
    const int e = change.kind == linechanges::Deleted ? s : s + change.newCount;
    if (n == 0 || e == s)
        return a + n >= s && e >= a;
    return s < a + n && a < e;
}

bool touchesAny(int a, int n, const linechanges::Result &changes)
{
    for (const linechanges::Hunk &c : changes.hunks) {
        if (touches(a, n, c))
            return true;
    }
    return false;
}

Result run(const QString &mineIn, const QString &theirsIn, const QString &baseIn, bool withBase)
{
    Result r;
    r.baseUsed = withBase;
    QString mine = textcodec::convertLineEndings(mineIn, textcodec::Lf);
    QString theirs = textcodec::convertLineEndings(theirsIn, textcodec::Lf);
    QString base = textcodec::convertLineEndings(baseIn, textcodec::Lf);
    r.lineEnding = textcodec::detectLineEnding(hasLineBreak(mineIn) ? mineIn : theirsIn);

    const bool mineEnded = chopFinalLf(mine);
    const bool theirsEnded = chopFinalLf(theirs);
    chopFinalLf(base);
    r.finalNewline = mine.isEmpty() ? theirsEnded : mineEnded;

    const QStringList mineLines = splitLines(mine);
    const QStringList theirsLines = splitLines(theirs);
    if (mineLines.isEmpty() || theirsLines.isEmpty()) {
        if (!mineLines.isEmpty() || !theirsLines.isEmpty()) {
            Hunk h;
            h.changed = true;
            h.mineLines = mineLines;
            h.theirsLines = theirsLines;
            r.hunks << h;
        }
        return r;
    }

    const linechanges::Result changes
        = linechanges::compute(mine, theirs, linechanges::kLineLimit, linechanges::kCostLimit);
    if (!changes.computed) {
        r.ok = false;
        return r;
    }
    linechanges::Result toMine;
    linechanges::Result toTheirs;
    if (withBase) {
        toMine = linechanges::compute(base, mine, linechanges::kLineLimit, linechanges::kCostLimit);
        toTheirs
            = linechanges::compute(base, theirs, linechanges::kLineLimit, linechanges::kCostLimit);
        if (!toMine.computed || !toTheirs.computed)
            r.baseUsed = false;
    }

    int minePos = 0;
    int theirsPos = 0;
    auto emitShared = [&](int end) {
        if (end <= minePos)
            return;
        Hunk h;
        h.mineLines = mineLines.mid(minePos, end - minePos);
        h.theirsLines = h.mineLines;
        h.mineStart = minePos;
        h.theirsStart = theirsPos;
        r.hunks << h;
    };
    for (const linechanges::Hunk &c : changes.hunks) {
        emitShared(c.oldStart);
        const int theirsCount = c.kind == linechanges::Deleted ? 0 : c.newCount;
        Hunk h;
        h.changed = true;
        h.mineLines = mineLines.mid(c.oldStart, c.oldCount);
        h.theirsLines = theirsLines.mid(c.newStart, theirsCount);
        h.mineStart = c.oldStart;
        h.theirsStart = c.newStart;
        if (r.baseUsed) {
            const bool mineChanged = touchesAny(c.oldStart, c.oldCount, toMine);
            const bool theirsChanged = touchesAny(c.newStart, theirsCount, toTheirs);
            if (mineChanged != theirsChanged) {
                h.autoResolved = true;
                h.autoChoice = mineChanged ? Mine : Theirs;
            }
        }
        r.hunks << h;
        minePos = c.oldStart + c.oldCount;
        theirsPos = c.newStart + theirsCount;
    }
    emitShared(int(mineLines.size()));
    return r;
}

} // namespace

Result compare(const QString &mine, const QString &theirs, const QString &base)
{
    return run(mine, theirs, base, true);
}

Result compareTwo(const QString &mine, const QString &theirs)
{
    return run(mine, theirs, QString(), false);
}

QString compose(const Result &result, const QList<int> &choices)
{
    QStringList out;
    int i = 0;
    for (const Hunk &h : result.hunks) {
        if (!h.changed) {
            out << h.mineLines;
            continue;
        }
        const int choice = i < choices.size() ? choices.at(i) : Mine;
        ++i;
        if (choice == Theirs) {
            out << h.theirsLines;
        } else {
            out << h.mineLines;
            if (choice == Both)
                out << h.theirsLines;
        }
    }
    QString text = out.join(u'\n');
    if (!out.isEmpty() && result.finalNewline)
        text += u'\n';
    return textcodec::convertLineEndings(text, result.lineEnding);
}

QList<int> defaultChoices(const Result &result)
{
    QList<int> choices;
    for (const Hunk &h : result.hunks) {
        if (h.changed)
            choices << (h.autoResolved ? h.autoChoice : Mine);
    }
    return choices;
}

int openHunkCount(const Result &result)
{
    int open = 0;
    for (const Hunk &h : result.hunks) {
        if (h.changed && !h.autoResolved)
            ++open;
    }
    return open;
}

} // namespace hunkmerge
