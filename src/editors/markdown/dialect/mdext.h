#pragma once

#include <QChar>
#include <QList>
#include <QPair>
#include <QRegularExpressionMatch>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <algorithm>

class QRegularExpression;

// Scanners of the note dialect: inline spans, fenced code, comments, markers, display maths and
// the placeholders that keep parts of the dialect away from the CommonMark parser. Positions count
// UTF-16 units. Pure functions: the compiled patterns are built once and only read afterwards.
namespace mdext {

// Where `needle` first stands in `text` from `from` on, or -1: a search for its first
// character and a compare at each hit, far quicker than a general substring search on the
// lines and segments scanned here. Case-insensitive only for needles whose first letter no
// non-ASCII character folds to.
inline qsizetype find(QStringView text,
                      QLatin1StringView needle,
                      qsizetype from = 0,
                      Qt::CaseSensitivity cs = Qt::CaseSensitive)
{
    if (needle.isEmpty())
        return from <= text.size() ? from : -1;
    const QChar first = QLatin1Char(needle.front());
    const QChar other
        = cs == Qt::CaseInsensitive ? (first.isUpper() ? first.toLower() : first.toUpper()) : first;
    qsizetype a = text.indexOf(first, from);
    qsizetype b = other == first ? -1 : text.indexOf(other, from);
    while (a >= 0 || b >= 0) {
        const qsizetype at = a < 0 ? b : b < 0 ? a : std::min(a, b);
        if (at + needle.size() > text.size())
            return -1;
        if (text.sliced(at, needle.size()).compare(needle, cs) == 0)
            return at;
        if (at == a)
            a = text.indexOf(first, at + 1);
        if (at == b)
            b = text.indexOf(other, at + 1);
    }
    return -1;
}

inline bool
holds(QStringView text, QLatin1StringView needle, Qt::CaseSensitivity cs = Qt::CaseSensitive)
{
    return find(text, needle, 0, cs) >= 0;
}

enum class SpanKind : int {
    Code = 0,
    Comment = 1,
    Embed = 2,
    WikiLink = 3,
    Highlight = 4,
    Strike = 5,
    Emoji = 6,
    Superscript = 7,
    Subscript = 8,
    FootnoteRef = 9,
    InlineFootnote = 10,
    CrossRef = 11,
    Citation = 12,
    Tag = 13,
    Url = 14,
    Math = 15,
    TemplateQuestion = 16,
};

struct Span
{
    int kind = 0;
    int start = 0;
    int length = 0;
    QString text;
    QString inner;
    QString extra;
};

struct SpanRule
{
    SpanKind kind;
    const char *pattern;
    int innerGroup;
    int extraGroup;
    // Text that every match holds (either one, when two are given): a text without it is not
    // searched with the pattern at all.
    const char *needs = nullptr;
    const char *orNeeds = nullptr;
};

// The 20 rules in priority order (a lower row wins at equal start).
const QList<SpanRule> &spanRules();

// The rules' patterns compiled and optimised, in table order. Compiles on every call; the
// scanner keeps one list for the life of the process.
QList<QRegularExpression> compileSpanPatterns();

// One match of one rule before ranking.
struct SpanCandidate
{
    qint64 start = 0;
    qint64 length = 0;
    int row = 0;
    QRegularExpressionMatch match;
};

// Earlier start first; at the same start the lower row; then the longer match.
bool spanCandidateBefore(const SpanCandidate &a, const SpanCandidate &b);

struct FenceState
{
    QChar fenceChar;
    int fenceLength = 0;
};

QList<Span> scanSpans(const QString &text);
QString maskSpans(const QString &text, QChar fill);

bool isFenceLine(const QString &line);
// 0 outside fenced code, 1 opening fence line, 2 inside, 3 closing fence line.
int fenceStep(FenceState &state, const QString &line);

// Indexes of the "%%" comment-block delimiter lines outside fenced code, in pairs.
QList<int> commentBlockLines(const QStringList &lines);
QString stripComments(const QString &text);

// Where the citation key typed before `cursor` starts (just after its "@"), or -1 when the
// cursor is not in a citation key; cross-reference labels ("@fig:" and the like) are no keys.
int citationKeyStart(const QString &line, int cursor);

bool isTocMarker(const QString &line);
bool isFilesMarker(const QString &line);

// Length of a definition-list marker (":" and white space) at the start of the line, 0 when none.
int definitionMarkerLength(const QString &line);
// Removes a leading "[ ] ", "[x] " or "[X] "; the flags tell the mark.
bool stripTaskMarker(QString &text, bool *ticked = nullptr, bool *upperMark = nullptr);
// "\newpage", "\pagebreak", "\clearpage" or an empty page-break div, alone on the line.
bool isPageBreak(const QString &line);

QPair<QString, QString> mathBlockDelimiters(const QString &trimmedLine);
int mathBlockLength(const QStringList &lines, int index);
QString normalizeMathDelimiters(const QString &math);
QString convertMathToDollars(const QString &text);
int nextFootnoteNumber(const QString &text);

// Placeholders.
bool isEscapablePunct(QChar c);
QString protectEscapes(const QString &text, QStringList *escapes);
QString protectMath(const QString &text, QStringList *maths);
QString protectInline(const QString &text, QStringList *escapes, QStringList *maths);
QString protectFootnoteDefinitions(const QString &text, QStringList *labels);
int escapePlaceholderAt(const QString &text, int position, int *length);
QString restoreEscapes(const QString &text, const QStringList &escapes);
QString unescapeRun(const QString &run);
QString restoreMath(const QString &text, const QStringList &maths);
QString restoreFootnoteDefinitions(const QString &text, const QStringList &labels);
bool hasMathPlaceholders(const QString &text);
const QRegularExpression &mathPlaceholderPattern();

// The inline maths spans replaced by maths placeholders, the spans appended to `maths`.
inline QString extractMath(const QString &text, QStringList *maths)
{
    return protectMath(text, maths);
}

QString splitSizeSuffix(const QString &text, int *width = nullptr, int *height = nullptr);
// The alternative text with the size suffix that splitSizeSuffix reads back ("|W" or "|WxH").
QString altWithSize(const QString &alt, int width, int height);
QString headingAnchorId(int number);

} // namespace mdext
