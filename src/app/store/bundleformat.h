#pragma once

#include <QJsonObject>
#include <QString>

// The "format.json" of a record bundle folder.
namespace bundleformat {

enum class State { Missing = 0, Readable = 1, Invalid = 2 };

struct Info
{
    State state = State::Missing;
    QJsonObject object;
    // 1 when missing; 2147483647 when invalid, so every reader refuses it.
    int version = 1;
};

Info read(const QString &path);

} // namespace bundleformat
