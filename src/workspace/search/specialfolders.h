#pragma once

#include <QString>
#include <QStringList>

// The workspace folders whose notes are tools rather than content: the templates folder and
// the prompt library. Lists, scans and note creation use these tests to leave them out.
namespace vaultwalk {

// The path made absolute (against the current folder) and cleaned.
QString normalizedPath(const QString &path);

// True when the path lies strictly inside one of the folders, compared without regard to
// case; a folder is not inside itself.
bool isInsideAny(const QStringList &folders, const QString &path);

struct SpecialFolders
{
    SpecialFolders() = default;
    // Each folder is held as its cleaned absolute path and, when it exists, also as its
    // canonical path, so that a path reached through a link is recognised too.
    explicit SpecialFolders(const QString &root);

    QStringList templates;
    QStringList prompts;

    bool isTemplate(const QString &path) const;
    bool isFolder(const QString &path) const;
    bool contains(const QString &path) const;
};

} // namespace vaultwalk
