#include "support/sqlitefixture.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtDebug>

namespace sqlitefixture {

namespace {

template<typename F>
auto withDatabase(const QString &file, F body)
{
    static int counter = 0;
    const QString name = QStringLiteral("fixture-%1").arg(++counter);
    decltype(body(std::declval<QSqlDatabase &>())) result{};
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        if (db.open())
            result = body(db);
        else
            qWarning() << "fixture: cannot open" << file << db.lastError().text();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}

} // namespace

bool exec(const QString &file, const QStringList &statements)
{
    return withDatabase(file, [&](QSqlDatabase &db) {
        for (const QString &sql : statements) {
            QSqlQuery q(db);
            if (!q.exec(sql)) {
                qWarning() << "fixture:" << sql << q.lastError().text();
                return false;
            }
        }
        return true;
    });
}

QVariant scalar(const QString &file, const QString &sql)
{
    return withDatabase(file, [&](QSqlDatabase &db) {
        QSqlQuery q(db);
        if (q.exec(sql) && q.next())
            return q.value(0);
        return QVariant();
    });
}

QStringList column(const QString &file, const QString &sql)
{
    return withDatabase(file, [&](QSqlDatabase &db) {
        QStringList out;
        QSqlQuery q(db);
        if (q.exec(sql)) {
            while (q.next())
                out << q.value(0).toString();
        }
        return out;
    });
}

QByteArray bytes(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace sqlitefixture
