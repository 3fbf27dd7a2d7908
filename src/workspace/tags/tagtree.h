#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The tags of a workspace's notes as a tree: nested tags ("projeto/cliente") split at "/" into
// one node per level, letter case merged, every node counting the notes that carry it.
namespace tagtree {

struct Node
{
    QString name;         // this level's segment, as first written
    QString path;         // segments from the top down to this one, joined with "/"
    int count = 0;        // notes carrying this tag or one nested under it
    int ownCount = 0;     // notes carrying exactly this tag
    QList<Node> children; // sorted by name, case ignored
};

// One entry per note (or canvas): that note's tag texts. Returns the top-level nodes.
QList<Node> build(const QList<QStringList> &noteTags);

} // namespace tagtree
