#include "database/connections/connectionenv.h"
#include "database/connections/dbdriver.h"

#include <QtTest>

class TestConnectionKinds : public QObject
{
    Q_OBJECT

private slots:
    void driverKeys()
    {
        QCOMPARE(dbdriver::fromKey(QStringLiteral("PostgreSQL")), DbDriver::SQLite);
        QCOMPARE(dbdriver::fromKey(QStringLiteral(" postgres")), DbDriver::SQLite);
        QCOMPARE(dbdriver::fromKey(QStringLiteral("nope")), DbDriver::SQLite);
        QCOMPARE(dbdriver::fromKey(QString()), DbDriver::SQLite);
        QCOMPARE(dbdriver::fromKey(QStringLiteral("sqlserver")), DbDriver::SqlServer);
        QCOMPARE(dbdriver::key(DbDriver(9)), QStringLiteral("sqlite"));
        for (int v = 0; v <= 6; ++v)
            QCOMPARE(dbdriver::fromKey(dbdriver::key(DbDriver(v))), DbDriver(v));
        QCOMPARE(dbdriver::label(DbDriver(7)), QString());
        QCOMPARE(dbdriver::label(DbDriver::MySQL), QStringLiteral("MySQL/MariaDB (ODBC)"));
    }

    void driverTraits()
    {
        QCOMPARE(dbdriver::qtDriverName(DbDriver::ODBC), QStringLiteral("QODBC"));
        QCOMPARE(dbdriver::qtDriverName(DbDriver::SqlServer), QStringLiteral("QODBC"));
        QCOMPARE(dbdriver::qtDriverName(DbDriver::Oracle), QString());
        QCOMPARE(dbdriver::qtDriverName(DbDriver::DuckDB), QString());
        QCOMPARE(dbdriver::qtDriverName(DbDriver::SQLite), QStringLiteral("QSQLITE"));
        QCOMPARE(dbdriver::defaultPort(DbDriver::PostgreSQL), 5432);
        QCOMPARE(dbdriver::defaultPort(DbDriver::SQLite), 0);
        QVERIFY(dbdriver::isFileBased(DbDriver::DuckDB));
        QVERIFY(!dbdriver::isFileBased(DbDriver::PostgreSQL));
        QVERIFY(!dbdriver::isFileBased(DbDriver(-1)));
        QVERIFY(dbdriver::usesOdbc(DbDriver::SqlServer));
        QVERIFY(!dbdriver::usesOdbc(DbDriver::Oracle));
        QVERIFY(dbdriver::canSwitchSchema(DbDriver::Oracle));
        QVERIFY(!dbdriver::canSwitchSchema(DbDriver::SqlServer));
        QCOMPARE(odbcdriver::defaultName(DbDriver::SqlServer),
                 QStringLiteral("ODBC Driver 18 for SQL Server"));
        QVERIFY(odbcdriver::defaultName(DbDriver::ODBC).isEmpty());
        QVERIFY(dbdriver::driverDownloadPage(DbDriver::Oracle).startsWith("https://"));
        QVERIFY(dbdriver::driverDownloadPage(DbDriver::SQLite).isEmpty());
    }

    void fileSuffixes()
    {
        QVERIFY(dbdriver::isDatabaseFileSuffix(QStringLiteral("db")));
        QVERIFY(dbdriver::isDatabaseFileSuffix(QStringLiteral("SQLITE3")));
        QVERIFY(!dbdriver::isDatabaseFileSuffix(QStringLiteral("db-journal")));
        QVERIFY(!dbdriver::isDatabaseFileSuffix(QStringLiteral("parquet")));
    }

    void sniff()
    {
        bool duck = true;
        QVERIFY(dbdriver::sniffFile(QByteArray("SQLite format 3\0xxxx", 20), &duck));
        QVERIFY(!duck);
        QVERIFY(!dbdriver::sniffFile(QByteArray("SQLite format 3")));
        QVERIFY(!dbdriver::sniffFile(QByteArray("12345678DUC")));
        duck = false;
        QVERIFY(dbdriver::sniffFile(QByteArray("\0\0\0\0\0\0\0\0DUCK\0\0\0\0", 16), &duck));
        QVERIFY(duck);
        duck = true;
        QVERIFY(!dbdriver::sniffFile(QByteArray(16, 'x'), &duck));
        QVERIFY(duck); // left untouched
    }

    void environments()
    {
        QCOMPARE(ConnectionEnv::fromKey(QStringLiteral("  PRODUCTION ")), 3);
        QCOMPARE(ConnectionEnv::fromKey(QStringLiteral("prod")), 0);
        QCOMPARE(ConnectionEnv::fromKey(QStringLiteral("Staging")), 2);
        QCOMPARE(ConnectionEnv::key(0), QString());
        QCOMPARE(ConnectionEnv::key(1), QStringLiteral("development"));
        QVERIFY(!ConnectionEnv::color(0).isValid());
        QVERIFY(!ConnectionEnv::color(7).isValid());
        QCOMPARE(ConnectionEnv::color(2), QColor(0x9A, 0x5B, 0x00, 255));
        QCOMPARE(ConnectionEnv::textColor(2), QColor(Qt::white));
        QVERIFY(!ConnectionEnv::textColor(0).isValid());
        QCOMPARE(ConnectionEnv::label(3), QStringLiteral("Produção"));
        QCOMPARE(ConnectionEnv::label(9), QStringLiteral("Não definido"));
        QCOMPARE(ConnectionEnv::shortLabel(2), QStringLiteral("HML"));
        QCOMPARE(ConnectionEnv::shortLabel(0), QString());
    }
};

QTEST_GUILESS_MAIN(TestConnectionKinds)
#include "tst_connectionkinds.moc"
