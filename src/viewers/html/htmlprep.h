#pragma once

#include <QString>

// Text functions of the HTML preview: which engine a page needs, whether it sets its own page
// colours, and the rewrite that lets the light engine (no CSS grid, no gap, no inline SVG) lay a
// page out sensibly. Reentrant; the compiled patterns are built once on first use.
namespace htmlprep {

struct NormalizedHtml
{
    QString html;
    int gridContainers = 0; // style rules and inline styles whose grid display was rewritten
    int gapRules = 0;       // child-margin rules made from gap declarations
    int inlineSvgs = 0;     // inline SVG elements turned into images
};

// True for pages with scripts, canvases, frames, or remote sources, links or imports.
bool needsWebEngine(const QString &page);

// True when the page sets its own background or text colour.
bool hasOwnPageColours(const QString &page);

NormalizedHtml normalizeForLightEngine(const QString &page);

// Every inline SVG element becomes an image with the SVG as a base64 data URL; `count`, when
// given, receives the number replaced.
QString inlineSvgToImages(const QString &page, int *count = nullptr);

// Grid containers become wrapping flex containers with a flex basis for their children, and
// gaps become child margins. The counts, when given, are set.
QString rewriteStyleSheet(const QString &css, int *gridCount = nullptr, int *gapCount = nullptr);

// "display: grid" and "display: inline-grid" as wrapping flex displays.
QString gridToFlexDisplay(const QString &text);

} // namespace htmlprep
