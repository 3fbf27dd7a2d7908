#pragma once

#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <functional>

// The one folder walk that scans of a workspace use: every file under a root, in a fixed
// depth-first order, never entering folders of tool output, dependencies or version-control
// data. It reads folder listings only; what happens to each file is the visitor's business.
namespace vaultwalk {

struct Options
{
    QStringList nameFilters;     // wildcards a file must match ("*.md"), case ignored; empty: all
    bool skipDefaultDirs = true; // the names of skippedDirs() and a notebook's "saida"
    bool skipDotDirs = false;    // folders whose name begins with "."
    bool includeHidden = false;  // entries the platform marks hidden
    bool followLinks = false;    // enter folder links, each target tree once
};

// Returns false to stop the whole walk.
using Visitor = std::function<bool(const QFileInfo &file)>;
// Returns false to leave a subfolder (and all below it) out.
using DirFilter = std::function<bool(const QFileInfo &folder)>;

// False only when `visit` stopped the walk.
bool walk(const QString &root,
          const Options &options,
          const Visitor &visit,
          const DirFilter &enterDir = {});

// Whether the folder name is one of skippedDirs(), case ignored.
bool isSkippedDir(const QString &name);

// ".git", "node_modules", "build", "vcpkg_installed", "_deps", ".vs", ".idea", "__pycache__",
// ".venv", ".cache".
const QStringList &skippedDirs();

} // namespace vaultwalk
