#include "app/text/csv.h"

#include "app/text/csvscan.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>

#include <utility>

namespace csv {

namespace {

QStringList sampleLines(const QString &sample)
{
    QStringList lines;
    QString current;
    const qsizetype n = sample.size();
    for (qsizetype i = 0; i < n && lines.size() < 20; ++i) {
        const QChar c = sample.at(i);
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < n && sample.at(i + 1) == u'\n')
                ++i;
            if (!current.isEmpty())
                lines.append(current);
            current.clear();
        } else {
            current.append(c);
        }
    }
    if (!current.isEmpty() && lines.size() < 20)
        lines.append(current);
    return lines;
}

bool lineHasNumber(const QString &line, QChar delimiter)
{
    const QStringList parts = line.split(delimiter, Qt::KeepEmptyParts);
    for (const QString &part : parts) {
        if (looksNumeric(part))
            return true;
    }
    return false;
}

} // namespace

CsvDialect sniffDialect(const QString &sample)
{
    CsvDialect dialect;
    const QStringList lines = sampleLines(sample);

    if (!lines.isEmpty()) {
        const QChar candidates[] = {u',', u';', u'\t', u'|'};
        double best = -1.0;
        for (const QChar candidate : candidates) {
            QList<double> counts;
            double sum = 0;
            for (const QString &line : lines) {
                const double count = double(line.count(candidate));
                counts.append(count);
                sum += count;
            }
            const double mean = sum / counts.size();
            if (!(mean > 0))
                continue;
            double variance = 0;
            for (const double count : counts)
                variance += (count - mean) * (count - mean);
            variance /= counts.size();
            const double score = mean - variance;
            if (score > best) {
                best = score;
                dialect.delimiter = candidate;
            }
        }
    }

    qsizetype apostrophes = 0;
    qsizetype atFieldStart = 0;
    for (const QString &line : lines) {
        for (qsizetype i = 0; i < line.size(); ++i) {
            if (line.at(i) != u'\'')
                continue;
            ++apostrophes;
            if (i == 0 || line.at(i - 1) == dialect.delimiter)
                ++atFieldStart;
        }
    }
    if (!sample.contains(u'"') && atFieldStart > 0 && 2 * atFieldStart >= apostrophes)
        dialect.quote = u'\'';

    if (lines.size() >= 2 && lineHasNumber(lines.first(), dialect.delimiter)) {
        for (qsizetype i = 1; i < lines.size(); ++i) {
            if (lineHasNumber(lines.at(i), dialect.delimiter)) {
                dialect.header = false;
                break;
            }
        }
    }
    return dialect;
}

QList<QStringList> parse(const QString &text, const CsvDialect &dialect)
{
    using Token = csvscan::Token<char16_t>;
    const char16_t *d = reinterpret_cast<const char16_t *>(text.constData());
    const char16_t delimiter = dialect.delimiter.unicode();
    const char16_t quote = dialect.quote.unicode();
    const Token quoteToken{&quote, dialect.quote.isNull() ? 0 : 1};
    QList<QStringList> rows;
    QStringList row;
    csvscan::scan(
        d,
        text.size(),
        Token{&delimiter, 1},
        quoteToken,
        Token{reinterpret_cast<const char16_t *>(dialect.lineTerminator.constData()),
              dialect.lineTerminator.size()},
        [&](qsizetype start, qsizetype end, bool quoted) {
            if (!quoted) {
                row.append(text.sliced(start, end - start));
                return;
            }
            QString cell;
            cell.reserve(end - start);
            csvscan::unquote(
                d,
                start,
                end,
                quoteToken,
                [&](qsizetype from, qsizetype length) {
                    cell.append(text.constData() + from, length);
                },
                [&] { cell.append(dialect.quote); });
            row.append(std::move(cell));
        },
        [&] { rows.append(std::exchange(row, QStringList())); });
    return rows;
}

bool looksNumeric(const QString &cell)
{
    const QString trimmed = cell.trimmed();
    if (trimmed.isEmpty())
        return false;
    bool ok = false;
    trimmed.toDouble(&ok);
    return ok;
}

QString formatField(const QString &cell, const CsvWriteOptions &options)
{
    QString out = cell;
    if (options.formulaGuard && !out.isEmpty()) {
        const QChar first = out.at(0);
        if (first == u'=' || first == u'@') {
            out.prepend(u'\'');
        } else if (first == u'+' || first == u'-' || first == u'\t' || first == u'\r') {
            static const QRegularExpression signedNumber(QRegularExpression::anchoredPattern(
                QStringLiteral("[+-][0-9]+([.,][0-9]+)*([eE][+-]?[0-9]+)?")));
            if (!signedNumber.match(out).hasMatch())
                out.prepend(u'\'');
        }
    }
    const bool needsQuotes = options.quoteAll || out.contains(options.delimiter)
                             || out.contains(options.quote) || out.contains(u'\n')
                             || out.contains(u'\r');
    if (!needsQuotes)
        return out;
    out.replace(options.quote, QString(2, options.quote));
    return options.quote + out + options.quote;
}

QString formatRow(const QStringList &cells, const CsvWriteOptions &options)
{
    QString line;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i > 0)
            line.append(options.delimiter);
        line.append(formatField(cells.at(i), options));
    }
    return line;
}

QString formatTable(const QStringList &header,
                    const QList<QStringList> &rows,
                    const CsvWriteOptions &options)
{
    QString text;
    if (!header.isEmpty())
        text += formatRow(header, options) + u'\n';
    for (const QStringList &row : rows)
        text += formatRow(row, options) + u'\n';
    return text;
}

CsvWriteOptions defaultDialect()
{
    CsvWriteOptions options;
    options.delimiter = QLocale().decimalPoint() == QStringLiteral(",") ? u';' : u',';
    options.quote = u'"';
    options.quoteAll = false;
    options.formulaGuard = true;
    return options;
}

QByteArray utf8Bom()
{
    return QByteArray("\xEF\xBB\xBF", 3);
}

bool writeFile(const QString &path, const QString &text, bool withBom, QString *error)
{
    QSaveFile file(path);
    auto fail = [&] {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    };
    if (!file.open(QIODevice::WriteOnly))
        return fail();
    if (withBom && file.write(utf8Bom()) != 3)
        return fail();
    const QByteArray bytes = text.toUtf8();
    if (file.write(bytes) != bytes.size())
        return fail();
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace csv
