#pragma once

#include <QString>

// The ".editorconfig" settings that apply to one file, and the save clean-up they steer.
namespace editorconfig {

struct Settings
{
    bool indentStyleGiven = false;
    bool indentStyleTab = false;
    int indentSize = 0; // below 1 when absent
    int tabWidth = 0;   // below 1 when absent
    QString endOfLine;  // "lf", "crlf", "cr" or empty
    QString charset;    // lower case, empty when absent
    bool trimTrailing = false;
    bool trimTrailingGiven = false;
    bool finalNewline = false;
    bool finalNewlineGiven = false;

    bool isEmpty() const;
};

// Reads the ".editorconfig" files of the file's folder and its parents (up to a file that
// says root = true, at most 32 levels, files of at most 65536 bytes); nearer files and later
// sections win. An empty path or no file gives the empty result.
Settings lookup(const QString &filePath);

// Whether an editorconfig glob, read in `configDir`, matches the absolute `filePath`.
bool globMatches(const QString &glob, const QString &configDir, const QString &filePath);

// With trim, blanks and tabs directly before each "\n" or "\r\n" and at the very end are
// removed; with finalNewline a non-empty text that does not end with "\n" or "\r" gets eol
// ("\n" when eol is empty).
QString cleanupText(const QString &text, bool trim, bool finalNewline, const QString &eol);

} // namespace editorconfig
