#include "app/text/filtersql.h"

#include "app/text/sqlquote.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace filtersql {

namespace {

bool counts(const FilterCond &cond)
{
    return cond.op == 4 || !cond.value.isEmpty();
}

QString textExpression(const Column &column)
{
    if (!column.textExpr.isEmpty())
        return column.textExpr;
    return QLatin1String("CAST(") + csv::quoteField(column.name) + QLatin1String(" AS VARCHAR)");
}

QString ilike(const QString &expr, const QString &pattern)
{
    return expr + QLatin1String(" ILIKE '") + escapeSqlLiteral(pattern)
           + QLatin1String("' ESCAPE '\\'");
}

QString equalsSql(const QString &quoted, const QString &value)
{
    // A leading zero ("007", "-01") is an identifier-like text, not a number.
    static const QRegularExpression leadingZero(QStringLiteral("^[+-]?0[0-9]"));
    const QString trimmed = value.trimmed();
    bool isNumber = false;
    trimmed.toDouble(&isNumber); // C locale, no group separators
    const QString text = QLatin1String("CAST(") + quoted + QLatin1String(" AS VARCHAR) = '")
                         + escapeSqlLiteral(value) + QLatin1Char('\'');
    if (!isNumber || leadingZero.match(trimmed).hasMatch())
        return text;
    return QLatin1Char('(') + text + QLatin1String(" OR TRY_CAST(") + quoted
           + QLatin1String(" AS DOUBLE) = TRY_CAST('") + escapeSqlLiteral(value)
           + QLatin1String("' AS DOUBLE))");
}

QString rangeSql(const QString &quoted, const FilterCond &cond)
{
    QString low;
    if (!parseNumber(cond.value, &low))
        return QStringLiteral("FALSE");
    const QString cast = QLatin1String("TRY_CAST(") + quoted + QLatin1String(" AS DOUBLE)");
    if (cond.value2.trimmed().isEmpty())
        return cast + QLatin1String(" >= ") + low;
    QString high;
    if (!parseNumber(cond.value2, &high))
        return QStringLiteral("FALSE");
    return QLatin1Char('(') + cast + QLatin1String(" >= ") + low + QLatin1String(" AND ") + cast
           + QLatin1String(" < ") + high + QLatin1Char(')');
}

QStringList pieces(const QString &value)
{
    return value.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString oneOfSql(const QString &expr, const QString &value)
{
    QStringList parts;
    for (const QString &piece : pieces(value))
        parts << ilike(expr, escapeLike(piece));
    if (parts.isEmpty())
        return QStringLiteral("FALSE");
    return QLatin1Char('(') + parts.join(QLatin1String(" OR ")) + QLatin1Char(')');
}

} // namespace

QString escapeLike(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return escaped;
}

QString columnCondition(const Column &column, const FilterCond &cond)
{
    const QString quoted = csv::quoteField(column.name);
    const QString p = escapeLike(cond.value);
    const QString percent = QStringLiteral("%");
    switch (cond.op) {
    case 0:
        return ilike(textExpression(column), percent + p + percent);
    case 1:
        return ilike(textExpression(column), p + percent);
    case 2:
        return ilike(textExpression(column), percent + p);
    case 4:
        return QLatin1String("(") + quoted + QLatin1String(" IS NULL OR trim(CAST(") + quoted
               + QLatin1String(" AS VARCHAR)) = '')");
    case 5:
        return equalsSql(quoted, cond.value);
    case 6:
        return rangeSql(quoted, cond);
    case 7:
        return oneOfSql(textExpression(column), cond.value);
    default: // 3 and any unknown operator
        return ilike(textExpression(column), p);
    }
}

QString conditionSql(const FilterCond &cond, const QList<Column> &columns)
{
    if (!cond.column.isEmpty()) {
        for (const Column &column : columns) {
            if (column.name == cond.column)
                return columnCondition(column, cond);
        }
        return QStringLiteral("FALSE");
    }
    if (columns.isEmpty())
        return QString();
    QStringList parts;
    for (const Column &column : columns)
        parts << columnCondition(column, cond);
    return QLatin1Char('(') + parts.join(QLatin1String(" OR ")) + QLatin1Char(')');
}

QString whereClause(const FilterSpec &spec, const QString &search, const QList<Column> &columns)
{
    QStringList parts;
    if (!search.isEmpty() && !columns.isEmpty()) {
        FilterCond contains;
        contains.op = 0;
        contains.value = search;
        QStringList any;
        for (const Column &column : columns)
            any << columnCondition(column, contains);
        parts << QLatin1Char('(') + any.join(QLatin1String(" OR ")) + QLatin1Char(')');
    }

    QStringList conditions;
    for (const FilterCond &cond : spec.conditions) {
        if (!counts(cond))
            continue;
        const QString sql = conditionSql(cond, columns);
        if (!sql.isEmpty())
            conditions << sql;
    }
    if (!conditions.isEmpty()) {
        const QLatin1String join(spec.combine != 0 ? " OR " : " AND ");
        parts << QLatin1Char('(') + conditions.join(join) + QLatin1Char(')');
    }

    for (const FilterCond &cond : spec.selection) {
        if (!counts(cond))
            continue;
        const QString sql = conditionSql(cond, columns);
        if (!sql.isEmpty())
            parts << sql;
    }
    return parts.join(QLatin1String(" AND "));
}

QString whereClause(const FilterSpec &spec, const QString &search, const QStringList &columns)
{
    QList<Column> described;
    described.reserve(columns.size());
    for (const QString &name : columns)
        described.append(Column{name, QString()});
    return whereClause(spec, search, described);
}

QString describeCondition(const FilterCond &cond)
{
    const QString label = cond.column.isEmpty()
                              ? QCoreApplication::translate("filtersql", "qualquer coluna")
                              : cond.column;
    switch (cond.op) {
    case 0:
        return QCoreApplication::translate("filtersql", "%1 contém “%2”").arg(label, cond.value);
    case 1:
        return QCoreApplication::translate("filtersql", "%1 começa com “%2”")
            .arg(label, cond.value);
    case 2:
        return QCoreApplication::translate("filtersql", "%1 termina com “%2”")
            .arg(label, cond.value);
    case 3:
        return QCoreApplication::translate("filtersql", "%1 é “%2”").arg(label, cond.value);
    case 4:
        return QCoreApplication::translate("filtersql", "%1 está vazio").arg(label);
    case 5:
        return QCoreApplication::translate("filtersql", "%1 = “%2”").arg(label, cond.value);
    case 6:
        if (cond.value2.trimmed().isEmpty())
            return QCoreApplication::translate("filtersql", "%1 ≥ %2").arg(label, cond.value);
        return QCoreApplication::translate("filtersql", "%1 ≥ %2 e < %3")
            .arg(label, cond.value, cond.value2);
    case 7: {
        const QStringList items = pieces(cond.value);
        if (items.size() == 1)
            return QCoreApplication::translate("filtersql", "%1 é “%2”").arg(label, items.first());
        const QString list
            = QStringLiteral("“") + items.join(QStringLiteral("”, “")) + QStringLiteral("”");
        return QCoreApplication::translate("filtersql", "%1 é um de %2").arg(label, list);
    }
    default:
        return label;
    }
}

QString describe(const FilterSpec &spec, const QString &search)
{
    QStringList parts;
    if (!search.isEmpty())
        parts << QCoreApplication::translate("filtersql", "busca “%1”").arg(search);

    QStringList conditions;
    for (const FilterCond &cond : spec.conditions) {
        if (counts(cond))
            conditions << describeCondition(cond);
    }
    if (!conditions.isEmpty())
        parts << conditions.join(spec.combine != 0
                                     ? QCoreApplication::translate("filtersql", " ou ")
                                     : QCoreApplication::translate("filtersql", " e "));

    for (const FilterCond &cond : spec.selection) {
        if (counts(cond))
            parts << describeCondition(cond);
    }
    return parts.join(QCoreApplication::translate("filtersql", " e "));
}

bool parseNumber(const QString &text, QString *normalized)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    double number = trimmed.toDouble(&ok); // C locale, no group separators
    if (!ok)
        number = QLocale().toDouble(trimmed, &ok);
    if (!ok || !std::isfinite(number))
        return false;
    if (normalized)
        *normalized = QString::number(number, 'g', 17);
    return true;
}

} // namespace filtersql
