#include "app/text/textpatch.h"

namespace textpatch {

Span changedSpan(const QString &before, const QString &after)
{
    const qsizetype common = qMin(before.size(), after.size());
    qsizetype start = 0;
    while (start < common && before.at(start) == after.at(start))
        ++start;
    // Never split a surrogate pair.
    if (start > 0 && start < before.size() && before.at(start).isLowSurrogate())
        --start;
    qsizetype tail = 0;
    while (tail < common - start
           && before.at(before.size() - 1 - tail) == after.at(after.size() - 1 - tail))
        ++tail;
    if (tail > 0 && before.size() - tail < before.size()
        && before.at(before.size() - tail).isLowSurrogate())
        --tail;
    Span span;
    span.start = start;
    span.removed = before.size() - tail - start;
    span.inserted = after.size() - tail - start;
    return span;
}

qsizetype mapPosition(const Span &span, qsizetype position)
{
    if (position <= span.start)
        return position;
    if (position >= span.start + span.removed)
        return position - span.removed + span.inserted;
    return span.start + span.inserted;
}

} // namespace textpatch
