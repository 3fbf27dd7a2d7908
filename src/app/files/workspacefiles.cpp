#include "app/files/workspacefiles.h"

#include "app/files/pathutil.h"
#include "platform/links.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>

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

// ---- commit helpers

QString formatCommitTimestamp(const QDateTime &when)
{
    return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

bool endsWithCommitTimestamp(const QString &message)
{
    static const QRegularExpression stamp(
        QStringLiteral("(\\d{4})-(\\d{2})-(\\d{2}) (\\d{2}):(\\d{2}):(\\d{2})$"));
    const QRegularExpressionMatch match = stamp.match(message.trimmed());
    return match.hasMatch() && match.capturedStart() <= 64;
}

AutoCommitAction autoCommitAction(bool commitAtOnce, bool autoCommitOn)
{
    if (!autoCommitOn)
        return AutoCommitAction::None;
    return commitAtOnce ? AutoCommitAction::CommitNow : AutoCommitAction::Schedule;
}

RenamedPaths mapRenamedPaths(const QList<QPair<QString, QString>> &folderRenames,
                             const QStringList &paths,
                             const QStringList &noStagingPaths)
{
    QSet<QString> noStaging;
    for (const QString &p : noStagingPaths)
        noStaging.insert(p.toLower());
    RenamedPaths out;
    QSet<QString> handled;
    for (const QString &path : paths) {
        for (const auto &rename : folderRenames) {
            const QString &oldFolder = rename.first;
            const bool same = path.compare(oldFolder, Qt::CaseInsensitive) == 0;
            const bool inside = path.size() > oldFolder.size()
                                && path.startsWith(oldFolder, Qt::CaseInsensitive)
                                && path.at(oldFolder.size()) == QLatin1Char('/');
            if (!same && !inside)
                continue;
            const QString lower = path.toLower();
            if (handled.contains(lower))
                break;
            handled.insert(lower);
            const QString newPath = rename.second + path.mid(oldFolder.size());
            out.oldPaths << path;
            out.newPaths << newPath;
            if (!noStaging.contains(lower))
                out.pathsToStage << path;
            out.pathsToStage << newPath;
            break;
        }
    }
    return out;
}

// ---- file-written notice

namespace {
QMutex &hookMutex()
{
    static QMutex mutex;
    return mutex;
}

std::function<void(const QString &)> &hookSlot()
{
    static std::function<void(const QString &)> hook;
    return hook;
}
} // namespace

void setFileWrittenHook(std::function<void(const QString &)> hook)
{
    QMutexLocker lock(&hookMutex());
    hookSlot() = std::move(hook);
}

void notifyFileWritten(const QString &path)
{
    std::function<void(const QString &)> hook;
    {
        QMutexLocker lock(&hookMutex());
        hook = hookSlot();
    }
    if (hook)
        hook(path);
}

} // namespace workspacefiles
