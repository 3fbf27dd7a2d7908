#pragma once

#include <QString>

class QTextCharFormat;
class QTextFragment;

// One run of a formatted document back to Markdown: breaks in the style they were written in,
// raw spans back to their source (or rebuilt when their text was edited), images with their
// size suffix, code with a safe backtick fence, and plain text with its markers and escapes.
namespace wysiwyg {

QString fragmentMarkdown(bool suppressBold, const QTextFragment &fragment);
// The same for a run given by its format and text (adjacent fragments of one format joined).
QString runMarkdown(bool suppressBold, const QTextCharFormat &format, const QString &text);

QString escapeInline(const QString &text);
QString linkDestination(const QString &destination);
// The source of a raw span whose shown text the user changed to `text`.
QString regenerateSpan(int kind, const QString &text, const QString &raw);
void splitOuterSpace(QString &core, QString &lead, QString &trail);

int inlineKindForMarker(const QString &marker);
QString markerForInlineKind(int kind);
// The marker of the one inline style the format carries, empty when it has none or several.
QString singleMarkerFor(const QTextCharFormat &format, bool suppressBold);
QString stripImageSize(const QString &alt, int &width);

} // namespace wysiwyg
