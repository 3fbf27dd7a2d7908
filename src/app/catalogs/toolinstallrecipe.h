#pragma once

#include <QJsonValue>
#include <QString>
#include <QStringList>

// The install recipe of a catalogue row: how the program is installed on this system.
namespace toolinstall {

struct Recipe
{
    QString command;
    // The id of an external tool to install first.
    QString requiresKey;
    QStringList steps;
    QString portableUrl;

    bool operator==(const Recipe &) const = default;
};

// The recipe of an "install" member, with its steps in `language`. A value that is not an
// object gives an empty recipe; the command for this system under "commandByPlatform" wins
// over the general "command".
Recipe readRecipe(const QJsonValue &value, const QString &language);

} // namespace toolinstall
