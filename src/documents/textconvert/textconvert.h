#pragma once

#include "app/text/formatter/formatter.h"

#include <QList>
#include <QString>

#include <optional>

// Conversions of a text between notations (JSON, JSON Lines, Base64, URL encoding, HTML
// entities, JSON string literals, Unix timestamps and ISO dates, ...): detection of the format
// of a text, a precheck per kind that says why a kind would not apply, and the run of one kind.
// Free functions without state.
namespace textconvert {

enum class Format : int {
    Text = 0,
    Json = 1,
    JsonLines = 2,
    JsonString = 3,
    Yaml = 4,
    Xml = 5,
    Html = 6,
    Csv = 7,
    MarkdownTable = 8,
    Query = 9,
    Base64 = 10,
    UrlEncoded = 11,
    UnixTimestamp = 12,
    IsoDate = 13,
    Markdown = 14,
    Sql = 15,
};

enum Kind : int {
    JsonLinesToArray = 0,
    JsonToJsonLines = 1,
    JsonToYaml = 2,
    JsonToXml = 3,
    JsonToCsv = 4,
    JsonToMarkdownTable = 5,
    JsonToQuery = 6,
    YamlToJson = 7,
    XmlToJson = 8,
    CsvToMarkdownTable = 9,
    CsvToJson = 10,
    CsvToSqlInsert = 11,
    MarkdownTableToCsv = 12,
    MarkdownTableToJson = 13,
    HtmlToMarkdown = 14,
    MarkdownToHtml = 15,
    QueryToJson = 16,
    Base64Encode = 17,
    Base64Decode = 18,
    UrlEncode = 19,
    UrlDecode = 20,
    HtmlEscape = 21,
    HtmlUnescape = 22,
    TextToJsonString = 23,
    JsonStringToText = 24,
    EpochToIso = 25,
    IsoToEpoch = 26,
    KeysToCamelCase = 27,
    KeysToPascalCase = 28,
    KeysToSnakeCase = 29,
    KeysToKebabCase = 30,
};

enum class Problem : int {
    None = 0,
    Empty = 1,
    Syntax = 2,
    TooDeep = 3,
    NotJson = 4,
    NotJsonLines = 5,
    AlreadyJsonLines = 6,
    NotYaml = 7,
    AlreadyJson = 8,
    NotXml = 9,
    NotRows = 10,
    NotFlatObject = 11,
    NotCsv = 12,
    NotMarkdownTable = 13,
    NotHtml = 14,
    NotBase64 = 15,
    BinaryContent = 16,
    NothingEncoded = 17,
    NoEntities = 18,
    NotJsonString = 19,
    BadTimestamp = 20,
    BadIsoDate = 21,
    NotQuery = 22,
    NoNameChanges = 23,
    NameCollision = 24,
    YamlTooLarge = 25,
};

enum class Note : int {
    AttributesAsKeys = 0,
    MixedText = 1,
    CommentsDropped = 2,
    TypedValues = 3,
    Flattened = 4,
    AssumedUtc = 5,
};

struct MenuGroup
{
    QString title;
    QList<int> kinds;
    QList<int> separatorsBefore; // positions in kinds before which a separator stands
};

struct Options
{
    QString indent = QStringLiteral("    ");
    QString newline = QStringLiteral("\n");
    QString prefix; // white space that begins the first selected line
    QString tableName = QStringLiteral("tabela");
    QString columnPattern = QStringLiteral("coluna_%1");
};

struct Result
{
    std::optional<QString> output;
    Problem problem = Problem::None;
    formatter::Result diagnostic; // the formatter's refusal; error 0 when there is none
    int diagnosticKind = 0;       // the formatter::Format the diagnostic belongs to
    int line = 0;
    int column = 0;
    QString detail;
    QList<Note> notes;
    Format outputFormat = Format::Text;
    int count = 0;
};

// ---- catalogue
QList<int> allKinds();
QString title(int kind);
QString styleName(int kind);
bool isNameStyle(int kind);
int nameStyleOf(int kind);
Format inputFormat(int kind);
Format outputFormatOf(int kind);
QList<MenuGroup> menuGroups();
QString keysMenuTitle();
QString formatName(int format);
QString suffixFor(int format);
QString problemText(Problem problem);
QString noteText(Note note);
Result failed(Problem problem);
// Whether this build can run the kind; the menus list only these.
bool isAvailable(int kind);

// ---- detection, precheck and runs
Format detect(const QString &text, const QString &languageHint);
Problem precheck(int kind, const QString &text, Format detected);
Result convert(int kind, const QString &text, const Options &options);
QString errorMessage(const Result &result);
QString shortErrorMessage(const Result &result);

// ---- encodings and small conversions
bool bytesAsText(const QByteArray &bytes, QString *out);
bool decodeBase64Text(const QString &text, QString *out);
bool decodePercentText(const QString &text, QString *out);
QString percentEncode(const QString &text);
QString jsonQuote(const QString &text);
// Whether the text is one quoted JSON string; its decoded value goes to out when given.
bool readJsonString(const QString &text, QString *out);

// ---- object keys in another naming style (0 camelCase, 1 PascalCase, 2 snake_case,
// 3 kebab-case); only the keys change, every other character of the text stays
struct RenameResult
{
    QString text;
    int changed = 0;
    QString collision; // the first new name two keys of one object would share
};
RenameResult renameKeys(const QString &text, int style);

// ---- dates and timestamps (UTC)
QStringList splitLines(const QString &text);
bool epochToIso(const QString &line, QString *out);
bool isoToEpoch(const QString &line, QString *out, bool *assumedUtc);

} // namespace textconvert
