#include "app/store/bundleformat.h"

#include "app/store/jsonutil.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

namespace bundleformat {

Info read(const QString &path)
{
    constexpr qint64 kMaxBytes = 65536;
    Info info;
    if (!QFileInfo::exists(path))
        return info;
    info.state = State::Invalid;
    info.version = 2147483647;

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return info;
    const QByteArray bytes = file.read(kMaxBytes + 1);
    if (bytes.size() > kMaxBytes)
        return info;
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        return info;

    info.object = doc.object();
    info.state = State::Readable;
    info.version = jsonutil::positiveInt(info.object.value(QLatin1String("version")), 1);
    return info;
}

} // namespace bundleformat
