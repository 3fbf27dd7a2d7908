#include "app/files/linkrewrite.h"

#include "app/files/fileio.h"
#include "app/files/pathutil.h"
#include "app/files/workspacefilerules.h"
#include "app/text/textcodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace linkrewrite {

namespace {

QString absoluteClean(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// The replacement for a link name, or a null string when no rename names it.
QString
replacementFor(const QString &absNote, const QString &rawName, const QList<LinkRename> &renames)
{
    const QString name = stripNoteExtension(rawName.trimmed());
    for (const LinkRename &r : renames) {
        // A note's links to itself stay as written for its own rename.
        if (absNote.compare(absoluteClean(r.newPath), Qt::CaseInsensitive) == 0)
            continue;
        if (name.compare(r.oldName, Qt::CaseInsensitive) == 0)
            return r.newName;
        if (name.compare(r.oldRel, Qt::CaseInsensitive) == 0)
            return r.newRel;
    }
    return {};
}

} // namespace

bool isNoteFile(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("md") || suffix == QLatin1String("markdown");
}

QString stripNoteExtension(const QString &path)
{
    for (const QLatin1String ext : {QLatin1String(".markdown"), QLatin1String(".md")}) {
        if (path.endsWith(ext, Qt::CaseInsensitive))
            return path.left(path.size() - ext.size());
    }
    return path;
}

LinkRename
makeLinkRename(const QString &root, const QString &oldPath, const QString &newPath, bool *ok)
{
    LinkRename r;
    if (ok)
        *ok = false;
    if (root.isEmpty() || !isNoteFile(oldPath) || !isNoteFile(newPath))
        return r;
    const QString absRoot = QFileInfo(root).absoluteFilePath();
    if (!pathutil::isSameOrInside(QDir::cleanPath(newPath), absRoot))
        return r;
    const QDir rootDir(absRoot);
    r.oldPath = oldPath;
    r.newPath = newPath;
    r.oldName = QFileInfo(oldPath).completeBaseName();
    r.newName = QFileInfo(newPath).completeBaseName();
    r.oldRel = stripNoteExtension(rootDir.relativeFilePath(oldPath));
    r.newRel = stripNoteExtension(rootDir.relativeFilePath(newPath));
    if (ok)
        *ok = r.newName != r.oldName;
    return r;
}

QString
reescreveLinks(const QString &notePath, const QString &text, const QList<LinkRename> &renames)
{
    if (!text.contains(QLatin1String("[[")))
        return text;
    bool mentioned = false;
    for (const LinkRename &r : renames) {
        if (!r.oldName.isEmpty() && text.contains(r.oldName, Qt::CaseInsensitive)) {
            mentioned = true;
            break;
        }
    }
    if (!mentioned)
        return text;

    const QString absNote = absoluteClean(notePath);
    return rewriteWikiLinks(text, [&absNote, &renames](const QString &name) {
        return replacementFor(absNote, name, renames);
    });
}

QString rewriteWikiLinks(const QString &text,
                         const std::function<QString(const QString &)> &mapPath)
{
    if (!mapPath || !text.contains(QLatin1String("[[")))
        return text;
    static const QRegularExpression wikiLink(QStringLiteral(R"(\[\[([^\]\[]+)\]\])"));
    QString out;
    out.reserve(text.size());
    qsizetype copied = 0;
    auto it = wikiLink.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString inner = m.captured(1);
        const qsizetype bar = inner.indexOf(u'|');
        const QString target = bar < 0 ? inner : inner.left(bar);
        const QString alias = bar < 0 ? QString() : inner.mid(bar);
        const qsizetype hash = target.indexOf(u'#');
        const QString path = hash < 0 ? target : target.left(hash);
        const QString heading = hash < 0 ? QString() : target.mid(hash);
        const QString replacement = mapPath(path.trimmed());
        if (replacement.isEmpty())
            continue;
        out += QStringView(text).mid(copied, m.capturedStart() - copied);
        out += QLatin1String("[[") + replacement + heading + alias + QLatin1String("]]");
        copied = m.capturedEnd();
    }
    if (copied == 0)
        return text;
    out += QStringView(text).mid(copied);
    return out;
}

QStringList findCandidates(const QString &root, const QList<LinkRename> &renames)
{
    QStringList out;
    if (root.isEmpty() || renames.isEmpty())
        return out;
    QStringList folders{root};
    while (!folders.isEmpty()) {
        const QDir dir(folders.takeFirst());
        const QFileInfoList entries = dir.entryInfoList(
            QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
        for (const QFileInfo &info : entries) {
            if (info.isDir()) {
                // Linked folders may lead out of the workspace or in a circle.
                if (!info.isSymLink() && !workspacefiles::isSkippedFolderName(info.fileName()))
                    folders << info.absoluteFilePath();
                continue;
            }
            const QString file = info.absoluteFilePath();
            if (!isNoteFile(file))
                continue;
            const QString text = textcodec::readUtf8File(file);
            if (reescreveLinks(file, text, renames) != text)
                out << file;
        }
    }
    return out;
}

RewriteResult rewriteNoteFile(const QString &notePath, const QList<LinkRename> &renames)
{
    QFile file(notePath);
    if (!file.open(QIODevice::ReadOnly))
        return Unreadable;
    const QByteArray bytes = file.readAll();
    file.close();

    QString text;
    TextFileFormat format;
    if (!textcodec::decode(bytes, &text, &format))
        return Binary;
    // Mixed line endings or bytes the encoding does not round-trip would change on writing.
    QByteArray again;
    if (!textcodec::encode(text, format, &again) || again != bytes)
        return Lossy;

    const QString rewritten = reescreveLinks(notePath, text, renames);
    if (rewritten == text)
        return Unchanged;
    QByteArray out;
    if (!textcodec::encode(rewritten, format, &out))
        return Lossy;
    QString check;
    TextFileFormat checkFormat;
    if (!textcodec::decode(out, &check, &checkFormat) || check != rewritten)
        return Lossy;
    if (!fileio::saveAtomically(notePath, out))
        return WriteFailed;
    return Rewritten;
}

} // namespace linkrewrite
