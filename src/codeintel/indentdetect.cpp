#include "codeintel/indentdetect.h"

#include <array>

namespace indentdetect {

namespace {

constexpr int MaxWidth = 8;

} // namespace

Result detect(const QString &text, int maxLines, int maxChars)
{
    const QStringView view = QStringView(text).left(qMax(0, maxChars));
    int tabLines = 0;
    int spaceLines = 0;
    int previousSpaces = 0;
    std::array<int, MaxWidth + 1> deltas{};

    qsizetype start = 0;
    for (int line = 0; line < maxLines && start < view.size(); ++line) {
        qsizetype end = view.indexOf(u'\n', start);
        if (end < 0)
            end = view.size();
        const QStringView l = view.mid(start, end - start);
        start = end + 1;

        qsizetype i = 0;
        while (i < l.size() && l.at(i) == u' ')
            ++i;
        qsizetype content = i;
        while (content < l.size() && (l.at(content) == u' ' || l.at(content) == u'\t'))
            ++content;
        if (content >= l.size() || l.at(content) == u'\r')
            continue; // blank lines say nothing
        if (!l.isEmpty() && l.at(0) == u'\t') {
            ++tabLines;
            continue;
        }
        const int spaces = int(i);
        // " * " continues a block comment; its one space is alignment, not a level.
        if (spaces % 2 == 1 && l.at(i) == u'*')
            continue;
        if (spaces > 0)
            ++spaceLines;
        const int delta = qAbs(spaces - previousSpaces);
        if (delta > 0 && delta <= MaxWidth)
            ++deltas[delta];
        previousSpaces = spaces;
    }

    Result result;
    if (tabLines == 0 && spaceLines == 0)
        return result;
    result.found = true;
    if (tabLines > spaceLines) {
        result.useTabs = true;
        return result;
    }
    // The most frequent step between neighbouring lines; a tie goes to the smaller step, since
    // two levels at once also make the larger one. Steps of 1 count only when nothing else does.
    int best = 0;
    for (int w = 2; w <= MaxWidth; ++w) {
        if (deltas[w] > (best ? deltas[best] : 0))
            best = w;
    }
    if (best == 0)
        best = deltas[1] > 0 ? 1 : 4;
    result.width = best;
    return result;
}

} // namespace indentdetect
