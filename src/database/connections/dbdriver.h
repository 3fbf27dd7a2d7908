#pragma once

#include <QByteArray>
#include <QString>

// The kinds of database connection and what each needs to be reached.
enum class DbDriver : int {
    SQLite = 0,
    DuckDB = 1,
    PostgreSQL = 2,
    MySQL = 3,
    ODBC = 4,
    Oracle = 5,
    SqlServer = 6,
};

namespace dbdriver {

QString key(DbDriver driver);
// Exact, case-sensitive; anything unknown (and the empty text) gives SQLite.
DbDriver fromKey(const QString &text);
QString label(DbDriver driver);
int defaultPort(DbDriver driver);
QString qtDriverName(DbDriver driver);
bool isFileBased(DbDriver driver);
bool usesOdbc(DbDriver driver);
bool canSwitchSchema(DbDriver driver);
QString driverDownloadPage(DbDriver driver);
// The suffix without its dot, any case.
bool isDatabaseFileSuffix(const QString &suffix);
// Whether the first bytes of a file begin a SQLite or DuckDB database.
bool sniffFile(const QByteArray &header, bool *isDuckDb = nullptr);

} // namespace dbdriver

namespace odbcdriver {
QString defaultName(DbDriver driver);
} // namespace odbcdriver
