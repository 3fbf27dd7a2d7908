#include "database/duckdbruntime.h"
#include "database/duckfile.h"

#include <QtTest>

#include <QTemporaryDir>

class TestDuckFile : public QObject
{
    Q_OBJECT

private:
    static bool write(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

private slots:
    void expression_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expression");
        QTest::newRow("csv upper case") << "/d/a.CSV"
                                        << "read_csv_auto('/d/a.CSV')";
        QTest::newRow("tsv") << "/d/a.tsv"
                             << "read_csv_auto('/d/a.tsv')";
        QTest::newRow("json") << "/d/a.json"
                              << "read_json_auto('/d/a.json')";
        QTest::newRow("jsonl") << "/d/a.JSONL"
                               << "read_json_auto('/d/a.JSONL')";
        QTest::newRow("ndjson") << "/d/a.ndjson"
                                << "read_json_auto('/d/a.ndjson')";
        QTest::newRow("parquet") << "/d/a.parquet"
                                 << "read_parquet('/d/a.parquet')";
        QTest::newRow("other suffix") << "/d/a.txt"
                                      << "read_parquet('/d/a.txt')";
        QTest::newRow("no suffix") << "/d.csv/a"
                                   << "read_parquet('/d.csv/a')";
        QTest::newRow("globs and quotes") << "/d/it's*?[1].csv"
                                          << "read_csv_auto('/d/it''s[*][?][[]1].csv')";
        QTest::newRow("breaking out") << "/d/x.csv'); DROP TABLE t; --.csv"
                                      << "read_csv_auto('/d/x.csv''); DROP TABLE t; --.csv')";
    }

    void expression()
    {
        QFETCH(QString, path);
        QFETCH(QString, expression);
        QCOMPARE(duckfile::sourceExpression(path), expression);
    }

    // A path full of glob and quote characters reads exactly its own file, not its look-alikes.
    void readsTheNamedFileOnly()
    {
        QTemporaryDir tmp;
        QVERIFY(QDir(tmp.path()).mkpath(QStringLiteral("it's [1]*?")));
        const QString dir = tmp.filePath(QStringLiteral("it's [1]*?"));
        QVERIFY(write(dir + QStringLiteral("/da*ta.csv"), "x\n1\n2\n"));
        QVERIFY(write(dir + QStringLiteral("/daXYZta.csv"), "x\n100\n"));
        QVERIFY(write(dir + QStringLiteral("/r?ws.jsonl"), "{\"x\": 5}\n{\"x\": 6}\n"));
        QVERIFY(write(dir + QStringLiteral("/rows.jsonl"), "{\"x\": 500}\n"));

        DuckDbRuntime db;
        QString error;
        QVERIFY2(db.open(QString(), &error), qPrintable(error));
        DuckDbRuntime::Result result;
        QVERIFY2(db.query(QStringLiteral("SELECT sum(x) FROM ")
                              + duckfile::sourceExpression(dir + QStringLiteral("/da*ta.csv")),
                          &result,
                          &error),
                 qPrintable(error));
        QCOMPARE(result.rows.first().first().toInt(), 3);
        QVERIFY2(db.query(QStringLiteral("SELECT sum(x) FROM ")
                              + duckfile::sourceExpression(dir + QStringLiteral("/r?ws.jsonl")),
                          &result,
                          &error),
                 qPrintable(error));
        QCOMPARE(result.rows.first().first().toInt(), 11);

        QString parquet = dir + QStringLiteral("/t[a]b'le.parquet");
        QVERIFY2(db.exec(QStringLiteral("COPY (SELECT 7 AS x) TO '")
                             + parquet.replace(QLatin1Char('\''), QLatin1String("''"))
                             + QStringLiteral("' (FORMAT parquet)"),
                         &error),
                 qPrintable(error));
        QVERIFY2(
            db.query(QStringLiteral("SELECT x FROM ")
                         + duckfile::sourceExpression(dir + QStringLiteral("/t[a]b'le.parquet")),
                     &result,
                     &error),
            qPrintable(error));
        QCOMPARE(result.rows.first().first().toInt(), 7);

        // a file that is not there is the engine's error, not a crash
        QVERIFY(!db.query(QStringLiteral("SELECT * FROM ")
                              + duckfile::sourceExpression(dir + QStringLiteral("/missing.csv")),
                          &result,
                          &error));
        QVERIFY(!error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDuckFile)
#include "tst_duckfile.moc"
