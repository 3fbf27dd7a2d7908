#include "database/tablediff.h"
#include "database/duckdbruntime.h"

#include <QtTest>

#include <QTemporaryDir>

namespace {

const QString kWeird = QStringLiteral("a\"; DROP TABLE x; --");

bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QStringList rowTexts(const DuckDbRuntime::Result &result)
{
    QStringList rows;
    for (const QVariantList &row : result.rows) {
        QStringList cells;
        for (const QVariant &cell : row)
            cells << (cell.isValid() ? cell.toString() : QStringLiteral("NULL"));
        rows << cells.join(QLatin1Char('|'));
    }
    rows.sort();
    return rows;
}

} // namespace

class TestTableDiff : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_tmp;
    QString m_a;
    QString m_b;
    DuckDbRuntime m_db;

    QStringList columnsOf(const QString &path)
    {
        DuckDbRuntime::Result result;
        QString error;
        if (!m_db.query(QStringLiteral("DESCRIBE SELECT * FROM ") + tablediff::sourceFor(path),
                        &result,
                        &error)) {
            qWarning("%s", qPrintable(error));
            return {};
        }
        const qsizetype name = result.columns.indexOf(QStringLiteral("column_name"));
        QStringList names;
        for (const QVariantList &row : result.rows)
            names << row.at(name).toString();
        return names;
    }

    bool run(tablediff::Mode mode, const QStringList &keys, DuckDbRuntime::Result *result)
    {
        tablediff::Spec spec;
        spec.fileA = m_a;
        spec.fileB = m_b;
        spec.commonColumns = tablediff::commonColumns(columnsOf(m_a), columnsOf(m_b));
        spec.keyColumns = keys;
        spec.mode = mode;
        QString error;
        const QString sql = tablediff::buildSql(spec, &error);
        if (sql.isEmpty()) {
            qWarning("%s", qPrintable(error));
            return false;
        }
        if (!m_db.query(sql, result, &error)) {
            qWarning("%s\n%s", qPrintable(sql), qPrintable(error));
            return false;
        }
        return true;
    }

private slots:
    void initTestCase()
    {
        // Paths with quotes and glob characters must reach the engine as themselves.
        const QString dir = m_tmp.filePath(QStringLiteral("it's [1]*?"));
        QVERIFY(QDir().mkpath(dir));
        m_a = dir + QStringLiteral("/a*.csv");
        m_b = dir + QStringLiteral("/b'.csv");
        QVERIFY(write(dir + QStringLiteral("/aXX.csv"), "id,name\n99,decoy\n"));
        QVERIFY(write(m_a,
                      "id,name,price,only_a,\"a\"\"; DROP TABLE x; --\"\n"
                      "1,apple,1.5,x,p\n"
                      "2,pear,2.0,y,q\n"
                      "2,pear,2.0,y,q\n"
                      "2,pear,2.0,y,q\n"
                      "3,fig,3.0,z,r\n"
                      ",nokey,9.0,w,s\n"));
        QVERIFY(write(m_b,
                      "id,name,price,\"a\"\"; DROP TABLE x; --\",only_b\n"
                      "1,apple,1.5,p,m\n"
                      "2,pear,2.5,q,n\n"
                      "2,pear,2.0,q,n\n"
                      "4,kiwi,4.0,t,o\n"
                      ",nokey,9.0,s,k\n"));
        QString error;
        QVERIFY2(m_db.open(QString(), &error), qPrintable(error));
        QVERIFY(m_db.exec(QStringLiteral("CREATE TABLE x(k INTEGER)")));
    }

    void listHelpers()
    {
        const QStringList a{"id", "Name", "x", "y"};
        const QStringList b{"y", "name", "id"};
        QCOMPARE(tablediff::commonColumns(a, b), QStringList({"id", "y"}));
        QCOMPARE(tablediff::without(a, b), QStringList({"Name", "x"}));
        QCOMPARE(tablediff::quoteIdent(QStringLiteral("a\"b")), QStringLiteral("\"a\"\"b\""));
        QCOMPARE(tablediff::columnList({"a", "b\"", "%1"}),
                 QStringLiteral("\"a\", \"b\"\"\", \"%1\""));
        QCOMPARE(tablediff::sourceFor(QStringLiteral("/d/it's*.csv")),
                 QStringLiteral("read_csv_auto('/d/it''s[*].csv')"));
    }

    void sqlText()
    {
        tablediff::Spec spec;
        spec.fileA = QStringLiteral("/d/a.csv");
        spec.fileB = QStringLiteral("/d/b.parquet");
        spec.mode = tablediff::Schema;
        QString error;
        QCOMPARE(
            tablediff::buildSql(spec, &error),
            QStringLiteral(
                "SELECT COALESCE(da.column_name, db.column_name) AS column, da.column_type AS "
                "type_a, db.column_type AS type_b, CASE WHEN da.column_name IS NULL THEN 'only in "
                "B' WHEN db.column_name IS NULL THEN 'only in A' ELSE 'type changed' END AS drift "
                "FROM (DESCRIBE SELECT * FROM read_csv_auto('/d/a.csv')) da FULL OUTER JOIN "
                "(DESCRIBE SELECT * FROM read_parquet('/d/b.parquet')) db USING (column_name) "
                "WHERE da.column_name IS NULL OR db.column_name IS NULL OR da.column_type IS "
                "DISTINCT FROM db.column_type"));

        spec.commonColumns = {"id", "n%1"};
        spec.mode = tablediff::OnlyInB;
        QCOMPARE(
            tablediff::buildSql(spec),
            QStringLiteral("SELECT \"id\", \"n%1\" FROM read_parquet('/d/b.parquet') EXCEPT ALL "
                           "SELECT \"id\", \"n%1\" FROM read_csv_auto('/d/a.csv')"));

        spec.commonColumns = {"id", "name", "price"};
        spec.keyColumns = {"id"};
        spec.mode = tablediff::Changed;
        QCOMPARE(
            tablediff::buildSql(spec),
            QStringLiteral("SELECT COALESCE(a.\"id\", b.\"id\") AS \"id\", a.\"name\" AS "
                           "\"name_a\", b.\"name\" AS \"name_b\", a.\"price\" AS \"price_a\", "
                           "b.\"price\" AS \"price_b\" FROM (SELECT \"id\", \"name\", \"price\" "
                           "FROM read_csv_auto('/d/a.csv')) a INNER JOIN (SELECT \"id\", "
                           "\"name\", \"price\" FROM read_parquet('/d/b.parquet')) b ON a.\"id\" "
                           "IS NOT DISTINCT FROM b.\"id\" WHERE a.\"name\" IS DISTINCT FROM "
                           "b.\"name\" OR a.\"price\" IS DISTINCT FROM b.\"price\""));
    }

    void failures_data()
    {
        QTest::addColumn<quint32>("mode");
        QTest::addColumn<QStringList>("common");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("error");
        QTest::newRow("no common columns") << quint32(tablediff::OnlyInA) << QStringList()
                                           << QStringList() << "No common columns between A and B.";
        QTest::newRow("changed without columns")
            << quint32(tablediff::Changed) << QStringList() << QStringList{"id"}
            << "No common columns between A and B.";
        QTest::newRow("no key") << quint32(tablediff::Changed) << QStringList{"id", "x"}
                                << QStringList() << "Changed mode needs at least one key column.";
        QTest::newRow("key in other case")
            << quint32(tablediff::Changed) << QStringList{"id", "x"} << QStringList{"ID"}
            << "Key column \"ID\" is not common to both files.";
        QTest::newRow("unknown mode is changed")
            << quint32(77) << QStringList{"id", "x"} << QStringList{"id", "y"}
            << "Key column \"y\" is not common to both files.";
        QTest::newRow("all columns are keys")
            << quint32(tablediff::Changed) << QStringList{"id", "x"} << QStringList{"x", "id"}
            << "No non-key columns to compare.";
    }

    void failures()
    {
        QFETCH(quint32, mode);
        QFETCH(QStringList, common);
        QFETCH(QStringList, keys);
        QFETCH(QString, error);
        tablediff::Spec spec;
        spec.fileA = QStringLiteral("a.csv");
        spec.fileB = QStringLiteral("b.csv");
        spec.commonColumns = common;
        spec.keyColumns = keys;
        spec.mode = tablediff::Mode(mode);
        QString text;
        QVERIFY(tablediff::buildSql(spec, &text).isEmpty());
        QCOMPARE(text, error);
        QVERIFY(tablediff::buildSql(spec).isEmpty()); // no out-parameter is fine too
    }

    void commonColumnsOfTheFiles()
    {
        QCOMPARE(tablediff::commonColumns(columnsOf(m_a), columnsOf(m_b)),
                 QStringList({"id", "name", "price", kWeird}));
    }

    void onlyInAKeepsDuplicates()
    {
        DuckDbRuntime::Result result;
        QVERIFY(run(tablediff::OnlyInA, {}, &result));
        QCOMPARE(result.columns, QStringList({"id", "name", "price", kWeird}));
        QCOMPARE(rowTexts(result), QStringList({"2|pear|2|q", "2|pear|2|q", "3|fig|3|r"}));
    }

    void onlyInB()
    {
        DuckDbRuntime::Result result;
        QVERIFY(run(tablediff::OnlyInB, {}, &result));
        QCOMPARE(rowTexts(result), QStringList({"2|pear|2.5|q", "4|kiwi|4|t"}));
    }

    void changedRows()
    {
        DuckDbRuntime::Result result;
        QVERIFY(run(tablediff::Changed, {"id"}, &result));
        QCOMPARE(result.columns,
                 QStringList({"id",
                              "name_a",
                              "name_b",
                              "price_a",
                              "price_b",
                              kWeird + QStringLiteral("_a"),
                              kWeird + QStringLiteral("_b")}));
        // three copies of id 2 in A meet the changed id 2 of B; the NULL key matches itself
        // unchanged
        QCOMPARE(rowTexts(result),
                 QStringList(
                     {"2|pear|pear|2|2.5|q|q", "2|pear|pear|2|2.5|q|q", "2|pear|pear|2|2.5|q|q"}));
        QVERIFY(m_db.exec(QStringLiteral("SELECT * FROM x")));
    }

    void schemaDrift()
    {
        const QString dir = m_tmp.filePath(QStringLiteral("schema"));
        QVERIFY(QDir().mkpath(dir));
        const QString a = dir + QStringLiteral("/a.csv");
        const QString b = dir + QStringLiteral("/b.json");
        QVERIFY(write(a, "id,code,only_a\n1,7,x\n"));
        QVERIFY(write(b, "[{\"id\": 1, \"code\": \"x7\", \"only_b\": true}]"));
        tablediff::Spec spec;
        spec.fileA = a;
        spec.fileB = b;
        spec.mode = tablediff::Schema;
        DuckDbRuntime::Result result;
        QString error;
        QVERIFY2(m_db.query(tablediff::buildSql(spec), &result, &error), qPrintable(error));
        QCOMPARE(result.columns, QStringList({"column", "type_a", "type_b", "drift"}));
        QCOMPARE(rowTexts(result),
                 QStringList({"code|BIGINT|VARCHAR|type changed",
                              "only_a|VARCHAR|NULL|only in A",
                              "only_b|NULL|BOOLEAN|only in B"}));
    }
};

QTEST_GUILESS_MAIN(TestTableDiff)
#include "tst_tablediff.moc"
