#include "app/workspacefiles.h"

#include "app/pathutil.h"
#include "platform/links.h"

#include <QDir>
#include <QFileInfo>

namespace workspacefiles {

namespace {

bool isSlash(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

} // namespace

QString realPath(const QString &path)
{
    if (path.isEmpty())
        return {};
    // Not QFileInfo::canonicalFilePath: for a link that loops it answers the link itself.
    QString real = pathutil::canonicalForm(path);
    if (real.isEmpty() || !QFileInfo::exists(real))
        return {};
    if (real.size() > 1 && real[1] == QLatin1Char(':'))
        real[0] = real[0].toUpper();
    return QDir::cleanPath(real);
}

bool isNetworkLocation(const QString &text)
{
    const QString t = text.trimmed();
    if (t.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        const QString rest = t.mid(5);
        int slashes = 0;
        while (slashes < rest.size() && isSlash(rest[slashes]))
            ++slashes;
        if (slashes != 2)
            return slashes >= 4;
        int end = slashes;
        while (end < rest.size() && !isSlash(rest[end]))
            ++end;
        const QString host = rest.mid(slashes, end - slashes);
        if (host.isEmpty())
            return false;
        if (host.size() == 2 && host[0].isLetter() && host[1] == QLatin1Char(':'))
            return false;
        return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0;
    }
    return t.size() >= 2 && isSlash(t[0]) && isSlash(t[1]);
}

bool isLink(const QFileInfo &info)
{
    return links::isLink(info);
}

QString findGitRoot(const QString &path)
{
    if (path.isEmpty())
        return {};
    QString current
        = QDir::cleanPath(QFileInfo(QDir::fromNativeSeparators(path)).absoluteFilePath());
    forever {
        if (QFileInfo::exists(QDir(current).filePath(QStringLiteral(".git"))))
            return current;
        const QString parent = QFileInfo(current).path();
        if (parent == current || parent.isEmpty())
            return {};
        current = parent;
    }
}

} // namespace workspacefiles
