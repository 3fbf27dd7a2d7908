#pragma once

#include "app/catalogs/toolcatalog.h"

#include <QHash>

// The executable resolver: where the supporting programs of the tool catalogue are on this
// computer. Every function may be called from any thread.
namespace toolcatalog {

// The executable paths the user chose, by tool id.
void setUserPaths(const QHash<QString, QString> &paths);
QHash<QString, QString> userPaths();
// The user's path for `id` while it names an existing file, else empty.
QString userPath(const QString &id);

// Replaces the resolver's copy of the "externalTools" rows. Before the first call the rows of
// the built-in catalogue serve.
void setExternalTools(const QList<ExternalTool> &rows);

// The path of the program the catalogue knows by `id`: the user's path, then the row's usual
// install locations, then the row's program name (or the id) on the search path.
QString resolveExecutable(const QString &id);

// A path template with its environment variables filled in ("%NAME%", and "$NAME" or
// "${NAME}" off Windows); empty when one of them is unset.
QString expandEnvVars(const QString &pathTemplate);
// An absolute local path without "..".
bool isUsablePath(const QString &path);
// The first template that names a program that exists, expanded; empty when none.
QString firstExistingPath(const QStringList &templates);

} // namespace toolcatalog
