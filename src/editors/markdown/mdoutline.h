#pragma once

#include <QList>
#include <QString>

class QTextDocument;

namespace mdext {
struct FenceState;
}

// The heading outline of a Markdown note: its headings, the heading a line belongs to, the
// heading that a reference such as "Chapter#Section" names, and the text of its section.
// Pure functions, computed on every call; any thread.
namespace mdoutline {

struct Heading
{
    int level = 1; // 1 to 6
    QString title;
    int line = 0; // 0-based, counted at "\n"
};

// The headings in line order, outside the leading front matter and fenced code.
QList<Heading> headings(const QString &text);
// One line of the heading scan, the lines taken without their "\r": advances the fence state
// and, when the line completes a heading (its own, or the setext title on the line before),
// stores it and returns true. `previous` is null on the first line after the front matter.
bool scanLine(mdext::FenceState &fence,
              const QString *previous,
              const QString &line,
              int index,
              Heading &out);
// Position of the last heading at or before the line; -1 when none.
int headingAt(const QList<Heading> &outline, int line);
// Position of the heading that "Title#Subtitle#..." names, each part a heading nested in the
// previous one's section; titles compare trimmed and case-folded. -1 when none.
int find(const QList<Heading> &outline, const QString &reference);
// Line of the heading that the reference names, -1 when none.
int headingLine(const QString &text, const QString &reference);
// The section of the heading at that position of the text's outline, heading line and
// subsections included, trimmed; empty when the position is out of range.
QString sectionText(const QString &text, int position);
QString sectionByRef(const QString &text, const QString &reference);
// The headings of a rendered document: each heading block's level (1..6), text and source line
// (-1 when the block carries none). GUI thread.
QList<Heading> fromDocument(const QTextDocument *document);

} // namespace mdoutline
