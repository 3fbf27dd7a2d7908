#pragma once

#include "app/text/textxform.h"

#include <QString>
#include <QStringList>

class CodeEditor;

// Line, case and comment commands of the code editor, for the Edit menu and the comment key.
// Every command that changes text is one undo step.
namespace editcmd {

// Code points of a text: a surrogate pair counts once, as the editor's columns do.
int codePointCount(const QString &text);
QString lineWithoutBreak(const CodeEditor *editor, int line);
QString swapCaseText(const QString &text);

void moveLinesUp(CodeEditor *editor);
void moveLinesDown(CodeEditor *editor);
void duplicateLine(CodeEditor *editor);
void deleteLine(CodeEditor *editor);

void sortLines(CodeEditor *editor, bool ascending);
void reverseLines(CodeEditor *editor);
void removeDuplicateLines(CodeEditor *editor);
void removeBlankLines(CodeEditor *editor);
void trimTrailingWhitespace(CodeEditor *editor);
void trimLeadingWhitespace(CodeEditor *editor);
void simplifyWhitespace(CodeEditor *editor);
void tabsToSpaces(CodeEditor *editor, int tabWidth);
void leadingSpacesToTabs(CodeEditor *editor, int tabWidth);
// The two tab conversions with the editor's own tab width (4 when it has none).
void tabsToSpaces(CodeEditor *editor);
void leadingSpacesToTabs(CodeEditor *editor);
void numberLines(CodeEditor *editor, const textxform::NumberingOptions &options);
void joinLines(CodeEditor *editor);

void toUpperCase(CodeEditor *editor);
void toLowerCase(CodeEditor *editor);
void toTitleCase(CodeEditor *editor);
void swapCase(CodeEditor *editor);
// Style 0 to 4 of textxform::CaseStyle; false when there is neither a selection nor a name at
// the caret.
bool convertNameStyle(CodeEditor *editor, int style);

void toggleLineComment(CodeEditor *editor, const QString &prefix);
void toggleBlockComment(CodeEditor *editor, const QString &open, const QString &close);

} // namespace editcmd
