#include "window/status/textstats.h"

namespace textstats {

Counts count(const QString &text, int wordsPerMinute)
{
    Counts counts;
    counts.characters = int(text.size());
    bool inWord = false;
    for (const QChar c : text) {
        if (c.isSpace()) {
            inWord = false;
        } else if (!inWord) {
            inWord = true;
            ++counts.words;
        }
    }
    if (counts.words > 0) {
        const int rate = wordsPerMinute > 0 ? wordsPerMinute : 200;
        counts.readingMinutes = qMax(1, (counts.words + rate - 1) / rate);
    }
    return counts;
}

} // namespace textstats
