#pragma once

#include <QString>

class Store;

// The welcome workspace: a folder of notes per interface language that the installation carries
// below "data/welcome/" of the program folder. A first run copies the folder of the user's
// language beside the user's documents and opens it at its start page.
namespace welcomeworkspace {

// The template folder for an interface language code ("pt_BR", "fr", ...) below the program
// folder, and the name of the workspace folder made from it. A language without a template
// takes the English one, a missing template the Portuguese one; empty, with the name
// unchanged, when that is missing too.
QString source(const QString &language, const QString &appDir, QString *name);

// Copies the files and folders of `source` below `destination`, leaving hidden entries out;
// false at the first folder that cannot be made or file that cannot be copied.
bool copyFolderTree(const QString &source, const QString &destination);

// The destination when it exists (nothing is copied over it) or once the copy succeeded; empty
// otherwise.
QString prepare(const QString &templateDir, const QString &destDir);

// The absolute path of the folder's start page, or empty.
QString pageIn(const QString &dir);

// On a first run (no "lastFolder" in the store), the welcome workspace made below
// `documentsDir`, remembered as the last folder and as opened now; otherwise empty.
QString
firstRun(Store &store, const QString &language, const QString &appDir, const QString &documentsDir);

} // namespace welcomeworkspace
