#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// An academic layout norm: the page and body text a thesis or paper must follow. A
// default-constructed profile is the program's default layout with an empty key, which
// means that no norm applies.
namespace layoutprofile {

struct Profile
{
    QString key;  // trimmed, lower-cased identity of the norm
    QString name; // the norm's display name; the key when the file gives none
    QString paper = QStringLiteral("A4");
    // Millimetres; left and right are inner and outer on mirrored pages.
    double marginLeft = 30;
    double marginTop = 30;
    double marginRight = 20;
    double marginBottom = 20;
    QStringList fonts = {QStringLiteral("Times New Roman")};
    double fontSize = 12; // points
};

// Reads a norm file's bytes; the key is empty exactly when reading failed, and `error` then
// says why ("invalid JSON: %1", "newer profile version", "profile without key").
Profile parse(const QByteArray &bytes, QString *error = nullptr);
// The workspace's norms folder ("Normas" in its templates folder), or empty without one.
QString folder(const QString &root);
// The profile of one norm file; an empty key when it cannot be read.
Profile loadFile(const QString &path, QString *error = nullptr);
// The norm of that name: the file named after it, else a file whose key is the name (any
// case). Fills `out` only on success and `error` only on failure.
bool find(const QString &root, const QString &name, Profile *out, QString *error = nullptr);

} // namespace layoutprofile
