#include "app/files/inbox.h"

#include "app/files/filekind.h"

#include <QDir>
#include <QFileInfo>

namespace inbox {

QString folderFor(const QString &workspaceRoot)
{
    return QDir(workspaceRoot).filePath(QStringLiteral("Inbox"));
}

QString processedFolderFor(const QString &workspaceRoot)
{
    return QDir(folderFor(workspaceRoot)).filePath(QStringLiteral("processados"));
}

QStringList pendingFiles(const QString &inboxFolder)
{
    QStringList out;
    const QDir dir(inboxFolder);
    if (!dir.exists())
        return out;
    // Regular files only: a link dropped in the Inbox would have its target read into a note.
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo &fi : entries) {
        const QString name = fi.fileName();
        if (name.startsWith(QLatin1Char('.')) || name.startsWith(QLatin1Char('~')))
            continue;
        const QString suffix = fi.suffix().toLower();
        // still being written or downloaded
        if (suffix == QLatin1String("tmp") || suffix == QLatin1String("crdownload")
            || suffix == QLatin1String("part"))
            continue;
        out << fi.absoluteFilePath();
    }
    return out;
}

Kind kindOf(const QString &filePath)
{
    const QString s = QFileInfo(filePath).suffix().toLower();
    if (s == QLatin1String("md") || s == QLatin1String("txt") || s == QLatin1String("markdown"))
        return Text;
    if (filekind::isAudioSuffix(s))
        return Audio;
    static const QStringList images = {QStringLiteral("png"),
                                       QStringLiteral("jpg"),
                                       QStringLiteral("jpeg"),
                                       QStringLiteral("gif"),
                                       QStringLiteral("webp"),
                                       QStringLiteral("bmp")};
    if (images.contains(s))
        return Image;
    return Other;
}

bool isShortText(const QString &text)
{
    const QString t = text.trimmed();
    return t.size() <= 280 && t.count(QLatin1Char('\n')) <= 2;
}

} // namespace inbox
