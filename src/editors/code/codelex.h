#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>

class QsciScintillaBase;

// Binds the languages of the catalogue to Scintilla's styling: the built-in lexers,
// their keyword lists and properties, their colours, and the program's own container
// lexers for CSV, environment files, DataStage exports and Oracle network files.
namespace codelex {

enum CustomLexer : int {
    None = 0,
    Csv = 1,
    Env = 2,
    Dsx = 3,
    NetConfig = 4,
};

// The Scintilla lexer that actually styles a catalogue lexer here. Scintilla 3.10 lacks
// a few of the catalogue's lexers; those fall back to the nearest one it has.
struct LexerBinding
{
    QByteArray lexer;      // name for SCI_SETLEXERLANGUAGE; empty when none
    QByteArray styleTable; // lexer whose style rules colour it
};
LexerBinding bindingFor(const QString &language);

bool hasLexer(const QString &language);
bool setupLexer(QsciScintillaBase *editor, const QString &language);
// colours: comment, keyword, string, number, preprocessor, type.
void applyStyles(QsciScintillaBase *editor, const QString &language, const QList<QColor> &colours);
bool isCommentOrString(const QString &language, int style);
int styleKind(const QString &language, int style);

CustomLexer customLexerFor(const QString &language);
bool customLexerFolds(CustomLexer kind);
void applyCustomColours(QsciScintillaBase *editor, CustomLexer kind, const QList<QColor> &colours);
int customStyleKind(CustomLexer kind, int style);
void styleRange(QsciScintillaBase *editor, CustomLexer kind, long start, long end);

// Line-level stylers, exposed for tests: each returns one style byte per input byte.
QByteArray styleCsvLine(const QByteArray &line, char delimiter);
QByteArray styleEnvLine(const QByteArray &line);
QByteArray styleNetConfigLine(const QByteArray &line);
char csvDelimiter(const QByteArray &sample);

} // namespace codelex
