#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>

// The ZIP copy of folders: which files go in, and the writing through a temporary file
// beside the target that replaces it only when complete.
namespace workspacecopy {

struct Entry
{
    QString name; // the member name: root name, "/", path relative to the root folder
    QString path; // the file on disk
};

struct Summary
{
    int files = 0;
    bool gitSkipped = false;
    int secretFiles = 0;
};

// Whether a file is the ZIP being written or a temporary file of that write (a hidden
// sibling named after it), so that a copy saved inside its own folder never holds itself.
bool isOwnOutput(const QString &zipPath, const QString &filePath);

// The files of the roots (name, path pairs): a folder is walked into every subfolder,
// hidden files included, links not followed, only regular files taken; a file root is
// stored under its name (its file name when the name is empty). With skipPrivate, files
// under a ".git" component and secret files are left out and counted.
QList<Entry> collect(const QString &zipPath,
                     const QList<QPair<QString, QString>> &roots,
                     bool skipPrivate,
                     Summary *summary);

// Lists the files first, then writes them and the extra entries; false with the reason
// when writing fails or `cancelled` answers true, leaving no partial file behind.
bool writeZip(const QString &zipPath,
              const QList<QPair<QString, QString>> &roots,
              const QHash<QString, QByteArray> &extraEntries,
              bool skipPrivate,
              const std::function<bool()> &cancelled,
              Summary *summary,
              QString *error);

// The marker file a copy carries for the workspace settings of whoever opens it. It holds
// only "gitEnabled": no access switch (AI, outside tools) travels with a folder.
QByteArray projectMarker(bool gitEnabled);
// What may be taken from a marker found in a folder: its "gitEnabled", nothing else.
bool markerGitEnabled(const QByteArray &markerBytes);

// "Comprimido: %1" with what was left out.
QString successMessage(const QString &fileName, const Summary &summary);

} // namespace workspacecopy
