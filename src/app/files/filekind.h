#pragma once

#include <QString>

// How every part of the program classifies a path or a file suffix.
namespace filekind {

// The suffix after the last dot of the file name, in lower case.
QString suffixOf(const QString &path);

bool isAudioSuffix(const QString &suffix);
bool isNonTextSuffix(const QString &suffix);
bool isExecutableSuffix(const QString &suffix);
// Pictures the image view opens.
bool isImageSuffix(const QString &suffix);
// Office documents, e-books and bibliographies that the document viewers read.
bool isDocumentSuffix(const QString &suffix);
// ZIP and the archive formats the archive viewer reads (7z, RAR, tar and its compressed forms,
// CAB, ISO), by name.
bool isArchive(const QString &path);
bool isHtmlFile(const QString &path);
bool isMarkdownFile(const QString &path);
bool isSqlFile(const QString &path);
bool isGraphPath(const QString &path);
bool isEncryptedNote(const QString &path);
// A task board, notebook or custom table folder (".zut", ".zub", ".zud"), by name.
bool isBundleFolder(const QString &path);
// A file that opens in a workspace window, never among loose files: database and SSH
// connections, encrypted notes and the bundle folders, by name (older names included).
bool needsWorkspace(const QString &path);
bool isBinaryFile(const QString &path);
// A file the text editor opens as it is: no picture, PDF or known binary kind, no NUL byte in its
// first 8 KiB and at most 1 MiB.
bool isTextLike(const QString &path);
// A script that the terminal can run with an interpreter (F5).
bool hasRunner(const QString &path);
bool looksTabular(const QString &path);
QString legacyPath(const QString &path);
QString upgradeLegacyFile(const QString &path);

// What opening a path needs to know of it, asked once.
struct Kind
{
    bool textLike = false; // isTextLike
    bool markdown = false;
    bool runnable = false; // hasRunner
    // A text file without a view of its own (not a note, HTML page, connection or SQL
    // script), which may take over the reusable preview tab of plain text.
    bool plainText = false;
};
Kind classify(const QString &path);

} // namespace filekind
