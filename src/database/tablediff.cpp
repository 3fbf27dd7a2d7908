#include "database/tablediff.h"

#include "database/duckfile.h"

namespace tablediff {

namespace {

QString fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return QString();
}

} // namespace

QString sourceFor(const QString &path)
{
    return duckfile::sourceExpression(path);
}

QStringList commonColumns(const QStringList &a, const QStringList &b)
{
    QStringList common;
    for (const QString &name : a) {
        if (b.contains(name, Qt::CaseSensitive))
            common << name;
    }
    return common;
}

QStringList without(const QStringList &a, const QStringList &b)
{
    QStringList rest;
    for (const QString &name : a) {
        if (!b.contains(name, Qt::CaseSensitive))
            rest << name;
    }
    return rest;
}

QString quoteIdent(const QString &name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString columnList(const QStringList &names)
{
    QStringList quoted;
    quoted.reserve(names.size());
    for (const QString &name : names)
        quoted << quoteIdent(name);
    return quoted.join(QLatin1String(", "));
}

// Names reach the SQL only through quoteIdent and paths only through sourceFor, and the
// pieces are concatenated (never QString::arg) so that a "%1" inside a name stays text.
QString buildSql(const Spec &spec, QString *error)
{
    const QString a = sourceFor(spec.fileA);
    const QString b = sourceFor(spec.fileB);

    if (spec.mode == Schema) {
        return QLatin1String(
                   "SELECT COALESCE(da.column_name, db.column_name) AS column, da.column_type AS "
                   "type_a, db.column_type AS type_b, CASE WHEN da.column_name IS NULL THEN 'only "
                   "in B' WHEN db.column_name IS NULL THEN 'only in A' ELSE 'type changed' END AS "
                   "drift FROM (DESCRIBE SELECT * FROM ")
               + a + QLatin1String(") da FULL OUTER JOIN (DESCRIBE SELECT * FROM ") + b
               + QLatin1String(
                   ") db USING (column_name) WHERE da.column_name IS NULL OR db.column_name IS "
                   "NULL OR da.column_type IS DISTINCT FROM db.column_type");
    }

    if (spec.commonColumns.isEmpty())
        return fail(error, QStringLiteral("No common columns between A and B."));
    const QString columns = columnList(spec.commonColumns);

    if (spec.mode == OnlyInA || spec.mode == OnlyInB) {
        const QString &from = spec.mode == OnlyInA ? a : b;
        const QString &other = spec.mode == OnlyInA ? b : a;
        return QLatin1String("SELECT ") + columns + QLatin1String(" FROM ") + from
               + QLatin1String(" EXCEPT ALL SELECT ") + columns + QLatin1String(" FROM ") + other;
    }

    if (spec.keyColumns.isEmpty())
        return fail(error, QStringLiteral("Changed mode needs at least one key column."));
    for (const QString &key : spec.keyColumns) {
        if (!spec.commonColumns.contains(key, Qt::CaseSensitive))
            return fail(error,
                        QStringLiteral("Key column \"") + key
                            + QStringLiteral("\" is not common to both files."));
    }
    const QStringList values = without(spec.commonColumns, spec.keyColumns);
    if (values.isEmpty())
        return fail(error, QStringLiteral("No non-key columns to compare."));

    QStringList outputs;
    QStringList joins;
    for (const QString &key : spec.keyColumns) {
        const QString q = quoteIdent(key);
        joins << QLatin1String("a.") + q + QLatin1String(" IS NOT DISTINCT FROM b.") + q;
        outputs << QLatin1String("COALESCE(a.") + q + QLatin1String(", b.") + q
                       + QLatin1String(") AS ") + q;
    }
    QStringList differences;
    for (const QString &value : values) {
        const QString q = quoteIdent(value);
        outputs << QLatin1String("a.") + q + QLatin1String(" AS ")
                       + quoteIdent(value + QLatin1String("_a"));
        outputs << QLatin1String("b.") + q + QLatin1String(" AS ")
                       + quoteIdent(value + QLatin1String("_b"));
        differences << QLatin1String("a.") + q + QLatin1String(" IS DISTINCT FROM b.") + q;
    }
    return QLatin1String("SELECT ") + outputs.join(QLatin1String(", "))
           + QLatin1String(" FROM (SELECT ") + columns + QLatin1String(" FROM ") + a
           + QLatin1String(") a INNER JOIN (SELECT ") + columns + QLatin1String(" FROM ") + b
           + QLatin1String(") b ON ") + joins.join(QLatin1String(" AND "))
           + QLatin1String(" WHERE ") + differences.join(QLatin1String(" OR "));
}

} // namespace tablediff
