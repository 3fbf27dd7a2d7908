#pragma once

#include <QIcon>
#include <QString>

#include <functional>

// The icons that tabs, breadcrumbs and editor tabs show. The program-wide icon lookup
// installs itself here; until it does, every lookup gives an empty icon.
namespace tabicons {

using NamedLookup = std::function<QIcon(const QString &name)>;
using FileLookup = std::function<QIcon(const QString &path)>;

void setLookups(NamedLookup named, FileLookup forFile);
QIcon named(const QString &name);
QIcon forFile(const QString &path);

} // namespace tabicons
