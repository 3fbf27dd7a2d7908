#pragma once

#include <QString>
#include <QStringList>

// Fixed lists and name patterns that decide how the files of a workspace are treated
// by sync, indexing, version control and the AI tools.
namespace workspacefiles {

struct SizeLimitError
{
    bool matched = false;
    QStringList files;
};

enum CloudDrive { NoCloudDrive = 0, OneDrive = 1, Dropbox = 2, GoogleDrive = 3, ICloudDrive = 4 };

bool isSkippedFolderName(const QString &name);
bool isIgnoredFileName(const QString &fileName);
bool isInSkippedFolder(const QString &relativePath);
QStringList defaultIgnorePatterns();
bool isSecretFile(const QString &fileName);
QStringList secretExcludePathspecs();
int cloudDriveKind(const QString &path, const QStringList &oneDriveRoots);
QStringList oneDriveRoots();
QString numberedName(const QString &filePath, const QString &tag);
QString parseConflictName(const QString &fileName);
bool isReservedDeviceName(const QString &component);
int checkPathComponents(const QString &relativePath);
SizeLimitError parseSizeLimitError(const QString &errorText);
int sizeLimitClass(qint64 bytes);
QString caseFoldKey(const QString &path);

} // namespace workspacefiles
