#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The workspace's own note templates: Markdown files below its templates folder ("Modelos"
// or "Templates" at the root). Free functions without state; every call reads the disk
// again, and failures give an empty result.
namespace notetemplate {

struct Template
{
    QString name;        // path below the templates folder, "/" separated, without ".md"
    QString title;       // the part of `name` after its last "/"
    QString folder;      // the part of `name` before its last "/"; empty at the top
    QString description; // from the front matter
    QString path;        // absolute path of the file
};

// The existing templates folder of the root, or empty.
QString templatesDir(const QString &root);
// The templates folder, created when missing; empty on failure.
QString ensureTemplatesDir(const QString &root);
// Every "*.md" below the templates folder: top-level ones first, then by folder and title
// in natural order.
QList<Template> listTemplates(const QString &root);
QStringList templateNames(const QString &root);
// "description", "descrição", "descricao".
QStringList descriptionKeys();
// The template file a name stands for: the exact relative name, else (for a name without
// "/") the one template whose title matches ignoring case. An ambiguous title gives an empty
// path and, in `candidates`, the names that match. A name that leaves the folder gives
// nothing.
QString resolvePath(const QString &root, const QString &name, QStringList *candidates = nullptr);
QString readTemplate(const QString &root, const QString &name);
// Writes a new template file (never over an existing one, whose path is then returned).
// Empty when the name is not a safe file name or the write fails.
QString createTemplateFile(const QString &root, const QString &fileName, const QString &text);

} // namespace notetemplate
