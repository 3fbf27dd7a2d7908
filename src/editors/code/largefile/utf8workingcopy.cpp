#include "editors/code/largefile/utf8workingcopy.h"

#include "app/text/textcodec.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

namespace utf8workingcopy {

namespace {

constexpr qint64 kChunk = 1048576;

} // namespace

QString make(const QString &path, int encoding)
{
    QFile source(path);
    if (!source.open(QIODevice::ReadOnly))
        return QString();
    QTemporaryFile copy(QDir::temp().filePath(QStringLiteral("orvelle-leve-XXXXXX.txt")));
    copy.setAutoRemove(false);
    if (!copy.open())
        return QString();
    QStringDecoder decoder = textcodec::makeDecoder(encoding);
    bool complete = true;
    while (!source.atEnd()) {
        const QByteArray bytes = source.read(kChunk);
        if (bytes.isEmpty())
            break;
        const QByteArray utf8 = QString(decoder.decode(bytes)).toUtf8();
        if (copy.write(utf8) != utf8.size()) {
            complete = false;
            break;
        }
    }
    if (source.error() != QFileDevice::NoError)
        complete = false;
    const QString copyPath = copy.fileName();
    copy.close();
    if (!complete) {
        QFile::remove(copyPath);
        return QString();
    }
    return copyPath;
}

} // namespace utf8workingcopy
