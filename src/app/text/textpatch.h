#pragma once

#include <QString>

// The one stretch in which two texts differ, found from their common start and end. Applying
// only that stretch to an editor leaves the caret and the view where they were whenever the
// change lies elsewhere.
namespace textpatch {

struct Span
{
    qsizetype start = 0;    // first differing position, the same in both texts
    qsizetype removed = 0;  // characters of `before` from `start` that differ
    qsizetype inserted = 0; // characters of `after` from `start` that take their place
};

Span changedSpan(const QString &before, const QString &after);

// Where a position of `before` lands in `after`: unchanged before the span, moved by the
// size difference after it, and at the end of the inserted text inside it.
qsizetype mapPosition(const Span &span, qsizetype position);

} // namespace textpatch
