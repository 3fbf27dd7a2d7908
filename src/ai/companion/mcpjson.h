#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The companion program's registration as an MCP server in a folder's ".mcp.json", which AI
// command-line tools read in the folder they work in. The file is always written whole, as
// indented JSON, through a save file; every other server entry and top-level key is kept.
namespace mcpjson {

inline constexpr char fileName[] = ".mcp.json";
inline constexpr char serverName[] = "orvelle";

// Writes the "orvelle" entry (command, ["--mcp", folder]) into the folder's ".mcp.json" and,
// when asked, lists the file in the folder's ".gitignore". False, with a Portuguese error
// text, when the existing file is not a JSON object, cannot be read or cannot be written; the
// old file is then left as it was.
bool ensure(const QString &folder,
            const QString &command,
            QString *error = nullptr,
            bool addToGitignore = false);

// Rewrites an existing "orvelle" entry whose command or arguments no longer match. True only
// when a stale entry was found and the file was rewritten.
bool refresh(const QString &folder, const QString &command);

// Takes the "orvelle" entry out; deletes the file when nothing else is left in it. Silent.
void remove(const QString &folder);

// Pure transformations of the file's bytes. `valid` is false (and the old bytes come back)
// when the bytes are neither blank nor a JSON object.
QByteArray withServer(const QByteArray &old,
                      const QString &name,
                      const QString &command,
                      const QStringList &arguments,
                      bool *valid = nullptr);
QByteArray withoutServer(const QByteArray &old,
                         const QString &name,
                         bool *valid = nullptr,
                         bool *noServerLeft = nullptr);

} // namespace mcpjson
