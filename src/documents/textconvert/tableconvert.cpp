#include "documents/textconvert/jsonvalue.h"

#include "app/text/csv.h"
#include "editors/markdown/services/mdtable.h"

#include <QRegularExpression>
#include <QSet>

namespace textconvert {

namespace {

constexpr int kFlattenDepth = 32;
constexpr int kSniffLength = 65536;

using Pairs = QList<QPair<QString, QString>>;

void flatten(const JVal &object, const QString &prefix, int depth, Pairs *pairs, bool *flattened)
{
    for (const auto &member : object.members) {
        const QString name = prefix.isEmpty() ? member.first : prefix + u'.' + member.first;
        const JVal &value = member.second;
        if (value.type == JVal::Object && !value.members.isEmpty() && depth < kFlattenDepth) {
            *flattened = true;
            flatten(value, name, depth + 1, pairs, flattened);
            continue;
        }
        if (value.type == JVal::Array || value.type == JVal::Object)
            *flattened = true;
        pairs->append({name, scalarText(value)});
    }
}

QList<QStringList> parsedCsv(const QString &text)
{
    CsvDialect dialect = csv::sniffDialect(text.left(kSniffLength));
    dialect.quote = u'"';
    QList<QStringList> rows = csv::parse(text, dialect);
    while (!rows.isEmpty() && rows.last().join(QString()).trimmed().isEmpty())
        rows.removeLast();
    return rows;
}

bool isNumericCell(const QString &cell)
{
    static const QRegularExpression comma(QStringLiteral("^[-+]?\\d+(,\\d+)?$"));
    return csv::looksNumeric(cell) || comma.match(cell).hasMatch();
}

bool isJsonNumber(const QString &text)
{
    static const QRegularExpression number(
        QStringLiteral("^-?(0|[1-9]\\d*)(\\.\\d+)?([eE][+-]?\\d+)?$"));
    return number.match(text).hasMatch();
}

} // namespace

QString joinLines(const QStringList &lines, const Options &options)
{
    return lines.join(options.newline + options.prefix);
}

Problem
rowsFromJson(const JVal &value, QStringList *header, QList<QStringList> *rows, bool *flattened)
{
    QList<const JVal *> records;
    if (value.type == JVal::Object) {
        records.append(&value);
    } else if (value.type == JVal::Array && !value.items.isEmpty()) {
        for (const JVal &item : value.items) {
            if (item.type != JVal::Object)
                return Problem::NotRows;
            records.append(&item);
        }
    } else {
        return Problem::NotRows;
    }
    QList<Pairs> flat;
    QSet<QString> seen;
    for (const JVal *record : records) {
        Pairs pairs;
        flatten(*record, QString(), 0, &pairs, flattened);
        for (const auto &pair : pairs) {
            if (!seen.contains(pair.first)) {
                seen.insert(pair.first);
                header->append(pair.first);
            }
        }
        flat.append(pairs);
    }
    for (const Pairs &pairs : flat) {
        QStringList row;
        for (const QString &name : *header) {
            QString cell;
            for (const auto &pair : pairs) {
                if (pair.first == name) {
                    cell = pair.second;
                    break;
                }
            }
            row.append(cell);
        }
        rows->append(row);
    }
    return Problem::None;
}

bool readCsvTable(const QString &text,
                  QStringList *header,
                  QList<QStringList> *rows,
                  const QString &columnPattern)
{
    QList<QStringList> parsed = parsedCsv(text);
    if (parsed.size() < 2)
        return false;
    *header = parsed.takeFirst();
    int width = int(header->size());
    for (const QStringList &row : parsed)
        width = qMax(width, int(row.size()));
    for (int i = int(header->size()); i < width; ++i)
        header->append(columnPattern.arg(i + 1));
    for (QStringList row : parsed) {
        while (row.size() < width)
            row.append(QString());
        rows->append(row);
    }
    return true;
}

bool looksLikeCsv(const QString &text)
{
    static const QRegularExpression breaks(QStringLiteral("\r?\n|\r"));
    if (text.split(breaks, Qt::SkipEmptyParts).size() < 2)
        return false;
    const QList<QStringList> rows = parsedCsv(text);
    if (rows.size() < 2 || rows.first().size() < 2)
        return false;
    for (const QStringList &row : rows) {
        if (row.size() != rows.first().size())
            return false;
    }
    return true;
}

bool readMarkdownTable(const QString &text,
                       QStringList *header,
                       QList<QStringList> *rows,
                       const QString &columnPattern)
{
    static const QRegularExpression breaks(QStringLiteral("\r?\n|\r"));
    static const QRegularExpression lineBreak(QStringLiteral("<br\\s*/?>"),
                                              QRegularExpression::CaseInsensitiveOption);
    QStringList lines;
    for (const QString &line : text.split(breaks)) {
        if (line.trimmed().isEmpty())
            continue;
        if (!mdtable::isTableRow(line))
            return false;
        lines.append(line);
    }
    if (lines.size() < 2 || !mdtable::isAlignmentRow(lines.at(1)))
        return false;
    const mdtable::Table table = mdtable::parse(lines);
    if (!table.hasAlignmentRow || table.rows.isEmpty())
        return false;
    const auto unescape = [](QString cell) {
        cell.replace(QLatin1String("\\|"), QLatin1String("|"));
        cell.replace(lineBreak, QStringLiteral("\n"));
        return cell;
    };
    header->clear();
    for (const QString &cell : table.rows.first())
        header->append(unescape(cell));
    for (int i = int(header->size()); i < table.columnCount; ++i)
        header->append(columnPattern.arg(i + 1));
    for (int r = 1; r < table.rows.size(); ++r) {
        QStringList row;
        for (const QString &cell : table.rows.at(r))
            row.append(unescape(cell));
        while (row.size() < header->size())
            row.append(QString());
        rows->append(row);
    }
    return true;
}

QString markdownCell(const QString &text)
{
    QString cell = text;
    cell.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
    cell.replace(u'\n', QLatin1String("<br>"));
    cell.replace(u'|', QLatin1String("\\|"));
    return cell.trimmed();
}

QString writeMarkdownTable(const QStringList &header,
                           const QList<QStringList> &rows,
                           const Options &options)
{
    QStringList alignments;
    for (int c = 0; c < header.size(); ++c) {
        bool any = false;
        bool numeric = true;
        for (const QStringList &row : rows) {
            const QString cell = row.value(c).trimmed();
            if (cell.isEmpty())
                continue;
            any = true;
            numeric = numeric && isNumericCell(cell);
        }
        alignments.append(any && numeric ? QStringLiteral("---:") : QStringLiteral("---"));
    }
    const auto line = [](const QStringList &cells) {
        return QStringLiteral("| ") + cells.join(QStringLiteral(" | ")) + QStringLiteral(" |");
    };
    QStringList lines;
    QStringList names;
    for (const QString &name : header)
        names.append(markdownCell(name));
    lines.append(line(names));
    lines.append(line(alignments));
    for (const QStringList &row : rows) {
        QStringList cells;
        for (int c = 0; c < header.size(); ++c)
            cells.append(markdownCell(row.value(c)));
        lines.append(line(cells));
    }
    return joinLines(mdtable::align(lines), options);
}

QString tableToJson(const QStringList &header,
                    const QList<QStringList> &rows,
                    bool *typed,
                    const QString &columnPattern)
{
    QStringList names;
    QSet<QString> taken;
    for (int c = 0; c < header.size(); ++c) {
        QString name = header.at(c).trimmed();
        if (name.isEmpty())
            name = columnPattern.arg(c + 1);
        if (taken.contains(name)) {
            int n = 2;
            while (taken.contains(name + QStringLiteral("_%1").arg(n)))
                ++n;
            name += QStringLiteral("_%1").arg(n);
        }
        taken.insert(name);
        names.append(name);
    }
    QStringList objects;
    for (const QStringList &row : rows) {
        QStringList members;
        for (int c = 0; c < names.size(); ++c) {
            const QString cell = row.value(c);
            QString value;
            if (isJsonNumber(cell) || cell == QLatin1String("true")
                || cell == QLatin1String("false")) {
                value = cell;
                *typed = true;
            } else {
                value = jsonQuote(cell);
            }
            members.append(jsonQuote(names.at(c)) + u':' + value);
        }
        objects.append(u'{' + members.join(u',') + u'}');
    }
    return u'[' + objects.join(u',') + u']';
}

QString sqlIdentifier(const QString &name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (plain.match(name).hasMatch())
        return name;
    QString quoted = name;
    quoted.replace(u'"', QLatin1String("\"\""));
    return u'"' + quoted + u'"';
}

QString
insertStatements(const QStringList &header, const QList<QStringList> &rows, const Options &options)
{
    QStringList columns;
    for (const QString &name : header)
        columns.append(sqlIdentifier(name.trimmed()));
    const QString start = QStringLiteral("INSERT INTO %1 (%2) VALUES (")
                              .arg(sqlIdentifier(options.tableName), columns.join(u", "_qs));
    QStringList statements;
    for (const QStringList &row : rows) {
        QStringList values;
        for (int c = 0; c < header.size(); ++c) {
            const QString cell = row.value(c);
            if (cell.isEmpty()) {
                values.append(QStringLiteral("NULL"));
            } else if (isJsonNumber(cell)) {
                values.append(cell);
            } else {
                QString quoted = cell;
                quoted.replace(u'\'', QLatin1String("''"));
                values.append(u'\'' + quoted + u'\'');
            }
        }
        statements.append(start + values.join(u", "_qs) + QStringLiteral(");"));
    }
    return joinLines(statements, options);
}

QString writeCsv(const QStringList &header, const QList<QStringList> &rows, const Options &options)
{
    CsvWriteOptions dialect;
    dialect.delimiter = u',';
    dialect.quote = u'"';
    dialect.quoteAll = false;
    dialect.formulaGuard = false;
    QStringList lines;
    lines.append(csv::formatRow(header, dialect));
    for (const QStringList &row : rows)
        lines.append(csv::formatRow(row, dialect));
    return joinLines(lines, options);
}

} // namespace textconvert
