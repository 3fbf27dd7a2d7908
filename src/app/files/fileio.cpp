#include "app/files/fileio.h"

#include "platform/filereplace.h"
#include "platform/savefile.h"

#include <QFileInfo>
#include <QRandomGenerator64>
#include <QThread>

namespace fileio {

namespace {

// Pause before each attempt; the first starts at once and all of them add up to 200 ms.
constexpr int RetryPausesMs[] = {0, 10, 30, 60, 100};

void pauseBefore(int attempt)
{
    if (RetryPausesMs[attempt] > 0)
        QThread::msleep(RetryPausesMs[attempt]);
}

} // namespace

bool saveAtomically(const QString &path, const QByteArray &bytes, QString *error)
{
    QString lastError;
    for (int attempt = 0; attempt < int(std::size(RetryPausesMs)); ++attempt) {
        pauseBefore(attempt);
        SaveFile file(path);
        if (!file.open(&lastError))
            break;
        if (!file.write(bytes.constData(), bytes.size(), &lastError)) {
            file.cancel();
            break;
        }
        if (file.commit(&lastError))
            return true;
    }
    if (error)
        *error = lastError;
    return false;
}

bool replaceFile(const QString &source, const QString &target, QString *error)
{
    QString lastError;
    for (int attempt = 0; attempt < int(std::size(RetryPausesMs)); ++attempt) {
        pauseBefore(attempt);
        const filereplace::Outcome outcome = filereplace::moveOver(source, target, &lastError);
        if (outcome == filereplace::Outcome::Done)
            return true;
        if (outcome == filereplace::Outcome::Failed)
            break;
    }
    if (error)
        *error = lastError;
    return false;
}

QString siblingTempPath(const QString &target)
{
    const QFileInfo info(target);
    const QString suffix = info.suffix();
    QString name = u'.' + info.fileName() + u'.'
                   + QString::number(QRandomGenerator64::global()->generate64(), 16)
                   + QStringLiteral(".tmp");
    if (!suffix.isEmpty())
        name += u'.' + suffix;
    return info.absoluteDir().filePath(name);
}

} // namespace fileio
