#pragma once

#include <QString>

// The names of build and dependency output that folder scans never enter.
namespace buildfolders {

// True for a name that begins with "." or equals, case ignored, "build", "node_modules",
// "vcpkg", "vcpkg_installed", "_deps", "out", "dist", "target" or "__pycache__".
bool isSkipped(const QString &name);

} // namespace buildfolders
