#include "app/catalogs/catalogjson.h"

#include <QFile>
#include <QJsonArray>

#include <cmath>
#include <limits>

namespace catalogjson {

int wholeInt32(const QJsonValue &value)
{
    if (!value.isDouble())
        return 0;
    const double d = value.toDouble();
    if (!std::isfinite(d) || std::trunc(d) != d)
        return 0;
    if (d < double(std::numeric_limits<int>::min()) || d > double(std::numeric_limits<int>::max()))
        return 0;
    return int(d);
}

qint64 truncatedInt64(const QJsonValue &value)
{
    if (!value.isDouble())
        return 0;
    const double d = std::trunc(value.toDouble());
    // 2^63 itself does not fit; the bound below is the largest double under it.
    if (!std::isfinite(d) || d >= 9223372036854775808.0 || d < -9223372036854775808.0)
        return -1;
    return qint64(d);
}

QStringList stringList(const QJsonValue &value)
{
    QStringList out;
    const QJsonArray array = value.toArray();
    for (const QJsonValue &e : array) {
        const QString s = e.toString();
        if (!s.isEmpty())
            out.append(s);
    }
    return out;
}

QByteArray readResource(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

} // namespace catalogjson
