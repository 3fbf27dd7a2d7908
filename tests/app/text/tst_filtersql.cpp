#include "app/text/filtersql.h"
#include "database/duckdbruntime.h"
#include "app/text/sqlquote.h"

#include <QtTest>

namespace {

FilterCond cond(const QString &column, int op, const QString &value, const QString &value2 = {})
{
    FilterCond c;
    c.column = column;
    c.op = op;
    c.value = value;
    c.value2 = value2;
    return c;
}

const QString kWeird = QStringLiteral("a\"; DROP TABLE x; --");

} // namespace

using IdList = QList<int>;
Q_DECLARE_METATYPE(FilterCond)

class TestFilterSql : public QObject
{
    Q_OBJECT

private:
    DuckDbRuntime m_db;
    QStringList m_columns;

    IdList matching(const QString &where)
    {
        QString sql = QStringLiteral("SELECT id FROM t");
        if (!where.isEmpty())
            sql += QStringLiteral(" WHERE ") + where;
        sql += QStringLiteral(" ORDER BY id");
        DuckDbRuntime::Result result;
        QString error;
        if (!m_db.query(sql, &result, &error)) {
            qWarning("%s\n%s", qPrintable(sql), qPrintable(error));
            return {-1};
        }
        IdList ids;
        for (const QVariantList &row : result.rows)
            ids << row.first().toInt();
        return ids;
    }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QStringLiteral("pt_BR")));
        QString error;
        QVERIFY2(m_db.open(QString(), &error), qPrintable(error));
        m_columns = {QStringLiteral("id"),
                     kWeird,
                     QStringLiteral("name"),
                     QStringLiteral("city"),
                     QStringLiteral("n"),
                     QStringLiteral("v")};
        const QString create
            = QStringLiteral("CREATE TABLE x(k INTEGER); CREATE TABLE t(id INTEGER, ")
              + csv::quoteField(kWeird)
              + QStringLiteral(" VARCHAR, name VARCHAR, city VARCHAR, n VARCHAR, v "
                               "DOUBLE)");
        QVERIFY2(m_db.exec(create, &error), qPrintable(error));
        QVERIFY2(m_db.exec(QStringLiteral(R"(INSERT INTO t VALUES
            (1, '50%', 'Bob O''Brien', NULL, '42', 10),
            (2, 'a_b', 'alice', '  ', '42.0', 15),
            (3, 'a\b', 'Carol', 'Rio', '042', 20),
            (4, 'axb', 'dave_', 'São Paulo', 'abc', NULL),
            (5, '5', 'O''Hara', 'rio', '-01', 19.999))"),
                           &error),
                 qPrintable(error));
    }

    void quotingHelpers()
    {
        QCOMPARE(csv::quoteField(QStringLiteral("a\"b")), QStringLiteral("\"a\"\"b\""));
        QCOMPARE(escapeSqlLiteral(QStringLiteral("o'b''")), QStringLiteral("o''b''''"));
        QCOMPARE(filtersql::escapeLike(QStringLiteral("50%_a\\b")),
                 QStringLiteral("50\\%\\_a\\\\b"));
    }

    void clauseText()
    {
        FilterSpec spec;
        spec.combine = 1;
        spec.conditions << cond(QStringLiteral("name"), 0, QStringLiteral("o'b"))
                        << cond(QStringLiteral("city"), 4, QString());
        QCOMPARE(
            filtersql::whereClause(spec, QString(), QStringList{"name", "city"}),
            QStringLiteral("(CAST(\"name\" AS VARCHAR) ILIKE '%o''b%' ESCAPE '\\' OR (\"city\" IS "
                           "NULL OR trim(CAST(\"city\" AS VARCHAR)) = ''))"));

        // the search is one group of its own, placed first
        spec.combine = 0;
        spec.conditions = {cond(QStringLiteral("a"), 3, QStringLiteral("x"))};
        QCOMPARE(filtersql::whereClause(spec, QStringLiteral("s"), QStringList{"a", "b", "c"}),
                 QStringLiteral("(CAST(\"a\" AS VARCHAR) ILIKE '%s%' ESCAPE '\\' OR CAST(\"b\" AS "
                                "VARCHAR) ILIKE '%s%' ESCAPE '\\' OR CAST(\"c\" AS VARCHAR) ILIKE "
                                "'%s%' ESCAPE '\\') AND (CAST(\"a\" AS VARCHAR) ILIKE 'x' ESCAPE "
                                "'\\')"));

        // a text expression replaces the cast; an unknown operator is "is exactly"
        const filtersql::Column col{QStringLiteral("d"),
                                    QStringLiteral("strftime(\"d\", '%d/%m')")};
        QCOMPARE(
            filtersql::columnCondition(col, cond(QStringLiteral("d"), 99, QStringLiteral("01/"))),
            QStringLiteral("strftime(\"d\", '%d/%m') ILIKE '01/' ESCAPE '\\'"));

        QCOMPARE(filtersql::conditionSql(cond(QStringLiteral("nope"), 0, QStringLiteral("x")),
                                         {{QStringLiteral("a"), {}}}),
                 QStringLiteral("FALSE"));
        QCOMPARE(filtersql::conditionSql(cond(QString(), 0, QStringLiteral("x")), {}), QString());
        QCOMPARE(filtersql::conditionSql(cond(QStringLiteral("A"), 0, QStringLiteral("x")),
                                         {{QStringLiteral("a"), {}}}),
                 QStringLiteral("FALSE"));

        // placeholders in names and values are never expanded
        QCOMPARE(filtersql::columnCondition({QStringLiteral("%1"), {}},
                                            cond(QStringLiteral("%1"), 5, QStringLiteral("%2"))),
                 QStringLiteral("CAST(\"%1\" AS VARCHAR) = '%2'"));

        QCOMPARE(
            filtersql::columnCondition(
                {QStringLiteral("v"), {}},
                cond(QStringLiteral("v"), 6, QStringLiteral("10"), QStringLiteral("20"))),
            QStringLiteral("(TRY_CAST(\"v\" AS DOUBLE) >= 10 AND TRY_CAST(\"v\" AS DOUBLE) < 20)"));
        QCOMPARE(filtersql::columnCondition(
                     {QStringLiteral("v"), {}},
                     cond(QStringLiteral("v"), 6, QStringLiteral("0,5"), QStringLiteral(" "))),
                 QStringLiteral("TRY_CAST(\"v\" AS DOUBLE) >= 0.5"));
        QCOMPARE(filtersql::columnCondition(
                     {QStringLiteral("v"), {}},
                     cond(QStringLiteral("v"), 6, QStringLiteral("1"), QStringLiteral("x"))),
                 QStringLiteral("FALSE"));
        QCOMPARE(filtersql::columnCondition({QStringLiteral("v"), {}},
                                            cond(QStringLiteral("v"), 7, QStringLiteral("\n\n"))),
                 QStringLiteral("FALSE"));
    }

    void nothingFilters()
    {
        FilterSpec spec;
        spec.conditions << cond(QStringLiteral("name"), 0, QString())
                        << cond(QStringLiteral("name"), 7, QString());
        spec.selection << cond(QStringLiteral("name"), 5, QString());
        QCOMPARE(filtersql::whereClause(spec, QString(), m_columns), QString());
        QCOMPARE(filtersql::describe(spec, QString()), QString());
        // a search with no columns has nothing to look in
        QCOMPARE(filtersql::whereClause(FilterSpec(), QStringLiteral("x"), QStringList()),
                 QString());
    }

    void parseNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("normalized");
        QTest::newRow("plain") << "1.5" << true << "1.5";
        QTest::newRow("binary fraction") << "0.1" << true << "0.10000000000000001";
        QTest::newRow("spaces") << " 42 " << true << "42";
        QTest::newRow("decimal comma") << "1,5" << true << "1.5";
        QTest::newRow("negative exponent") << "-2e-3" << true << "-0.002";
        QTest::newRow("huge") << "1e20" << true << "1e+20";
        QTest::newRow("text") << "abc" << false << "";
        QTest::newRow("empty") << "" << false << "";
        QTest::newRow("infinite") << "inf" << false << "";
        QTest::newRow("not a number") << "nan" << false << "";
        QTest::newRow("overflow") << "1e400" << false << "";
        QTest::newRow("injection") << "1 OR 1=1" << false << "";
    }

    void parseNumber()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(QString, normalized);
        QString out;
        QCOMPARE(filtersql::parseNumber(text, &out), ok);
        if (ok)
            QCOMPARE(out, normalized);
    }

    // The generated conditions run on the engine against a table whose column name is hostile.
    void matchesOnEngine_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("op");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("value2");
        QTest::addColumn<IdList>("ids");
        QTest::newRow("percent literal") << kWeird << 0 << "%"
                                         << "" << IdList{1};
        QTest::newRow("underscore literal") << kWeird << 0 << "_"
                                            << "" << IdList{2};
        QTest::newRow("one backslash") << kWeird << 0 << "\\"
                                       << "" << IdList{3};
        QTest::newRow("exact ignores case") << kWeird << 3 << "A_B"
                                            << "" << IdList{2};
        QTest::newRow("apostrophe") << "name" << 0 << "o'b"
                                    << "" << IdList{1};
        QTest::newRow("begins") << "name" << 1 << "o'"
                                << "" << IdList{5};
        QTest::newRow("ends with underscore") << "name" << 2 << "_"
                                              << "" << IdList{4};
        QTest::newRow("is empty") << "city" << 4 << ""
                                  << "" << IdList{1, 2};
        QTest::newRow("equals number") << "n" << 5 << "42"
                                       << "" << IdList{1, 2, 3}; // the text 042 is the number 42
        QTest::newRow("equals leading zero") << "n" << 5 << "042"
                                             << "" << IdList{3};
        QTest::newRow("equals signed zero") << "n" << 5 << "-01"
                                            << "" << IdList{5};
        QTest::newRow("equals on double") << "v" << 5 << "15"
                                          << "" << IdList{2};
        QTest::newRow("equals hostile") << kWeird << 5 << "x' OR '1'='1"
                                        << "" << IdList{};
        QTest::newRow("range") << "v" << 6 << "10"
                               << "20" << IdList{1, 2, 5};
        QTest::newRow("open range on text") << "n" << 6 << "40"
                                            << "" << IdList{1, 2, 3};
        QTest::newRow("range not a number") << "v" << 6 << "abc"
                                            << "" << IdList{};
        QTest::newRow("one of") << "city" << 7 << "RIO\n\nnowhere"
                                << "" << IdList{3, 5};
        QTest::newRow("one of hostile") << kWeird << 7 << "a_b\n%') OR TRUE --"
                                        << "" << IdList{2};
        QTest::newRow("any column") << "" << 0 << "rio"
                                    << "" << IdList{3, 5};
        QTest::newRow("unknown column") << "nope" << 0 << "a"
                                        << "" << IdList{};
    }

    void matchesOnEngine()
    {
        QFETCH(QString, column);
        QFETCH(int, op);
        QFETCH(QString, value);
        QFETCH(QString, value2);
        QFETCH(IdList, ids);
        FilterSpec spec;
        spec.conditions << cond(column, op, value, value2);
        const QString where = filtersql::whereClause(spec, QString(), m_columns);
        QVERIFY(!where.isEmpty());
        QCOMPARE(matching(where), ids);
        QCOMPARE(matching(QStringLiteral("true")).size(), 5); // table t untouched
        QCOMPARE(m_db.exec(QStringLiteral("SELECT * FROM x")), true);
    }

    void combinedOnEngine()
    {
        FilterSpec spec;
        spec.combine = 1;
        spec.conditions << cond(QStringLiteral("name"), 0, QStringLiteral("o'b"))
                        << cond(QStringLiteral("city"), 4, QString());
        QCOMPARE(matching(filtersql::whereClause(spec, QString(), m_columns)), IdList({1, 2}));

        spec.selection << cond(QStringLiteral("name"), 0, QStringLiteral("ali"));
        QCOMPARE(matching(filtersql::whereClause(spec, QString(), m_columns)), IdList({2}));

        QCOMPARE(matching(filtersql::whereClause(FilterSpec(), QStringLiteral("o'"), m_columns)),
                 IdList({1, 5}));
        spec = FilterSpec();
        spec.conditions << cond(QStringLiteral("city"), 0, QStringLiteral("rio"));
        QCOMPARE(matching(filtersql::whereClause(spec, QStringLiteral("o'"), m_columns)),
                 IdList({5}));
    }

    void captions_data()
    {
        QTest::addColumn<FilterCond>("condition");
        QTest::addColumn<QString>("caption");
        QTest::newRow("any column") << cond("", 0, "x") << "qualquer coluna contém “x”";
        QTest::newRow("begins") << cond("a", 1, "y ") << "a começa com “y ”";
        QTest::newRow("ends") << cond("a", 2, "z") << "a termina com “z”";
        QTest::newRow("exact") << cond("a", 3, "z") << "a é “z”";
        QTest::newRow("empty") << cond("a", 4, "") << "a está vazio";
        QTest::newRow("equals") << cond("a", 5, "42") << "a = “42”";
        QTest::newRow("range open") << cond("a", 6, "1", " ") << "a ≥ 1";
        QTest::newRow("range") << cond("a", 6, "1", "2") << "a ≥ 1 e < 2";
        QTest::newRow("one piece") << cond("a", 7, "x\n") << "a é “x”";
        QTest::newRow("pieces") << cond("a", 7, "a\nb\n\nc") << "a é um de “a”, “b”, “c”";
        QTest::newRow("no piece") << cond("a", 7, "\n") << "a é um de “”";
        QTest::newRow("unknown op") << cond("a", 42, "v") << "a";
        QTest::newRow("placeholders") << cond("%2", 0, "%1") << "%2 contém “%1”";
    }

    void captions()
    {
        QFETCH(FilterCond, condition);
        QFETCH(QString, caption);
        QCOMPARE(filtersql::describeCondition(condition), caption);
    }

    void wholeCaption()
    {
        FilterSpec spec;
        spec.conditions << cond("a", 0, "1") << cond("b", 1, "2") << cond("c", 0, "");
        QCOMPARE(filtersql::describe(spec, QStringLiteral("y")),
                 QStringLiteral("busca “y” e a contém “1” e b começa com “2”"));
        spec.combine = 1;
        spec.selection << cond("d", 4, "");
        QCOMPARE(filtersql::describe(spec, QString()),
                 QStringLiteral("a contém “1” ou b começa com “2” e d está vazio"));
    }
};

QTEST_GUILESS_MAIN(TestFilterSql)
#include "tst_filtersql.moc"
