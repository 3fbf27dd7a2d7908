#pragma once

#include <QByteArray>
#include <QStringList>

// Which Linux distribution this is, for install commands given per distribution.
namespace osrelease {

// The lowercase "ID" and then the "ID_LIKE" words of an os-release text, without repeats.
QStringList parseKeys(const QByteArray &text);
// The keys of this system's "/etc/os-release" (read once); empty on Windows and macOS.
QStringList distributionKeys();

} // namespace osrelease
