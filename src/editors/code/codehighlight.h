#pragma once

#include <QList>
#include <QString>

// A coloured stretch of code: start and length in UTF-16 units, style kind 0 comment,
// 1 keyword, 2 string, 3 number, 4 type, 5 preprocessor.
struct StyleRun
{
    int start = 0;
    int length = 0;
    int kind = -1;
};

// Colours code blocks of the previews and the formatted editor with the code editor's lexers,
// through one hidden Scintilla editor. GUI thread only.
namespace codehighlight {

// The styled runs of the code in text order, without overlaps; empty when the code is empty or
// no lexer exists for the language (a catalogue display name such as "Python").
QList<StyleRun> styleRuns(const QString &code, const QString &language);

// The catalogue language of a fence info word ("py", "c++", "python {.x}"); empty when none.
QString languageKey(const QString &fenceLanguage);

} // namespace codehighlight
