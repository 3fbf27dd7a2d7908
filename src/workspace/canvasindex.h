#pragma once

#include "workspace/noteindexcache.h"

#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace jsoncanvas {
struct Canvas;
}
namespace notelinks {
class VaultIndex;
}

// The canvas index of a workspace: the files every canvas points at and the tags and aliases
// of its front-matter metadata, reusing the cached entry of every unchanged canvas.
namespace noteindex {

constexpr int kMaxCanvases = 2000;
constexpr qint64 kMaxCanvasBytes = 4194304;

// Brings the canvas cache up to date and returns the entries in file-list order. An empty
// cache path means the one beside the note-index cache of the index's root.
QList<CanvasEntry> canvasEntries(const notelinks::VaultIndex &index, const QString &cachePath);

void canvasTagsAndAliases(const jsoncanvas::Canvas &canvas, CanvasEntry *entry);

// The string values of the pairs whose key is one of the two names (case ignored); strings
// are split at commas when asked.
QStringList metaValues(const QList<QPair<QString, QJsonValue>> &pairs,
                       const QString &name,
                       const QString &otherName,
                       bool splitCommas);

// Writes the canvas cache unless it already holds exactly these lines; no file is created for
// an empty list.
void writeCanvasCache(const QString &canvasCachePath, const QList<CanvasEntry> &entries);

} // namespace noteindex
