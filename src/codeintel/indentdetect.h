#pragma once

#include <QString>

// Guessing a text's indentation from its indented lines.
namespace indentdetect {

struct Result
{
    bool found = false;
    bool useTabs = false;
    int width = 0; // spaces per level; 0 with tabs
};

// Looks at no more than maxLines lines and maxChars characters of the text.
Result detect(const QString &text, int maxLines, int maxChars);

} // namespace indentdetect
