#pragma once

#include <QString>

// Names of note attachments and the escaping of Markdown links that point at them.
namespace notefiles {

// The attachments subfolder of a notes folder (a name, not a path): the translated "Anexos"
// when it exists or nothing else does, else the first existing folder of a known name.
QString attachmentsFolder(const QString &folder);
// A Markdown link destination for a relative path: "/" separators, wrapped in angle brackets
// when it holds white space or brackets that would end the destination.
QString linkTarget(const QString &relativePath);
// A Markdown link text for a file name, with backslashes and square brackets escaped.
QString linkText(const QString &fileName);

} // namespace notefiles
