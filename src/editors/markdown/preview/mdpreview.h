#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Markdown to the HTML that the preview shows: CommonMark through cmark (raw HTML kept) and
// around it the note dialect, written for QTextBrowser's rich-text subset. GUI thread.
namespace mdpreview {

enum class Source {
    Note = 0, // a workspace note: front matter left out, #tags become links
    Text = 1, // any other Markdown, rendered whole
};

// The drawing services that the renderer calls. Until the painters exist these stay empty and
// drawn blocks and formulas are shown as their source. Huge notes are rendered on a worker
// thread, so painters must be safe to call from any thread.
struct Painters
{
    // A fenced block of a drawn kind (diagram, structure) as HTML; empty when the language is
    // no drawn kind or the block cannot be drawn (then `problem` tells why). Calendar blocks are
    // drawn by the renderer itself.
    std::function<QString(const QString &lang, const QString &code, int width, QString *problem)>
        fence;
    // A formula as HTML; empty when it cannot be drawn (then `problem` tells why).
    std::function<QString(const QString &tex, bool display, QString *problem)> math;
};
Painters &painters();

const QString &tocMarker();

// `textColor` is the text colour of the page (it colours calendar tables); an invalid colour
// means the default light one.
QString render(const QString &markdown,
               Source source,
               const QColor &codeBackground,
               const QList<QColor> &syntaxColors,
               int width,
               const QColor &textColor = QColor());

QString cmarkHtml(const QString &text);
QString renderBlock(const QString &text);
QString renderInline(const QString &text);
// renderInline of each text, with one parser run for all those that cannot start a block.
QStringList renderInlines(const QStringList &texts);
QString renderTable(const QStringList &lines);
bool continuesTable(const QString &line);
int indentOf(const QString &line);

// Callouts, details and footnotes.
QString renderCallout(const QString &kindWord, const QString &title, const QStringList &bodyLines);
QPair<QString, QString> calloutLook(const QString &kindWord);
QString renderDetails(const QString &text);
QString extractFootnotes(QString &text);

// Passes over the finished HTML.
QString addHeadingAnchors(const QString &html);
QString renderCodeBlocks(const QString &html,
                         const QColor &codeBackground,
                         const QList<QColor> &syntaxColors,
                         int width,
                         const QStringList &maths = {},
                         const QColor &textColor = QColor());
QString highlightCode(const QString &code,
                      const QString &language,
                      const QColor &codeBackground,
                      const QList<QColor> &syntaxColors);
QString unescapeHtml(const QString &text);
QString applyInlineExtras(const QString &html, bool withTags);
QString inlineExtras(const QString &segment, bool withTags);
QString replaceEmoji(const QString &text);
QString linkUrls(const QString &text);
QString linkTags(const QString &text);
QString applyImageSizes(const QString &html);
QString renderInlineMath(const QString &html, const QStringList &maths);

} // namespace mdpreview
