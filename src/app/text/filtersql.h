#pragma once

#include "app/text/filterspec.h"

#include <QList>
#include <QString>
#include <QStringList>

// A table view's filter as the condition of a DuckDB WHERE clause, and as a caption.
namespace filtersql {

struct Column
{
    QString name;     // as in the table and in FilterCond::column
    QString textExpr; // SQL giving the value as text; empty: the column cast to VARCHAR
};

QString escapeLike(const QString &text);

QString whereClause(const FilterSpec &spec, const QString &search, const QList<Column> &columns);
QString whereClause(const FilterSpec &spec, const QString &search, const QStringList &columns);
QString conditionSql(const FilterCond &cond, const QList<Column> &columns);
QString columnCondition(const Column &column, const FilterCond &cond);

QString describe(const FilterSpec &spec, const QString &search);
QString describeCondition(const FilterCond &cond);

// The number in `text` (C locale, else the default locale) written with 17 significant digits.
bool parseNumber(const QString &text, QString *normalized);

} // namespace filtersql
