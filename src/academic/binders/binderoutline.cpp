#include "academic/binders/binderoutline.h"

#include "academic/binders/binder.h"
#include "academic/templates/builtintemplates.h"
#include "academic/templates/notetemplate.h"
#include "academic/templates/templateplaceholders.h"
#include "app/files/fileio.h"
#include "app/files/pathjail.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <functional>

namespace binder {

namespace {

constexpr int kMaxDepth = 16;

QString cleanAbsolute(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// A folder reached twice (also through a link) is the same folder.
QString visitKey(const QString &folder)
{
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    return (canonical.isEmpty() ? cleanAbsolute(folder) : canonical).toLower();
}

bool containsIgnoringCase(const QStringList &list, const QString &name)
{
    for (const QString &entry : list) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

QString rootOf(const QString &notePath)
{
    if (notePath.isEmpty())
        return {};
    QString current = cleanAbsolute(QFileInfo(notePath).absolutePath());
    for (int step = 0; step < kMaxDepth; ++step) {
        const QString parent = QDir::cleanPath(current + QStringLiteral("/.."));
        if (parent.isEmpty() || parent == current)
            break;
        if (!containsIgnoringCase(chapters(parent), QFileInfo(current).fileName()))
            break;
        current = parent;
    }
    return hasDeclaredOrder(current) ? current : QString();
}

QList<Entry> tableOfContents(const QString &root, bool withTitles)
{
    QList<Entry> out;
    if (root.isEmpty())
        return out;
    const QDir base(root);
    QSet<QString> visited;
    std::function<void(const QString &, int)> walk = [&](const QString &folder, int level) {
        if (level > kMaxDepth)
            return;
        const QString key = visitKey(folder);
        if (visited.contains(key))
            return;
        visited.insert(key);
        for (const Entry &entry : entries(folder, withTitles)) {
            Entry copy = entry;
            copy.depth = level;
            const QString absolute = folder + QLatin1Char('/') + entry.name;
            if (!entry.missing)
                copy.name = base.relativeFilePath(absolute);
            out.append(copy);
            if (entry.isFolder && entry.inOrder && !entry.missing)
                walk(absolute, level + 1);
        }
    };
    walk(root, 0);
    return out;
}

QStringList compileList(const QString &root)
{
    QStringList out;
    if (root.isEmpty())
        return out;
    QSet<QString> visited;
    std::function<void(const QString &, int)> walk = [&](const QString &folder, int level) {
        if (level > kMaxDepth)
            return;
        const QString key = visitKey(folder);
        if (visited.contains(key))
            return;
        visited.insert(key);
        const bool declared = hasDeclaredOrder(folder);
        for (const Entry &entry : entries(folder, false)) {
            if (entry.missing || (declared && !entry.inOrder))
                continue;
            const QString absolute = folder + QLatin1Char('/') + entry.name;
            if (entry.isFolder)
                walk(absolute, level + 1);
            else
                out.append(cleanAbsolute(absolute));
        }
    };
    walk(root, 0);
    return out;
}

Position position(const QString &notePath)
{
    Position result;
    const QString root = rootOf(notePath);
    if (root.isEmpty())
        return result;
    const QStringList list = compileList(root);
    const QString target = cleanAbsolute(notePath);
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i).compare(target, Qt::CaseInsensitive) != 0)
            continue;
        result.index = i + 1;
        result.count = qint32(list.size());
        if (i > 0)
            result.previous = list.at(i - 1);
        if (i + 1 < list.size())
            result.next = list.at(i + 1);
        break;
    }
    return result;
}

QString nextChapter(const QString &notePath)
{
    return position(notePath).next;
}

QString previousChapter(const QString &notePath)
{
    return position(notePath).previous;
}

QStringList createMissingChapters(const QString &folder,
                                  const QString &workspaceRoot,
                                  const QDateTime &when,
                                  QString *error)
{
    if (error)
        error->clear();
    QStringList written;
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        if (error)
            *error = QStringLiteral("folder not found");
        return written;
    }
    const QString templateName = readIndex(folder).templateName;
    QString templateText;
    if (!templateName.isEmpty() && !workspaceRoot.isEmpty())
        templateText = notetemplate::readTemplate(workspaceRoot, templateName);

    const QString cleanFolder = QDir::cleanPath(folder);
    for (const Entry &entry : entries(folder, false)) {
        if (!entry.missing || entry.name.isEmpty())
            continue;
        QString name = QDir::fromNativeSeparators(entry.name);
        if (QFileInfo(name).suffix().isEmpty())
            name += QStringLiteral(".md");
        const QString notePath = QDir::cleanPath(cleanFolder + QLatin1Char('/') + name);
        const bool textuallyInside
            = QDir::isRelativePath(name)
              && notePath.startsWith(cleanFolder + QLatin1Char('/'), Qt::CaseInsensitive);
        // The parent must stay inside once links are followed, and that is known before any
        // folder is made: a link inside the binder may lead anywhere.
        const QString parentRelative = QFileInfo(name).path();
        if (!textuallyInside
            || pathjail::resolveCanonical(cleanFolder, parentRelative, false, true).isEmpty()) {
            if (error)
                *error = QStringLiteral("chapter outside the folder: %1").arg(entry.name);
            continue;
        }
        const QFileInfo target(notePath);
        // A dangling link counts as taken: writing through it would land outside.
        if (target.exists() || target.isSymLink())
            continue;
        const QString parent = target.absolutePath();
        // A folder that cannot be made shows up as the failed write below.
        QDir().mkpath(parent);
        if (QFileInfo(parent).isDir()
            && pathjail::resolveCanonical(cleanFolder, parentRelative, true, false).isEmpty()) {
            if (error)
                *error = QStringLiteral("chapter outside the folder: %1").arg(entry.name);
            continue;
        }
        const QString title = target.completeBaseName();
        QString content;
        const QString skeleton = notetemplate::chapterSkeleton(title);
        if (!skeleton.isEmpty())
            content = notetemplate::render(skeleton, title, when);
        else if (!templateText.isEmpty())
            content = notetemplate::render(templateText, title, when);
        else
            content = QStringLiteral("# ") + title + QStringLiteral("\n\n");
        QString why;
        if (fileio::saveAtomically(notePath, content.toUtf8(), &why)) {
            written.append(notePath);
        } else if (error) {
            *error = QStringLiteral("cannot write %1: %2").arg(name, why);
        }
    }
    if (!written.isEmpty())
        invalidateCaches();
    return written;
}

} // namespace binder
