#pragma once

#include <QChar>
#include <QString>

// Small builders of Markdown text shared by the document readers, the writers and the index:
// escaping, block-start escaping and the inline markers of formatted text runs. Pure and
// reentrant; the two constant tables are built once on first use.
namespace mdbuild {

// The character format of one run of text.
struct RunStyle
{
    bool bold = false;
    bool italic = false;
    bool strike = false;
    bool code = false;
    int verticalAlign = 0; // > 0 superscript, < 0 subscript

    bool isPlain() const { return !bold && !italic && !strike && !code && verticalAlign == 0; }
};

// A backslash before every backslash, backtick, "*", "_", "[", "]" and "<".
QString escapeInline(const QString &text);

// Escapes a heading, quotation or list marker at the very start of the text; only the start is
// looked at, so a caller that needs every line escaped calls this once per line.
QString escapeBlockStart(const QString &text);

// The text wrapped in the style's markers. `prev` and `next` are the characters that stand
// right before and after the run in the finished Markdown (a space when there are none).
QString wrapRun(const QString &text, const RunStyle &style, QChar prev, QChar next);

// wrapRun of the text, escaped first unless the style is code.
QString formatRun(const QString &text, const RunStyle &style, QChar prev, QChar next);

// The character that will follow the current run, given the next run.
QChar nextRunChar(const QString &nextText, const RunStyle &nextStyle, bool nextRaw);

// "*[imagem]*", or "*[imagem: %1]*" with the description as it stands.
QString imagePlaceholder(const QString &description);

// imagePlaceholder of the alternative text, simplified and escaped.
QString imageAltPlaceholder(const QString &alt);

} // namespace mdbuild
