#include "workspace/links/notelinks.h"

#include "app/text/frontmatter.h"
#include "editors/markdown/mdoutline.h"

#include "workspace/search/vaultwalk.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace notelinks {

QString noteTitle(const QString &path, const QString &text)
{
    const QString fromProperties = frontmatter::value(text, QStringLiteral("title")).trimmed();
    if (!fromProperties.isEmpty())
        return fromProperties;
    const QList<mdoutline::Heading> headings = mdoutline::headings(text);
    for (const mdoutline::Heading &heading : headings) {
        const QString title = heading.title.trimmed();
        if (!title.isEmpty())
            return title;
    }
    return QFileInfo(path).completeBaseName();
}

QStringList completionNames(const QString &workspaceRoot)
{
    QStringList names;
    if (workspaceRoot.isEmpty())
        return names;
    QSet<QString> seen;
    vaultwalk::Options options;
    options.nameFilters = {QStringLiteral("*.md"), QStringLiteral("*.markdown")};
    options.skipDotDirs = true;
    vaultwalk::walk(workspaceRoot, options, [&](const QFileInfo &file) {
        const QString name = file.completeBaseName();
        if (!name.isEmpty() && !seen.contains(name.toCaseFolded())) {
            seen.insert(name.toCaseFolded());
            names.append(name);
        }
        return true;
    });
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    return names;
}

} // namespace notelinks
