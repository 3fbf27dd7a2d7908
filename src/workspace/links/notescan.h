#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The note names of a workspace, as one walk finds them.
struct NoteScan
{
    // Base name of every note, each written form once, sorted without regard to case.
    QStringList names;
    // Lower-cased base name to the root-relative path of the shallowest note of that name.
    QHash<QString, QString> pathByName;
};

namespace notelinks {

// Walks `root` for Markdown notes, leaving out skipped and dot folders. Blocking.
NoteScan scanNotes(const QString &root);

} // namespace notelinks
