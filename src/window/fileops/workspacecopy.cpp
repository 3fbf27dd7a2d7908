#include "window/fileops/workspacecopy.h"

#include "app/files/fileio.h"
#include "app/files/pathutil.h"
#include "app/files/workspacefilerules.h"
#include "app/files/ziparchive.h"
#include "platform/pathcase.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace workspacecopy {

namespace {

QString tr(const char *text, int n = -1)
{
    return QCoreApplication::translate("ImportExportController", text, nullptr, n);
}

bool hasGitComponent(const QString &relative)
{
    const QStringList parts = relative.split(u'/', Qt::SkipEmptyParts);
    return std::any_of(parts.cbegin(), parts.cend(), [](const QString &part) {
        return pathcase::sameName(part, u".git");
    });
}

} // namespace

bool isOwnOutput(const QString &zipPath, const QString &filePath)
{
    const QString target = pathutil::canonicalForm(zipPath);
    const QString file = pathutil::canonicalForm(filePath);
    if (target.isEmpty() || file.isEmpty())
        return false;
    if (pathcase::sameName(target, file))
        return true;
    const QFileInfo targetInfo(target);
    const QFileInfo fileInfo(file);
    if (!pathcase::sameName(targetInfo.absolutePath(), fileInfo.absolutePath()))
        return false;
    // The temporary files of a write are hidden siblings that start with the target's name.
    const QString prefix = u'.' + targetInfo.fileName() + u'.';
    return fileInfo.fileName().startsWith(prefix, pathcase::sensitivity());
}

QList<Entry> collect(const QString &zipPath,
                     const QList<QPair<QString, QString>> &roots,
                     bool skipPrivate,
                     Summary *summary)
{
    QList<Entry> entries;
    Summary counts;
    for (const auto &[name, path] : roots) {
        const QFileInfo rootInfo(path);
        if (rootInfo.isFile()) {
            if (!isOwnOutput(zipPath, path))
                entries.append({name.isEmpty() ? rootInfo.fileName() : name, path});
            continue;
        }
        if (!rootInfo.isDir())
            continue;
        const QDir root(rootInfo.absoluteFilePath());
        QDirIterator it(root.path(),
                        QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            const QFileInfo info = it.fileInfo();
            if (info.isSymLink() || !info.isFile())
                continue;
            const QString relative = root.relativeFilePath(info.absoluteFilePath());
            // Folders reached through a link are not entered either.
            if (relative.startsWith(QLatin1String("../")))
                continue;
            if (isOwnOutput(zipPath, info.absoluteFilePath()))
                continue;
            if (skipPrivate && hasGitComponent(relative)) {
                counts.gitSkipped = true;
                continue;
            }
            if (skipPrivate && workspacefiles::isSecretFile(info.fileName())) {
                ++counts.secretFiles;
                continue;
            }
            entries.append({name + u'/' + relative, info.absoluteFilePath()});
        }
    }
    counts.files = int(entries.size());
    if (summary)
        *summary = counts;
    return entries;
}

bool writeZip(const QString &zipPath,
              const QList<QPair<QString, QString>> &roots,
              const QHash<QString, QByteArray> &extraEntries,
              bool skipPrivate,
              const std::function<bool()> &cancelled,
              Summary *summary,
              QString *error)
{
    // The list is taken before anything is written, so the output cannot be part of it.
    const QList<Entry> entries = collect(zipPath, roots, skipPrivate, summary);
    const QString temp = fileio::siblingTempPath(zipPath);
    QString failure;
    {
        ZipArchive zip;
        if (cancelled)
            zip.setCancelCallback(cancelled);
        if (!zip.open(temp)) {
            failure = zip.errorString();
        } else {
            for (const Entry &entry : entries)
                zip.putMemberFile(entry.name, entry.path);
            for (auto it = extraEntries.cbegin(); it != extraEntries.cend(); ++it)
                zip.putMember(it.key(), it.value());
            if (!zip.save())
                failure = zip.errorString();
        }
    }
    if (failure.isEmpty() && cancelled && cancelled())
        failure = tr("Compressão cancelada.");
    if (failure.isEmpty() && !fileio::replaceFile(temp, zipPath, &failure) && failure.isEmpty())
        failure = tr("falha ao mover o arquivo temporário");
    if (!failure.isEmpty()) {
        QFile::remove(temp);
        if (error)
            *error = failure;
        return false;
    }
    return true;
}

QByteArray projectMarker(bool gitEnabled)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("gitEnabled"), gitEnabled}})
        .toJson(QJsonDocument::Compact);
}

bool markerGitEnabled(const QByteArray &markerBytes)
{
    const QJsonDocument document = QJsonDocument::fromJson(markerBytes);
    return document.isObject()
           && document.object().value(QStringLiteral("gitEnabled")).toBool(false);
}

QString successMessage(const QString &fileName, const Summary &summary)
{
    QString text = tr("Comprimido: %1").arg(fileName);
    if (summary.gitSkipped && summary.secretFiles > 0)
        text += u' '
                + tr("O histórico do Git e %n arquivo(s) de segredo ficaram fora da cópia.",
                     summary.secretFiles);
    else if (summary.secretFiles > 0)
        text += u' '
                + tr("%n arquivo(s) de segredo ficou(aram) fora da cópia.", summary.secretFiles);
    else if (summary.gitSkipped)
        text += u' ' + tr("O histórico do Git ficou fora da cópia.");
    return text;
}

} // namespace workspacecopy
