#include "app/files/pathutil.h"

#include "platform/links.h"
#include "platform/pathcase.h"

#include <QDir>
#include <QFileInfo>

#include <deque>

namespace pathutil {

namespace {

// Links followed in one resolution before it is taken for a loop (as the kernel's ELOOP).
constexpr int MaxLinks = 40;

// The fixed top of an absolute path: "/", a drive "C:/" or a share "//server/share".
QString rootOf(const QString &path)
{
    if (path.startsWith(QLatin1String("//"))) {
        const QStringList parts = path.mid(2).split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (parts.size() >= 2)
            return QStringLiteral("//") + parts[0] + QLatin1Char('/') + parts[1];
    }
    if (path.size() >= 2 && path[1] == QLatin1Char(':'))
        return path.left(2) + QLatin1Char('/');
    return QStringLiteral("/");
}

QString join(const QString &folder, const QString &name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

QString parentOf(const QString &path, const QString &root)
{
    if (path.size() <= root.size())
        return root;
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < root.size())
        return root;
    return path.left(slash);
}

void pushFront(std::deque<QString> &todo, const QString &relative)
{
    const QStringList parts = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (auto it = parts.crbegin(); it != parts.crend(); ++it)
        todo.push_front(*it);
}

QStringList components(const QString &canonical)
{
    return canonical.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

bool isInAppLink(const QString &path)
{
    return path.contains(QLatin1String("://"));
}

} // namespace

QString cleanAbsolute(const QString &path)
{
    if (path.isEmpty())
        return {};
    return QDir::fromNativeSeparators(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
}

QString cleanTarget(const QString &path)
{
    return isInAppLink(path) ? path : cleanAbsolute(path);
}

bool samePath(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    if (isInAppLink(a) || isInAppLink(b))
        return a == b;
    return pathcase::sameName(cleanAbsolute(a), cleanAbsolute(b));
}

QString canonicalForm(const QString &path)
{
    if (path.isEmpty())
        return {};
    QString absolute = QDir::fromNativeSeparators(path);
    if (QDir::isRelativePath(absolute))
        absolute = join(QDir::currentPath(), absolute);

    QString current = rootOf(absolute);
    std::deque<QString> todo;
    pushFront(todo, absolute.mid(current.size()));
    int followed = 0;

    while (!todo.empty()) {
        const QString part = todo.front();
        todo.pop_front();
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            current = parentOf(current, rootOf(current));
            continue;
        }
        const QString next = join(current, part);
        const QFileInfo info(next);
        if (links::isLink(info)) {
            if (++followed > MaxLinks)
                return {};
            const QString target = links::rawTarget(next);
            if (target.isEmpty())
                return {};
            if (QDir::isAbsolutePath(target)) {
                current = rootOf(target);
                pushFront(todo, target.mid(current.size()));
            } else {
                pushFront(todo, target);
            }
            continue;
        }
        current = next;
    }
    return current;
}

bool isSameOrInside(const QString &path, const QString &folder)
{
    if (folder.isEmpty() || path.isEmpty())
        return false;
    const QString canonicalPath = canonicalForm(path);
    const QString canonicalFolder = canonicalForm(folder);
    if (canonicalPath.isEmpty() || canonicalFolder.isEmpty())
        return false;
    if (!pathcase::sameName(rootOf(canonicalPath), rootOf(canonicalFolder)))
        return false;

    const QStringList inner = components(canonicalPath);
    const QStringList outer = components(canonicalFolder);
    if (inner.size() < outer.size())
        return false;
    for (qsizetype i = 0; i < outer.size(); ++i) {
        if (!pathcase::sameName(inner[i], outer[i]))
            return false;
    }
    return true;
}

} // namespace pathutil
