#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

// Direct access to an SQLite file beside the code under test, through a connection of
// its own that is removed again before each call returns.
namespace sqlitefixture {

// Runs each statement in order on the file (created when missing); false on the first failure.
bool exec(const QString &file, const QStringList &statements);

// The first column of the first row of `sql`, or an invalid variant when there is none.
QVariant scalar(const QString &file, const QString &sql);

// Every row's first column.
QStringList column(const QString &file, const QString &sql);

QByteArray bytes(const QString &file);

} // namespace sqlitefixture
