#include "workspace/links/notelinks.h"

#include "app/text/frontmatter.h"
#include "editors/markdown/mdoutline.h"

#include <QFileInfo>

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

} // namespace notelinks
