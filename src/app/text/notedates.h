#pragma once

#include <QDate>
#include <QMap>
#include <QString>

// The date of a note from its properties or its file name.
namespace notedates {

QDate dateOf(const QMap<QString, QString> &properties, const QString &fileName);
qint64 created(const QString &path,
               const QMap<QString, QString> &properties,
               qint64 fallbackMs,
               bool allowBirthTime);

} // namespace notedates
