#pragma once

#include <QString>
#include <QStringList>

// One DuckDB query that compares two data files (CSV, TSV, JSON, JSON Lines, Parquet).
namespace tablediff {

enum Mode : quint32 {
    OnlyInA = 0, // rows of A that B lacks
    OnlyInB = 1, // rows of B that A lacks
    Changed = 2, // rows present in both by key whose other columns differ
    Schema = 3,  // columns missing on one side or of different types
};

struct Spec
{
    QString fileA;
    QString fileB;
    QStringList commonColumns; // in A's order
    QStringList keyColumns;    // the key of Changed
    Mode mode = OnlyInA;
};

// Empty on failure, with an English reason in `error`.
QString buildSql(const Spec &spec, QString *error = nullptr);
QString sourceFor(const QString &path);
QStringList commonColumns(const QStringList &a, const QStringList &b);
QStringList without(const QStringList &a, const QStringList &b);
QString quoteIdent(const QString &name);
QString columnList(const QStringList &names);

} // namespace tablediff
