#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

// Reads a few scalar members of a JSON object's top level without building the document,
// so that the head of a large file will do.
namespace jsonpeek {

struct Scalar
{
    enum Kind : int { String = 0, Number = 1, Bool = 2, Null = 3 };
    int kind = String;
    QString text; // decoded string, or the literal as written
};

QHash<QString, Scalar> scalars(const QByteArray &bytes, const QStringList &keys);

} // namespace jsonpeek
