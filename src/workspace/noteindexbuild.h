#pragma once

#include "workspace/noteindexcache.h"

#include <QList>
#include <QString>

namespace notelinks {
class VaultIndex;
}

// Builds the note index of a workspace: every note's title, tags, aliases, front matter,
// words, links and backlinks, reusing the cached entry of every unchanged note and writing
// the cache back. Synchronous and reentrant; call it off the GUI thread.
namespace noteindex {

// Up to this many notes are indexed, and up to this much of each note is read.
constexpr int kMaxNotes = 10000;
constexpr qint64 kMaxNoteBytes = 4194304;

// Entries ordered by path, case ignored. `canvases`, when given, receives the canvas index
// the build computed on the way.
QList<Entry> build(const QString &workspaceRoot, QList<CanvasEntry> *canvases = nullptr);

Entry scanNote(const QString &absPath,
               const QString &relPath,
               const QString &text,
               qint64 mtime,
               const notelinks::VaultIndex &index);

// The front matter, title, tags and aliases of a note's text, as scanNote finds them.
Entry entryFromText(const QString &absPath, const QString &relPath, const QString &text);

// Fills `frontmatter`, `listKeys` and `nestedKeys` of the entry.
void frontMatterFields(const QString &text, Entry *entry);

// The first image the body embeds, relative to the index's root; empty when none.
QString firstImage(const QString &absPath, const QString &body, const notelinks::VaultIndex &index);

} // namespace noteindex
