#include "support/programbinary.h"

#include <QCoreApplication>
#include <QDir>

QString programBinary()
{
    const QString dir = qEnvironmentVariable("ORVELLE_BINARY_DIR");
    return QDir(dir.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/..")
                              : dir)
        .filePath(QStringLiteral("bin/orvelle"));
}
