#include "academic/templates/notetemplate.h"

#include "app/files/fileio.h"
#include "app/files/pathjail.h"
#include "app/files/safefilenames.h"
#include "app/text/frontmatter.h"
#include "app/text/textcodec.h"
#include "platform/regularfile.h"
#include "workspace/search/vaultwalk.h"

#include <QCollator>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>

namespace notetemplate {

namespace {

const char *const kFolderNames[] = {"Modelos", "Templates"};
// A template is a note; anything larger is not read into memory.
constexpr qint64 kMaxTemplateBytes = 8 * 1024 * 1024;

QString translatedFolderName()
{
    const QString name = QCoreApplication::translate("NoteTemplate", "Modelos");
    if (name == QLatin1String("Modelos") || name == QLatin1String("Templates"))
        return name;
    return QStringLiteral("Templates");
}

QCollator makeCollator()
{
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English);
    QCollator collator(locale);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

bool hasForbiddenCharacter(const QString &name)
{
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    for (const QChar c : name) {
        if (c.unicode() < 32 || forbidden.contains(c))
            return true;
    }
    return false;
}

} // namespace

QString templatesDir(const QString &root)
{
    if (root.isEmpty())
        return {};
    for (const char *name : kFolderNames) {
        const QString folder = root + QLatin1Char('/') + QLatin1String(name);
        if (QFileInfo(folder).isDir())
            return folder;
    }
    return {};
}

QString ensureTemplatesDir(const QString &root)
{
    if (root.isEmpty())
        return {};
    const QString existing = templatesDir(root);
    if (!existing.isEmpty())
        return existing;
    const QString folder = root + QLatin1Char('/') + translatedFolderName();
    if (!QDir().mkpath(folder))
        return {};
    return folder;
}

QStringList descriptionKeys()
{
    return {
        QStringLiteral("description"), QStringLiteral("descrição"), QStringLiteral("descricao")};
}

QList<Template> listTemplates(const QString &root)
{
    QList<Template> out;
    const QString folder = templatesDir(root);
    if (folder.isEmpty())
        return out;
    const QDir base(folder);
    const QStringList keys = descriptionKeys();
    vaultwalk::Options options;
    options.nameFilters = {QStringLiteral("*.md")};
    options.skipDefaultDirs = false;
    options.includeHidden = false;
    options.skipDotDirs = false;
    options.followLinks = false;
    vaultwalk::walk(folder, options, [&](const QFileInfo &file) {
        Template t;
        const QString relative = base.relativeFilePath(file.absoluteFilePath());
        t.name = relative.left(relative.size() - 3);
        const qsizetype slash = t.name.lastIndexOf(QLatin1Char('/'));
        t.title = slash < 0 ? t.name : t.name.mid(slash + 1);
        t.folder = slash < 0 ? QString() : t.name.left(slash);
        const QString head = textcodec::readHead(file.absoluteFilePath(), 200, 65536);
        for (const QString &key : keys) {
            const QString value = frontmatter::value(head, key);
            if (!value.isEmpty()) {
                t.description = value;
                break;
            }
        }
        t.path = file.absoluteFilePath();
        out.append(t);
        return true;
    });
    const QCollator collator = makeCollator();
    std::sort(out.begin(), out.end(), [&collator](const Template &a, const Template &b) {
        if (a.folder.isEmpty() != b.folder.isEmpty())
            return a.folder.isEmpty();
        if (a.folder == b.folder)
            return collator.compare(a.title, b.title) < 0;
        return collator.compare(a.folder, b.folder) < 0;
    });
    return out;
}

QStringList templateNames(const QString &root)
{
    QStringList names;
    for (const Template &t : listTemplates(root))
        names.append(t.name);
    return names;
}

QString resolvePath(const QString &root, const QString &name, QStringList *candidates)
{
    if (candidates)
        candidates->clear();
    const QString folder = templatesDir(root);
    if (folder.isEmpty() || name.isEmpty())
        return {};
    const QString relative = name + QStringLiteral(".md");
    const QString exact = QDir(folder).filePath(relative);
    if (QFileInfo(exact).isFile()) {
        // Only a file that stays inside the folder once links and ".." are resolved counts.
        if (pathjail::resolveCanonical(folder, relative, true, false).isEmpty())
            return {};
        return QFileInfo(exact).absoluteFilePath();
    }
    if (name.contains(QLatin1Char('/')))
        return {};
    QList<Template> matches;
    for (const Template &t : listTemplates(root)) {
        if (t.title.compare(name, Qt::CaseInsensitive) == 0)
            matches.append(t);
    }
    if (matches.size() == 1)
        return matches.first().path;
    if (matches.size() > 1 && candidates) {
        for (const Template &t : matches)
            candidates->append(t.name);
    }
    return {};
}

QString readTemplate(const QString &root, const QString &name)
{
    const QString path = resolvePath(root, name);
    if (path.isEmpty())
        return {};
    QByteArray bytes;
    if (!regularfile::read(path, kMaxTemplateBytes, &bytes))
        return {};
    return QString::fromUtf8(bytes);
}

QString createTemplateFile(const QString &root, const QString &fileName, const QString &text)
{
    if (root.isEmpty() || fileName.isEmpty() || text.isEmpty())
        return {};
    if (hasForbiddenCharacter(fileName))
        return {};
    if (workspacefiles::safeFileComponent(fileName) != fileName)
        return {};
    const QString folder = ensureTemplatesDir(root);
    if (folder.isEmpty())
        return {};
    const QString path = folder + QLatin1Char('/') + fileName + QStringLiteral(".md");
    if (QFileInfo::exists(path))
        return path;
    if (!fileio::saveAtomically(path, text.toUtf8()))
        return {};
    return path;
}

} // namespace notetemplate
