#pragma once

#include <QList>
#include <QMap>
#include <QString>

// The workspace's prompt library: Markdown files in its folder "Prompts", each with an
// optional front matter (name, title, description) and a body that may hold placeholders
// such as "{seleção}" or "{file}". The folder is read afresh on every call.
namespace promptlib {

inline constexpr char folderName[] = "Prompts";

struct Prompt
{
    QString name;
    QString path;
    QString description;
    QString body;
};

// What the placeholders are filled with where a prompt is used.
struct Values
{
    QString selection;
    QString file;
    QString folder;
    QString name;
    QString language;
};

// The prompts of the root's "Prompts" folder and its subfolders, sorted by name. Hidden
// files and folders (on Linux: names that begin with a dot) are left out; unreadable files
// are skipped.
QList<Prompt> listPrompts(const QString &root);

QString fillPlaceholders(const QString &text, const Values &values);

// The "Prompts" folder when it exists, else empty; creates nothing.
QString folder(const QString &root);
// The "Prompts" folder, made with its missing parents when absent; empty when the root is
// empty or the folder cannot be made.
QString ensureFolder(const QString &root);

Prompt parse(const QString &path, const QString &text);

// The front matter's keys (lower case) and values; empty when the text has none or it holds
// no key. `bodyOffset` gets where the body starts, 0 without a closed front matter.
QMap<QString, QString> readFrontMatter(const QString &text, int *bodyOffset = nullptr);

} // namespace promptlib
