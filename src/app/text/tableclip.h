#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tableclip {

enum class Format {
    Tsv = 0,
    Csv = 1,
    Markdown = 2,
    Html = 3,
    Json = 4,
    JsonLines = 5,
    Yaml = 6,
    Python = 7,
    JavaScript = 8,
    Pandas = 9,
    Polars = 10,
};

QString render(const QStringList &header, const QList<QStringList> &rows, Format format);
bool usesColumnNames(Format format);
// Alignments per column: 0 none, 1 left, 2 centre, 3 right.
QString markdownTable(const QStringList &header,
                      const QList<QStringList> &rows,
                      const QList<int> &alignments);
QString resultSnippet(const QString &title,
                      const QStringList &header,
                      const QList<QStringList> &rows,
                      const QList<int> &alignments,
                      const QString &caption,
                      const QString &sql);

// The text of one cell in the delimited formats: CSV (format 1) quotes a cell holding a comma,
// a double quote or a line break; any other format gets the tab-separated rules, which quote a
// cell holding a tab or a line break, or beginning with a double quote.
QString delimitedCell(int format, const QString &text);
// Whether the text has at most 15 decimal digits (of any script), so a number written without
// quotes keeps its precision.
bool hasFewDigits(const QString &text);
// `count` column names: the given name where there is a non-empty one, else "colunaN".
QStringList headerNames(const QStringList &names, int count);

QString jsonEscape(const QString &text);
QString jsonValue(const QString &cell);
bool yamlPlain(const QString &text);
QString jsKey(const QString &name);

} // namespace tableclip
