#pragma once

#include <QString>

#include <optional>

// Pretty-prints, compacts and checks structured text held in memory: JSON, JSON Lines, JSONC,
// XML and SQL. Errors are values with a place (offset, line, column) and the offending token;
// callers word the messages. Nothing here keeps state between calls.
namespace formatter {

enum Format : int { None = 0, Json = 1, JsonLines = 2, Jsonc = 3, Xml = 4, Sql = 5 };

enum class Mode : int { Pretty = 0, Compact = 1 };

enum Error : int {
    NoError = 0,
    Empty = 1,
    Unexpected = 2,
    UnterminatedString = 3,
    BadEscape = 4,
    ControlCharacter = 5,
    BadNumber = 6,
    BadLiteral = 7,
    UnquotedKey = 8,
    SingleQuote = 9,
    ExpectedKey = 10,
    MissingComma = 11,
    MissingColon = 12,
    TrailingComma = 13,
    Unclosed = 14,
    MismatchedClose = 15,
    TrailingContent = 16,
    CommentNotAllowed = 17,
    UnterminatedComment = 18,
    XmlNotWellFormed = 19,
    TooDeep = 20,
};

struct Options
{
    Mode mode = Mode::Pretty;
    QString indent;                         // one level; empty: four spaces (JSON) or two (XML)
    QString newline = QStringLiteral("\n"); // empty: "\n"
    QString prefix;                         // written after every line break the formatter makes
};

struct Result
{
    std::optional<QString> text;
    int error = NoError;
    int offset = -1;
    int line = 0;
    int column = 0;
    QString detail;  // the offending token
    QString message; // the XML reader's own words (code 19)
    int usedFormat = None;
};

struct LineColumn
{
    int line = 1;
    int column = 1;
};

Result format(Format format, const QString &text, const Options &options = Options());
Result check(Format format, const QString &text);

Format formatForSuffix(const QString &suffix);
bool canFormat(const QString &suffix);
// The kinds the formatter parses itself (JSON, JSON Lines, JSONC, XML): these compact and check.
bool isJsonOrXml(int kind);
bool hasChecker(Format format);
Format detect(const QString &text);
QString formatName(int format);

// The text pretty-printed as JSON or XML when its first meaningful character says so.
std::optional<QString> autoFormat(const QString &text);

int mapPosition(const QString &input, int position, const QString &formatted);
Result jsonLinesToArray(const QString &text, const Options &options = Options());
Result jsonToLines(const QString &text, const Options &options = Options());
LineColumn lineColumnAt(const QString &text, int offset);
bool sameCompactForm(Format format, const QString &a, const QString &b);
Result formatJsonLines(const QString &text, const Options &options, bool checkOnly);
bool looksLikeJsonLines(const QString &text);
bool isBlank(const QString &text);
bool endsWithLineBreak(const QString &text);

// An error result at an offset of a text, with its line and column.
Result errorAt(const QString &text, int code, int offset, const QString &detail = QString());

// SQL is laid out by the SQL text subsystem, which registers its layout here. Without one,
// SQL text is not offered for formatting.
using SqlLayout = QString (*)(const QString &text);
void setSqlLayout(SqlLayout layout);
bool hasSqlLayout();

} // namespace formatter
