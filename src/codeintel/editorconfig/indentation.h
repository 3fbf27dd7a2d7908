#pragma once

#include <QString>

// Beside the EditorConfig reader: the guess of a text's indentation, and the clean-up of
// trailing blanks and the final line ending before a save. Pure functions.
namespace editorconfig {

struct IndentGuess
{
    bool detected = false; // the text gave enough evidence
    bool useTabs = false;
    int width = 0; // columns of one step with spaces; 0 for tabs and when nothing was detected
};

// Looks at no more than maxLines lines and maxChars characters.
IndentGuess detectIndentation(const QString &text, int maxLines, int maxChars);
// Removes blanks before line ends and at the end; adds lineEnding ("\n" when empty) to a
// non-empty text that does not end with one.
QString cleanForSave(const QString &text,
                     bool trimTrailing,
                     bool ensureFinalNewline,
                     const QString &lineEnding);

} // namespace editorconfig
