#include "database/duckdbruntime.h"

#include <QtTest>

#include <QTemporaryDir>
#include <QThread>

#include <atomic>

class TestDuckDbRuntime : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(DuckDbRuntime::isAvailable(&error), qPrintable(error));
        QVERIFY(DuckDbRuntime::libraryPath().endsWith(QLatin1String("libduckdb.so")));
    }

    void valuesComeBackTyped()
    {
        DuckDbRuntime db;
        QString error;
        QVERIFY2(db.open(QString(), &error), qPrintable(error));
        DuckDbRuntime::Result result;
        QVERIFY2(db.query(QStringLiteral(
                              "SELECT 42 AS i, 2.5::DOUBLE AS d, true AS b, 'olá' AS s, NULL AS n, "
                              "DATE '2024-03-05' AS day, 12.30::DECIMAL(5,2) AS dec, "
                              "18446744073709551615::UBIGINT AS big, "
                              "TIMESTAMP '2024-01-02 03:04:05' AS ts, INTERVAL 3 DAY AS iv, "
                              "170141183460469231731687303715884105727::HUGEINT AS huge, "
                              "'a\\x00b'::BLOB AS bl, NULL::INTEGER AS ni "
                              "FROM range(3)"),
                          &result,
                          &error),
                 qPrintable(error));
        QCOMPARE(
            result.columns,
            QStringList(
                {"i", "d", "b", "s", "n", "day", "dec", "big", "ts", "iv", "huge", "bl", "ni"}));
        QCOMPARE(result.rows.size(), 3);
        const QVariantList row = result.rows.last();
        QCOMPARE(row.at(0), QVariant(qlonglong(42)));
        QCOMPARE(row.at(1), QVariant(2.5));
        QCOMPARE(row.at(2), QVariant(true));
        QCOMPARE(row.at(3), QVariant(QStringLiteral("olá")));
        QVERIFY(!row.at(4).isValid());
        QCOMPARE(row.at(5), QVariant(QStringLiteral("2024-03-05")));
        QCOMPARE(row.at(6), QVariant(QStringLiteral("12.30")));
        QCOMPARE(row.at(7), QVariant(QStringLiteral("18446744073709551615")));
        QCOMPARE(row.at(8), QVariant(QStringLiteral("2024-01-02 03:04:05")));
        QCOMPARE(row.at(9), QVariant(QStringLiteral("3 days")));
        QCOMPARE(row.at(10), QVariant(QStringLiteral("170141183460469231731687303715884105727")));
        QCOMPARE(row.at(11), QVariant(QStringLiteral("a\\x00b")));
        QVERIFY(!row.at(12).isValid());
    }

    // The C API's row accessors give nothing (or crash) for these; they must fail clearly.
    void unreadableTypesAreRefused_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::newRow("list") << "[1, 2]";
        QTest::newRow("null list") << "NULL::INTEGER[]";
        QTest::newRow("struct") << "{'k': 'v'}";
        QTest::newRow("map") << "MAP {'a': 1}";
        QTest::newRow("uuid") << "gen_random_uuid()";
        QTest::newRow("zoned") << "TIMESTAMPTZ '2024-01-02 03:04:05+00'";
        QTest::newRow("enum") << "'ok'::ENUM('ok', 'bad')";
    }

    void unreadableTypesAreRefused()
    {
        QFETCH(QString, expression);
        DuckDbRuntime db;
        QVERIFY(db.open(QString()));
        DuckDbRuntime::Result result;
        QString error;
        QVERIFY(!db.query(QStringLiteral("SELECT 1 AS ok, ") + expression
                              + QStringLiteral(" AS \"odd %2\" FROM range(2)"),
                          &result,
                          &error));
        QVERIFY2(error.startsWith(QLatin1String("Column \"odd %2\" has a DuckDB type")),
                 qPrintable(error));
        QVERIFY(result.rows.isEmpty());
        // cast as the message says, the same value reads as text
        QVERIFY2(
            db.query(QStringLiteral("SELECT CAST(") + expression + QStringLiteral(" AS VARCHAR)"),
                     &result,
                     &error),
            qPrintable(error));
        QCOMPARE(result.rows.size(), 1);
    }

    void newConnectionsNeverFetchExtensions()
    {
        DuckDbRuntime db;
        QVERIFY(db.open(QStringLiteral(":memory:")));
        DuckDbRuntime::Result result;
        QVERIFY(db.query(QStringLiteral("SELECT current_setting('autoinstall_known_extensions'), "
                                        "current_setting('autoload_known_extensions')"),
                         &result));
        QCOMPARE(result.rows.first(), QVariantList({false, false}));
    }

    void fileDatabaseKeepsItsRows()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("dados d'água.duckdb"));
        {
            DuckDbRuntime db;
            QString error;
            QVERIFY2(db.open(path, &error), qPrintable(error));
            QVERIFY(db.exec(
                QStringLiteral("CREATE TABLE t(x INTEGER); INSERT INTO t VALUES (1), (2)")));
        }
        DuckDbRuntime db;
        QVERIFY(db.open(path));
        DuckDbRuntime::Result result;
        QVERIFY(db.query(QStringLiteral("SELECT sum(x) FROM t"), &result));
        QCOMPARE(result.rows.first().first().toLongLong(), 3);
    }

    void badInputGivesClearErrors()
    {
        DuckDbRuntime db;
        QString error;
        QVERIFY(!db.query(QStringLiteral("SELECT 1"), nullptr, &error));
        QCOMPARE(error, QStringLiteral("The DuckDB database is not open."));

        QTemporaryDir dir;
        error.clear();
        QVERIFY(!db.open(dir.path(), &error)); // a folder is no database file
        QVERIFY(!error.isEmpty());
        QVERIFY(!db.isOpen());

        QVERIFY(db.open(QString()));
        error.clear();
        DuckDbRuntime::Result result;
        result.columns << QStringLiteral("stale");
        QVERIFY(!db.query(QStringLiteral("SELEC nonsense"), &result, &error));
        QVERIFY2(error.contains(QLatin1String("syntax error")), qPrintable(error));
        QVERIFY(result.columns.isEmpty());

        error.clear();
        QVERIFY(!db.query(
            QStringLiteral("SELECT 'a\0b'").replace(QStringLiteral("\\0"), QString(QChar(0))),
            &result,
            &error));
        QCOMPARE(error, QStringLiteral("The SQL text contains a NUL character."));

        // the connection is still usable after failures
        QVERIFY(db.query(QStringLiteral("SELECT 7"), &result));
        QCOMPARE(result.rows.first().first().toInt(), 7);
        db.close();
        QVERIFY(!db.isOpen());
        QVERIFY(!db.exec(QStringLiteral("SELECT 1")));
    }

    void interruptStopsARunningQuery()
    {
        DuckDbRuntime db;
        QVERIFY(db.open(QString()));
        std::atomic<bool> done{false};
        bool ok = true;
        QString error;
        QThread *worker = QThread::create([&] {
            ok = db.exec(
                QStringLiteral("SELECT sum(hash(a.range + b.range)) FROM range(1000000000) a, "
                               "range(1000) b"),
                &error);
            done = true;
        });
        worker->start();
        // An interrupt that lands before the query starts is forgotten, so keep asking.
        for (int i = 0; i < 3000 && !done; ++i) {
            db.interrupt();
            QThread::msleep(10);
        }
        QVERIFY(worker->wait(60000));
        delete worker;
        QVERIFY(!ok);
        QVERIFY2(error.contains(QLatin1String("nterrupt")), qPrintable(error));
        QVERIFY(db.exec(QStringLiteral("SELECT 1")));
    }
};

QTEST_GUILESS_MAIN(TestDuckDbRuntime)
#include "tst_duckdbruntime.moc"
