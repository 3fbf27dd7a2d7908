#pragma once

#include <QString>

// File names made from free text, and free names beside existing files. The rules are
// those of Windows so that names survive a sync to any machine.
namespace workspacefiles {

QString safeFileName(const QString &text, int maxLength);
QString safeFileComponent(const QString &text);
bool isReservedStem(const QString &stem);
QString uniquePath(const QString &folder, const QString &wantedName);
bool isValidFileName(const QString &name);

} // namespace workspacefiles
