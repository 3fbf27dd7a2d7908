#pragma once

#include <QByteArray>
#include <QStringList>

#include <functional>

class QsciScintillaBase;

// Find engine of the code editor over Scintilla's UTF-8 document. Literal searches scan the
// document's bytes directly (Scintilla decides whole words, and case folding
// beyond ASCII); regular expressions run through QRegularExpression one line at a time (as
// Scintilla's own regex search does), with matches mapped back to byte positions. Scintilla's C++11
// regex mode is never used: libstdc++'s std::regex recurses per character and overflows the stack
// on long lines.
namespace codesearch {

// Scintilla's search flags.
enum Flag : int {
    WholeWord = 0x2,
    MatchCase = 0x4,
    RegExp = 0x00200000,
    Cxx11RegEx = 0x00800000,
};

int flagsFor(bool regex, bool caseSensitive, bool wholeWord);

struct Match
{
    long start = -1;
    long end = -1;
    QStringList captures; // regex only: group 0 first
};

// Visits the matches lying inside [from, to] in document order; the visitor returns
// false to stop. After an empty match the search goes on one character further.
void forEachMatch(const QsciScintillaBase *editor,
                  const QByteArray &pattern,
                  int flags,
                  long from,
                  long to,
                  bool wantCaptures,
                  const std::function<bool(const Match &)> &visit);

// Forward (from <= to): the first match inside [from, to]. Backward (from > to): the
// last match inside [to, from].
bool find(const QsciScintillaBase *editor,
          const QByteArray &pattern,
          int flags,
          long from,
          long to,
          Match *match);

// The replacement of a regex match: \0 to \9 insert groups, \\ a backslash, and
// \a \b \f \n \r \t \v their control characters.
QByteArray expandReplacement(const QString &replacement, const QStringList &captures);

} // namespace codesearch
