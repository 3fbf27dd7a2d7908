#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

namespace notelinks {
class VaultIndex;
}

// The least of the JSON canvas format that renames need: read, change the paths that cards
// show and write back. A parsed canvas is written back as it was read, byte for byte, except
// for the values that changed.
namespace jsoncanvas {

constexpr qint64 kMaxFileBytes = 67108864;

struct Canvas
{
    QJsonObject document;
    QByteArray raw; // the bytes it was parsed from, if any
    struct Edit
    {
        int node = -1;
        QString key;
        QString value;
    };
    QList<Edit> edits; // changes made since parsing

    // Points file cards and group backgrounds that show `oldRel` (or lie under it) at
    // `newRel`, and passes card texts through `textRewriter` when one is given. Paths are
    // relative to `root`; a canvas in a subfolder may also name files relative to its own
    // folder. Returns the number of nodes changed.
    int renamePaths(const QString &oldRel,
                    const QString &newRel,
                    const std::function<QString(const QString &)> &textRewriter,
                    const QString &root,
                    const QString &canvasPath);
};

// False with a reason when the bytes are not a canvas object.
bool parse(const QByteArray &bytes, Canvas *canvas, QString *error = nullptr);
// Reads and parses a file of at most `maxBytes`.
bool readFile(const QString &path, qint64 maxBytes, Canvas *canvas, QString *error = nullptr);
QByteArray serialize(const Canvas &canvas);

// The absolute path of the file a file card names (backslashes read as "/"), looked up from
// the workspace root first and then from the canvas's folder; empty unless it exists inside
// the workspace. With an index, a path it holds comes back in the index's spelling.
QString resolveFilePath(const QString &file,
                        const QString &root,
                        const QString &canvasPath,
                        const notelinks::VaultIndex *index = nullptr);

// The absolute paths the canvas points at: its file cards and the links written in its text
// cards, each once (case ignored).
QStringList
linkTargets(const Canvas &canvas, const QString &canvasPath, const notelinks::VaultIndex &index);

// The pairs of "metadata" → "frontmatter", in the order the keys stand in the file.
QList<QPair<QString, QJsonValue>> frontMatter(const Canvas &canvas);

} // namespace jsoncanvas
