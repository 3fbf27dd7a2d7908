#pragma once

#include <QString>
#include <QStringList>

class QIODevice;

// Cutting one file into numbered parts and joining files into one. All or nothing: a split
// leaves every part or none, and nothing is overwritten by a split. Reentrant; no widgets.
namespace splitmerge {

// Lines of a file: its line feeds, plus one for a last line without one; 0 when unreadable.
int countLines(const QString &path);

// base_007.ext; the index is padded with zeros to `width`, never cut.
QString partName(const QString &base, int index, int width, const QString &extension);

// Full paths of the part names 1..count that exist in `folder` (a dangling link counts).
QStringList existingParts(
    const QString &folder, const QString &base, int count, int width, const QString &extension);

int ceilDiv(int total, int perPart);
qint64 ceilDiv(qint64 total, qint64 perPart);

// Byte-exact slices of `source`; empty on failure (with `ok` false) and for an unreadable or
// empty source (with `ok` true).
QStringList splitBySize(const QString &source,
                        const QString &folder,
                        const QString &base,
                        int width,
                        const QString &extension,
                        qint64 partSize,
                        bool *ok = nullptr);

QStringList splitLines(const QString &text, int linesPerPart, bool repeatHeader);
QStringList splitBySeparator(const QString &text, const QString &pattern);

QString canonicalPath(const QString &path);
bool containsPath(const QString &path, const QStringList &paths);

// Number of inputs written; -1 after a short write, -2 when an input could not be opened
// (its path goes to `failedPath`).
int concatBytes(const QStringList &paths, QIODevice *output, QString *failedPath = nullptr);
int concatText(const QStringList &paths,
               QIODevice *output,
               const QString &separator,
               bool headerOnce,
               QString *failedPath = nullptr);

} // namespace splitmerge
