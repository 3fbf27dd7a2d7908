#include "editors/markdown/commands/pasteimage.h"

#include "app/files/notefiles.h"
#include "app/files/safefilenames.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace pasteimage {

QString fileName()
{
    return QCoreApplication::translate("WysiwygEditor", "Colado")
           + QDateTime::currentDateTime().toString(QStringLiteral(" yyyy-MM-dd HH-mm-ss"))
           + QStringLiteral(".png");
}

QString targetPath(const QString &noteFolder, const QString &fileName)
{
    if (fileName.isEmpty() || noteFolder.isEmpty() || !QFileInfo(noteFolder).isDir())
        return QString();
    const QString sub = notefiles::attachmentsFolder(noteFolder);
    QDir folder(noteFolder);
    if (sub.isEmpty() || !(folder.exists(sub) || folder.mkpath(sub)))
        return QString();
    return workspacefiles::uniquePath(folder.filePath(sub), fileName);
}

} // namespace pasteimage

QString newNotePath(const QString &folder, const QString &name, QString *baseName)
{
    QString clean = name.trimmed();
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    clean.removeIf([](QChar c) { return forbidden.contains(c); });
    clean = clean.trimmed();
    if (folder.isEmpty() || clean.isEmpty())
        return QString();
    const QDir dir(folder);
    QString chosen = clean;
    for (int n = 2; QFileInfo::exists(dir.filePath(chosen + QStringLiteral(".md"))); ++n)
        chosen = clean + QStringLiteral(" %1").arg(n);
    if (baseName)
        *baseName = chosen;
    return dir.filePath(chosen + QStringLiteral(".md"));
}
