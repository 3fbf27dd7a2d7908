#include "workspace/links/notelinks.h"

#include "app/text/frontmatter.h"
#include "editors/markdown/mdoutline.h"

#include "workspace/search/vaultwalk.h"

#include <QFileInfo>
#include <QSet>
#include <QStringList>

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

int blockLine(const QString &text, const QString &name)
{
    QString marker = name.trimmed();
    if (marker.startsWith(QLatin1Char('^')))
        marker.remove(0, 1);
    if (marker.isEmpty())
        return -1;
    marker.prepend(QLatin1Char('^'));
    const QStringList lines = text.split(QLatin1Char('\n'));
    QString fence; // the fence that opened the code block we are in
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.startsWith(QLatin1String("```")) || line.startsWith(QLatin1String("~~~"))) {
            const QChar c = line.at(0);
            qsizetype run = 0;
            while (run < line.size() && line.at(run) == c)
                ++run;
            if (fence.isEmpty())
                fence = line.left(run);
            else if (line.left(run).size() >= fence.size() && line.left(run).at(0) == fence.at(0)
                     && line.mid(run).trimmed().isEmpty())
                fence.clear();
            continue;
        }
        if (!fence.isEmpty())
            continue;
        if (line == marker) {
            for (int up = i - 1; up >= 0; --up) {
                if (!lines.at(up).trimmed().isEmpty())
                    return up;
            }
            return -1;
        }
        if (line.endsWith(marker)) {
            const qsizetype before = line.size() - marker.size() - 1;
            if (before >= 0 && line.at(before).isSpace())
                return i;
        }
    }
    return -1;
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
