#include "database/connections/dbdriver.h"

#include <QStringList>

namespace dbdriver {

QString key(DbDriver driver)
{
    switch (driver) {
    case DbDriver::DuckDB:
        return QStringLiteral("duckdb");
    case DbDriver::PostgreSQL:
        return QStringLiteral("postgres");
    case DbDriver::MySQL:
        return QStringLiteral("mysql");
    case DbDriver::ODBC:
        return QStringLiteral("odbc");
    case DbDriver::Oracle:
        return QStringLiteral("oracle");
    case DbDriver::SqlServer:
        return QStringLiteral("sqlserver");
    default:
        return QStringLiteral("sqlite");
    }
}

DbDriver fromKey(const QString &text)
{
    for (int v = 1; v <= 6; ++v) {
        if (key(DbDriver(v)) == text)
            return DbDriver(v);
    }
    return DbDriver::SQLite;
}

QString label(DbDriver driver)
{
    switch (driver) {
    case DbDriver::SQLite:
        return QStringLiteral("SQLite");
    case DbDriver::DuckDB:
        return QStringLiteral("DuckDB");
    case DbDriver::PostgreSQL:
        return QStringLiteral("PostgreSQL (ODBC)");
    case DbDriver::MySQL:
        return QStringLiteral("MySQL/MariaDB (ODBC)");
    case DbDriver::ODBC:
        return QStringLiteral("ODBC");
    case DbDriver::Oracle:
        return QStringLiteral("Oracle");
    case DbDriver::SqlServer:
        return QStringLiteral("SQL Server (ODBC)");
    }
    return {};
}

int defaultPort(DbDriver driver)
{
    switch (driver) {
    case DbDriver::PostgreSQL:
        return 5432;
    case DbDriver::MySQL:
        return 3306;
    case DbDriver::Oracle:
        return 1521;
    case DbDriver::SqlServer:
        return 1433;
    default:
        return 0;
    }
}

QString qtDriverName(DbDriver driver)
{
    if (driver == DbDriver::SQLite)
        return QStringLiteral("QSQLITE");
    if (driver == DbDriver::DuckDB || driver == DbDriver::Oracle)
        return {};
    return QStringLiteral("QODBC");
}

bool isFileBased(DbDriver driver)
{
    return unsigned(driver) < 2;
}

bool usesOdbc(DbDriver driver)
{
    const int v = int(driver);
    return v == 2 || v == 3 || v == 4 || v == 6;
}

bool canSwitchSchema(DbDriver driver)
{
    const int v = int(driver);
    return v == 1 || v == 2 || v == 3 || v == 5;
}

QString driverDownloadPage(DbDriver driver)
{
    switch (driver) {
    case DbDriver::PostgreSQL:
        return QStringLiteral("https://www.postgresql.org/ftp/odbc/releases/");
    case DbDriver::MySQL:
        return QStringLiteral("https://dev.mysql.com/downloads/connector/odbc/");
    case DbDriver::Oracle:
        return QStringLiteral(
            "https://www.oracle.com/database/technologies/instant-client/downloads.html");
    case DbDriver::SqlServer:
        return QStringLiteral(
            "https://learn.microsoft.com/sql/connect/odbc/download-odbc-driver-for-sql-server");
    default:
        return {};
    }
}

bool isDatabaseFileSuffix(const QString &suffix)
{
    static const QStringList suffixes = {QStringLiteral("db"),
                                         QStringLiteral("sqlite"),
                                         QStringLiteral("sqlite3"),
                                         QStringLiteral("db3"),
                                         QStringLiteral("duckdb"),
                                         QStringLiteral("ddb")};
    return suffixes.contains(suffix.toLower());
}

bool sniffFile(const QByteArray &header, bool *isDuckDb)
{
    static const QByteArray sqliteMagic("SQLite format 3\0", 16);
    if (header.startsWith(sqliteMagic)) {
        if (isDuckDb)
            *isDuckDb = false;
        return true;
    }
    if (header.size() < 12)
        return false;
    if (header.mid(8, 4) == "DUCK") {
        if (isDuckDb)
            *isDuckDb = true;
        return true;
    }
    return false;
}

} // namespace dbdriver

namespace odbcdriver {

QString defaultName(DbDriver driver)
{
    switch (driver) {
    case DbDriver::PostgreSQL:
        return QStringLiteral("PostgreSQL Unicode(x64)");
    case DbDriver::MySQL:
        return QStringLiteral("MySQL ODBC 8.0 Unicode Driver");
    case DbDriver::SqlServer:
        return QStringLiteral("ODBC Driver 18 for SQL Server");
    default:
        return {};
    }
}

} // namespace odbcdriver
