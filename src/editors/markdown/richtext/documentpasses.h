#pragma once

class QTextDocument;

// Passes over a freshly filled formatted document that mark what only whole lines reveal.
namespace wysiwyg {

// The "[!TYPE] title" line that opens a quote becomes one callout-header span, unless the
// marker carries formatting of its own.
void markCalloutHeaders(QTextDocument *document);
// Container fences (":::name title", ":::", "<details>", "</details>") and definition markers.
void markContainerLines(QTextDocument *document);
// A <kbd>, <mark>, <sub> or <sup> pair and its content become one span showing the content.
void foldInlineHtmlTags(QTextDocument *document);

} // namespace wysiwyg
