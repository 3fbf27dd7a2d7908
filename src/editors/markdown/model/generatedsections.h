#pragma once

#include "academic/frontpages/pretextual.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QTextBlock;
class QTextCursor;
class QTextDocument;

// Passes that turn the markers of a filled note into what a reader expects to see: link texts
// instead of link syntax, anchored headings, a linked table of contents, formatted citations and
// references, and the lines of generated front pages. The data comes from the caller.
namespace wysiwyg {

struct HeadingEntry
{
    int level = 0;
    QString text;
    QString anchor; // "mdh-N", headings numbered from 0 in document order
};

// Takes a citation without its brackets, gives the text to show (empty: leave it).
using CitationFormatFn = std::function<QString(const QString &citation)>;

int applyDisplayTexts(QTextDocument *document);
QString wikiLinkDisplay(const QString &source);
QList<HeadingEntry> anchorHeadings(QTextDocument *document);
bool fillTableOfContents(QTextDocument *document,
                         const QList<HeadingEntry> &headings,
                         const QString &title);
// Whether the nearest non-blank block before `block` is a heading that already titles it.
bool headingPrecedes(const QTextBlock &block, bool references, const QString &title);
QStringList citationKeys(QTextDocument *document);
int renderCitations(QTextDocument *document, const CitationFormatFn &format);
bool fillBibliography(QTextDocument *document, const QString &title, const QStringList &entries);
// Text with "**bold**" and "*italic*" stretches, inserted at the cursor.
void insertEmphasized(QTextCursor &cursor, const QString &text);
int fillFrontPages(QTextDocument *document,
                   const QList<academic::FrontLine> &cover,
                   const QList<academic::FrontLine> &titlePage,
                   const QList<academic::FrontLine> &approvalPage);

} // namespace wysiwyg
