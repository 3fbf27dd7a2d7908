#include "workspace/search/specialfolders.h"

#include "academic/templates/notetemplate.h"
#include "ai/prompts/promptlib.h"
#include "app/files/pathutil.h"

#include <QDir>
#include <QFileInfo>

namespace vaultwalk {

namespace {

void addFolder(QStringList &list, const QString &folder)
{
    if (folder.isEmpty())
        return;
    const QString clean = normalizedPath(folder);
    if (!list.contains(clean))
        list.append(clean);
    const QString canonical = QFileInfo(clean).canonicalFilePath();
    if (!canonical.isEmpty()) {
        const QString cleanCanonical = QDir::cleanPath(canonical);
        if (!list.contains(cleanCanonical))
            list.append(cleanCanonical);
    }
}

} // namespace

QString normalizedPath(const QString &path)
{
    return pathutil::cleanAbsolute(path);
}

bool isInsideAny(const QStringList &folders, const QString &path)
{
    if (folders.isEmpty() || path.isEmpty())
        return false;
    const QString clean = normalizedPath(path);
    for (const QString &folder : folders) {
        if (folder.isEmpty())
            continue;
        const QString prefix
            = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
        if (clean.startsWith(prefix, Qt::CaseInsensitive) && clean.size() > prefix.size())
            return true;
    }
    return false;
}

SpecialFolders::SpecialFolders(const QString &root)
{
    if (root.isEmpty())
        return;
    addFolder(templates, notetemplate::templatesDir(root));
    addFolder(prompts, QDir(root).filePath(QLatin1String(promptlib::folderName)));
}

bool SpecialFolders::isTemplate(const QString &path) const
{
    return isInsideAny(templates, path);
}

bool SpecialFolders::isFolder(const QString &path) const
{
    if (templates.isEmpty() || path.isEmpty())
        return false;
    const QString clean = normalizedPath(path);
    for (const QString &folder : templates) {
        if (clean.compare(folder, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool SpecialFolders::contains(const QString &path) const
{
    return isInsideAny(templates, path) || isInsideAny(prompts, path);
}

} // namespace vaultwalk
