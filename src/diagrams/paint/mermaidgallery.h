#pragma once

#include <QList>
#include <QString>

// The catalogue of diagram kinds that the diagram picker offers, and their example blocks.
namespace mermaidpaint {

struct GalleryEntry
{
    int kind = 0;  // the example kind handed to mermaid::exampleSource
    int group = 0; // 0 to 3, see galleryGroupName
    bool featured = false;
    QString title;
    QString description;
};

// Stand-in until the diagram compilers are built: only the kinds whose examples are already
// written are listed, in gallery order.
QList<GalleryEntry> templateGallery();
QString galleryGroupName(int group);

} // namespace mermaidpaint

namespace mermaid {

// The example of a kind as a whole fenced block; unknown kinds give the flowchart.
QString exampleSource(int kind);

} // namespace mermaid
