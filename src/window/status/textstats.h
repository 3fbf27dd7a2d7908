#pragma once

#include <QString>

// The word counter shared by the status bar and the note index.
namespace textstats {

struct Counts
{
    int words = 0;
    int characters = 0; // UTF-16 code units
    int readingMinutes = 0;
};

// Words are maximal runs of non-space characters; minutes round up, at least 1 with a word.
// A rate below 1 counts as 200 words per minute.
Counts count(const QString &text, int wordsPerMinute);

} // namespace textstats
