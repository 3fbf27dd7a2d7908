#pragma once

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

// How a delimited text is read.
struct CsvDialect
{
    QChar delimiter = u',';
    QChar quote = u'"';     // the null character switches quoting off
    QString lineTerminator; // empty: any of "\r\n", "\n", "\r" ends a row
    bool header = true;     // advisory: parse() never treats the first row specially
};

// How cells are written.
struct CsvWriteOptions
{
    QChar delimiter = u',';
    QChar quote = u'"';
    bool quoteAll = false;
    bool formulaGuard = false;
};

namespace csv {

CsvDialect sniffDialect(const QString &sample);
QList<QStringList> parse(const QString &text, const CsvDialect &dialect);
bool looksNumeric(const QString &cell);

QString formatField(const QString &cell, const CsvWriteOptions &options);
QString formatRow(const QStringList &cells, const CsvWriteOptions &options);
QString formatTable(const QStringList &header,
                    const QList<QStringList> &rows,
                    const CsvWriteOptions &options);
CsvWriteOptions defaultDialect();
QByteArray utf8Bom();
bool writeFile(const QString &path, const QString &text, bool withBom, QString *error = nullptr);

} // namespace csv
