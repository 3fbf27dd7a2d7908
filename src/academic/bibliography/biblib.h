#pragma once

#include <QString>
#include <QStringList>

// The bibliography library of a workspace.
namespace biblib {

// The citation keys of the workspace's BibTeX files, sorted and unique; empty for an empty
// root. Stand-in until the bibliography library exists: the ".bib" files under the root are
// read on every call, without its cache and its other formats.
QStringList citationKeys(const QString &workspaceRoot);

} // namespace biblib
