#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

// The ".editorconfig" settings that apply to one file: the files of its folder and of every
// ancestor up to one that says root = true, nearer files and later sections winning.
// Stateless; reads the files on the calling thread.
namespace editorconfig {

struct Settings
{
    bool useTabs = false;        // meaningful only with hasIndentStyle
    bool hasIndentStyle = false; // indent_style was "tab" or "space"
    int indentSize = 0;          // 1 to 32; 0 when not set
    int tabWidth = 0;            // 1 to 32; 0 when not set
    QString endOfLine;           // "lf", "crlf", "cr" or empty
    QString charset;             // "utf-8", "utf-8-bom", "latin1", "utf-16le", "utf-16be" or empty
    std::optional<bool> trimTrailingWhitespace;
    std::optional<bool> insertFinalNewline;

    bool isEmpty() const;
};

struct Section
{
    QString glob;                              // the header without its brackets, as written
    QList<QPair<QString, QString>> properties; // lower-cased keys and values, in file order
};

struct File
{
    bool root = false;
    QList<Section> sections;
};

Settings lookup(const QString &filePath);
File parseFile(const QByteArray &bytes);
// Files outermost first, each with the edited file's path relative to that file's folder.
Settings resolve(const QList<File> &files, const QStringList &relativePaths);
void applySection(QHash<QString, QString> &properties, const Section &section);
bool globMatches(const QString &glob, const QString &relativePath);
// Numeric ranges {a..b} are appended to `ranges` in the order met, one capture group each.
QString globToRegex(const QString &glob, QList<QPair<qint64, qint64>> &ranges, int depth);
QStringList splitAlternatives(const QString &inner);

} // namespace editorconfig
