#include "database/duckfile.h"

#include <QFileInfo>

namespace duckfile {

QString sourceExpression(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    QString reader;
    if (suffix == QLatin1String("csv") || suffix == QLatin1String("tsv"))
        reader = QStringLiteral("read_csv_auto");
    else if (suffix == QLatin1String("json") || suffix == QLatin1String("jsonl")
             || suffix == QLatin1String("ndjson"))
        reader = QStringLiteral("read_json_auto");
    else
        reader = QStringLiteral("read_parquet");

    // DuckDB globs any path holding these characters; a one-character class matches each literally.
    QString literal;
    literal.reserve(path.size() + 8);
    for (const QChar c : path) {
        if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('[')) {
            literal += QLatin1Char('[');
            literal += c;
            literal += QLatin1Char(']');
        } else if (c == QLatin1Char('\'')) {
            literal += QLatin1String("''");
        } else {
            literal += c;
        }
    }
    return reader + QLatin1String("('") + literal + QLatin1String("')");
}

} // namespace duckfile
