#include "app/text/notedates.h"

#include <QDateTime>
#include <QFileInfo>

namespace notedates {

namespace {

const char *const kDateKeys[] = {"created", "date", "data"};

} // namespace

QDate dateOf(const QMap<QString, QString> &properties, const QString &fileName)
{
    for (const char *key : kDateKeys) {
        const auto it = properties.constFind(QString::fromLatin1(key));
        if (it == properties.constEnd())
            continue;
        const QDate d = QDate::fromString(it->trimmed().left(10), Qt::ISODate);
        if (d.isValid())
            return d;
    }
    if (fileName.size() >= 10 && fileName.at(4) == QLatin1Char('-')
        && fileName.at(7) == QLatin1Char('-')) {
        const QDate d = QDate::fromString(fileName.left(10), Qt::ISODate);
        if (d.isValid() && (fileName.size() == 10 || !fileName.at(10).isDigit()))
            return d;
    }
    return QDate();
}

qint64 created(const QString &path,
               const QMap<QString, QString> &properties,
               qint64 fallbackMs,
               bool allowBirthTime)
{
    const QDate d = dateOf(properties, QFileInfo(path).fileName());
    if (d.isValid())
        return d.startOfDay().toMSecsSinceEpoch();
    for (const char *key : kDateKeys) {
        const auto it = properties.constFind(QString::fromLatin1(key));
        if (it == properties.constEnd())
            continue;
        const QDateTime t = QDateTime::fromString(it->trimmed(), Qt::ISODate);
        if (t.isValid())
            return t.toMSecsSinceEpoch();
    }
    if (allowBirthTime) {
        const QDateTime birth = QFileInfo(path).birthTime();
        if (birth.isValid())
            return birth.toMSecsSinceEpoch();
    }
    return fallbackMs;
}

} // namespace notedates
