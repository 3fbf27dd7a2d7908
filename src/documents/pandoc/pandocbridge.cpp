#include "documents/pandoc/pandocbridge.h"

#include "app/catalogs/toolresolver.h"
#include "app/files/fileio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace pandocbridge {

namespace {

bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

QString findPandoc()
{
    return toolcatalog::resolveExecutable(QStringLiteral("pandoc"));
}

QStringList buildArgs(const QString &format, const QString &outputPath)
{
    return {QStringLiteral("--from=markdown"),
            QStringLiteral("--to=") + format,
            QStringLiteral("--standalone"),
            QStringLiteral("--output=") + QDir::toNativeSeparators(outputPath)};
}

bool commitOutput(const QString &tempPath, const QString &targetPath, QString *error)
{
    const QFileInfo temp(tempPath);
    if (!temp.isFile() || temp.size() < 1) {
        if (temp.exists() && !temp.isDir())
            QFile::remove(tempPath);
        return fail(error, QStringLiteral("pandoc wrote no file"));
    }
    // One replacing move: the old target stays whole until the new file is complete in its
    // place, and stays as it was when the move fails.
    const bool existed = QFileInfo::exists(targetPath);
    if (fileio::replaceFile(tempPath, targetPath))
        return true;
    QFile::remove(tempPath);
    return fail(
        error,
        (existed ? QStringLiteral("could not replace %1") : QStringLiteral("could not write %1"))
            .arg(targetPath));
}

} // namespace pandocbridge
