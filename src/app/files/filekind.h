#pragma once

#include <QString>

// How every part of the program classifies a path or a file suffix.
namespace filekind {

bool isAudioSuffix(const QString &suffix);
bool isNonTextSuffix(const QString &suffix);
bool isExecutableSuffix(const QString &suffix);
bool isHtmlFile(const QString &path);
bool isMarkdownFile(const QString &path);
bool isSqlFile(const QString &path);
bool isGraphPath(const QString &path);
bool isEncryptedNote(const QString &path);
// A task board, notebook or custom table folder (".zut", ".zub", ".zud"), by name.
bool isBundleFolder(const QString &path);
bool isBinaryFile(const QString &path);
bool looksTabular(const QString &path);
QString legacyPath(const QString &path);
QString upgradeLegacyFile(const QString &path);

} // namespace filekind
