#pragma once

#include <QString>
#include <QStringList>

// Rules of the Inbox intake: where the Inbox is, what arrived and what kind each file is.
namespace inbox {

enum Kind { Text = 0, Audio = 1, Image = 2, Other = 3 };

QString folderFor(const QString &workspaceRoot);
QString processedFolderFor(const QString &workspaceRoot);
QStringList pendingFiles(const QString &inboxFolder);
Kind kindOf(const QString &filePath);
bool isShortText(const QString &text);

} // namespace inbox
