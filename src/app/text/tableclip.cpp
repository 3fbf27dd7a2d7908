#include "app/text/tableclip.h"

#include "app/text/csv.h"
#include "app/text/textutil.h"

#include <QRegularExpression>

namespace tableclip {

namespace {

qsizetype tableWidth(const QStringList &header, const QList<QStringList> &rows)
{
    qsizetype width = header.size();
    for (const QStringList &row : rows)
        width = qMax(width, row.size());
    return width;
}

QStringList padded(QStringList cells, qsizetype width)
{
    while (cells.size() < width)
        cells.append(QString());
    return cells;
}

QString quoted(const QString &text)
{
    return u'"' + jsonEscape(text) + u'"';
}

// Numbers of 16 digits or more lose precision as doubles, so they stay strings.
bool safeNumber(const QString &text)
{
    return textutil::isPlainNumber(text) && hasFewDigits(text);
}

QString breaksAsHtml(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    text.replace(u'\n', QStringLiteral("<br>"));
    text.replace(u'\r', QStringLiteral("<br>"));
    return text;
}

QString markdownCell(QString text)
{
    text.replace(u'\\', QStringLiteral("\\\\"));
    text.replace(u'|', QStringLiteral("\\|"));
    return breaksAsHtml(text);
}

QString markdownRow(const QStringList &cells)
{
    QString line = QStringLiteral("|");
    for (const QString &cell : cells)
        line += u' ' + markdownCell(cell) + QStringLiteral(" |");
    return line;
}

QString htmlCell(QString text)
{
    text.replace(u'&', QStringLiteral("&amp;"));
    text.replace(u'<', QStringLiteral("&lt;"));
    text.replace(u'>', QStringLiteral("&gt;"));
    return breaksAsHtml(text);
}

QString
delimitedLines(const QStringList &header, const QList<QStringList> &rows, qsizetype width, bool csv)
{
    const int format = int(csv ? Format::Csv : Format::Tsv);
    auto line = [&](const QStringList &cells) {
        QStringList out;
        for (const QString &cell : padded(cells, width))
            out.append(delimitedCell(format, cell));
        return out.join(csv ? u',' : u'\t');
    };
    QStringList lines;
    if (!header.isEmpty())
        lines.append(line(header));
    for (const QStringList &row : rows)
        lines.append(line(row));
    return lines.join(u'\n');
}

QString html(const QStringList &header, const QList<QStringList> &rows, qsizetype width)
{
    const QString thStyle = QStringLiteral(
        " style=\"border:1px solid #cccccc;padding:4px 8px;background:#f2f2f2;text-align:left;\"");
    const QString tdStyle = QStringLiteral(" style=\"border:1px solid #cccccc;padding:4px 8px;\"");
    QString out = QStringLiteral("<table style=\"border-collapse:collapse;\">\n");
    if (!header.isEmpty()) {
        out += QStringLiteral("<thead><tr>");
        for (const QString &cell : padded(header, width))
            out += QStringLiteral("<th%1>%2</th>").arg(thStyle, htmlCell(cell));
        out += QStringLiteral("</tr></thead>\n");
    }
    out += QStringLiteral("<tbody>\n");
    for (const QStringList &row : rows) {
        out += QStringLiteral("<tr>");
        for (const QString &cell : padded(row, width))
            out += QStringLiteral("<td%1>%2</td>").arg(tdStyle, htmlCell(cell));
        out += QStringLiteral("</tr>\n");
    }
    out += QStringLiteral("</tbody>\n</table>");
    return out;
}

QString jsonObject(const QStringList &names, const QStringList &cells)
{
    QStringList pairs;
    for (qsizetype i = 0; i < names.size(); ++i)
        pairs.append(quoted(names.at(i)) + QStringLiteral(": ") + jsonValue(cells.at(i)));
    return u'{' + pairs.join(QStringLiteral(", ")) + u'}';
}

QString yaml(const QStringList &names, const QList<QStringList> &rows, qsizetype width)
{
    QStringList lines;
    for (const QStringList &row : rows) {
        const QStringList cells = padded(row, width);
        for (qsizetype i = 0; i < width; ++i) {
            const QString &name = names.at(i);
            const QString &cell = cells.at(i);
            const QString key = yamlPlain(name) ? name : quoted(name);
            QString value;
            if (cell.isEmpty())
                value = QStringLiteral("null");
            else if (safeNumber(cell) || yamlPlain(cell))
                value = cell;
            else
                value = quoted(cell);
            lines.append((i == 0 ? QStringLiteral("- ") : QStringLiteral("  ")) + key
                         + QStringLiteral(": ") + value);
        }
    }
    return lines.join(u'\n');
}

QString python(const QStringList &names, const QList<QStringList> &rows, qsizetype width)
{
    QStringList out;
    for (const QStringList &row : rows) {
        const QStringList cells = padded(row, width);
        QStringList pairs;
        for (qsizetype i = 0; i < width; ++i) {
            const QString &cell = cells.at(i);
            QString value;
            if (cell.isEmpty())
                value = QStringLiteral("None");
            else if (textutil::isPlainNumber(cell))
                value = cell;
            else
                value = quoted(cell);
            pairs.append(quoted(names.at(i)) + QStringLiteral(": ") + value);
        }
        out.append(QStringLiteral("    {") + pairs.join(QStringLiteral(", ")) + u'}');
    }
    return QStringLiteral("[\n") + out.join(QStringLiteral(",\n")) + QStringLiteral(",\n]");
}

QString javaScript(const QStringList &names, const QList<QStringList> &rows, qsizetype width)
{
    QStringList out;
    for (const QStringList &row : rows) {
        const QStringList cells = padded(row, width);
        QStringList pairs;
        for (qsizetype i = 0; i < width; ++i)
            pairs.append(jsKey(names.at(i)) + QStringLiteral(": ") + jsonValue(cells.at(i)));
        out.append(QStringLiteral("  { ") + pairs.join(QStringLiteral(", "))
                   + QStringLiteral(" }"));
    }
    return QStringLiteral("[\n") + out.join(QStringLiteral(",\n")) + QStringLiteral(",\n]");
}

} // namespace

QString delimitedCell(int format, const QString &text)
{
    if (format == int(Format::Csv)) {
        CsvWriteOptions options;
        options.delimiter = u',';
        options.quote = u'"';
        options.quoteAll = false;
        options.formulaGuard = false;
        return csv::formatField(text, options);
    }
    if (text.contains(u'\t') || text.contains(u'\n') || text.contains(u'\r')
        || text.startsWith(u'"')) {
        QString out = text;
        out.replace(u'"', QStringLiteral("\"\""));
        return u'"' + out + u'"';
    }
    return text;
}

bool hasFewDigits(const QString &text)
{
    qsizetype digits = 0;
    for (const QChar c : text) {
        if (c.isDigit())
            ++digits;
    }
    return digits < 16;
}

QStringList headerNames(const QStringList &names, int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i) {
        if (i < names.size() && !names.at(i).isEmpty())
            out.append(names.at(i));
        else
            out.append(QStringLiteral("coluna%1").arg(i + 1));
    }
    return out;
}

QString jsonEscape(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\t':
            out += QStringLiteral("\\t");
            break;
        case u'\n':
            out += QStringLiteral("\\n");
            break;
        case u'\r':
            out += QStringLiteral("\\r");
            break;
        case u'"':
            out += QStringLiteral("\\\"");
            break;
        case u'\\':
            out += QStringLiteral("\\\\");
            break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out;
}

QString jsonValue(const QString &cell)
{
    if (cell.isEmpty())
        return QStringLiteral("null");
    if (safeNumber(cell))
        return cell;
    return quoted(cell);
}

bool yamlPlain(const QString &text)
{
    static const QRegularExpression re(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z_][A-Za-z0-9 _./]*")));
    if (!re.match(text).hasMatch() || text.endsWith(u' '))
        return false;
    static const QStringList reserved{QStringLiteral("true"),
                                      QStringLiteral("false"),
                                      QStringLiteral("null"),
                                      QStringLiteral("yes"),
                                      QStringLiteral("no"),
                                      QStringLiteral("on"),
                                      QStringLiteral("off"),
                                      QStringLiteral("y"),
                                      QStringLiteral("n")};
    return !reserved.contains(text.toLower());
}

QString jsKey(const QString &name)
{
    static const QRegularExpression re(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z_$][A-Za-z0-9_$]*")));
    return re.match(name).hasMatch() ? name : quoted(name);
}

bool usesColumnNames(Format format)
{
    const int value = int(format);
    return value >= int(Format::Json) && value <= int(Format::Polars);
}

QString markdownTable(const QStringList &header,
                      const QList<QStringList> &rows,
                      const QList<int> &alignments)
{
    const qsizetype width = tableWidth(header, rows);
    if (width == 0)
        return QString();
    QStringList lines;
    lines.append(markdownRow(padded(header, width)));
    QString align = QStringLiteral("|");
    for (qsizetype i = 0; i < width; ++i) {
        QString cell = QStringLiteral("---");
        switch (i < alignments.size() ? alignments.at(i) : 0) {
        case 1:
            cell = QStringLiteral(":--");
            break;
        case 2:
            cell = QStringLiteral(":-:");
            break;
        case 3:
            cell = QStringLiteral("--:");
            break;
        default:
            break;
        }
        align += u' ' + cell + QStringLiteral(" |");
    }
    lines.append(align);
    for (const QStringList &row : rows)
        lines.append(markdownRow(padded(row, width)));
    return lines.join(u'\n');
}

QString render(const QStringList &header, const QList<QStringList> &rows, Format format)
{
    const qsizetype width = tableWidth(header, rows);
    if (width == 0)
        return QString();
    const QStringList names = headerNames(header, int(width));
    switch (format) {
    case Format::Tsv:
        return delimitedLines(header, rows, width, false);
    case Format::Csv:
        return delimitedLines(header, rows, width, true);
    case Format::Markdown:
        return markdownTable(header, rows, {});
    case Format::Html:
        return html(header, rows, width);
    case Format::Json: {
        QStringList objects;
        for (const QStringList &row : rows)
            objects.append(QStringLiteral("  ") + jsonObject(names, padded(row, width)));
        return QStringLiteral("[\n") + objects.join(QStringLiteral(",\n")) + QStringLiteral("\n]");
    }
    case Format::JsonLines: {
        QStringList objects;
        for (const QStringList &row : rows)
            objects.append(jsonObject(names, padded(row, width)));
        return objects.join(u'\n');
    }
    case Format::Yaml:
        return yaml(names, rows, width);
    case Format::Python:
        return python(names, rows, width);
    case Format::JavaScript:
        return javaScript(names, rows, width);
    case Format::Pandas:
        return QStringLiteral("pd.DataFrame(") + python(names, rows, width) + u')';
    case Format::Polars:
        return QStringLiteral("pl.DataFrame(") + python(names, rows, width) + u')';
    }
    return QString();
}

QString resultSnippet(const QString &title,
                      const QStringList &header,
                      const QList<QStringList> &rows,
                      const QList<int> &alignments,
                      const QString &caption,
                      const QString &sql)
{
    QString out = title.simplified() + u'\n';
    out += markdownTable(header, rows, alignments);
    if (!out.endsWith(u'\n'))
        out += u'\n';
    if (!caption.trimmed().isEmpty())
        out += QStringLiteral("\n*") + caption.simplified() + QStringLiteral("*\n");
    const QString code = sql.trimmed();
    if (!code.isEmpty()) {
        qsizetype longest = 0;
        qsizetype run = 0;
        for (const QChar c : code) {
            run = (c == u'`') ? run + 1 : 0;
            longest = qMax(longest, run);
        }
        const QString fence(qMax<qsizetype>(3, longest + 1), u'`');
        out += u'\n' + fence + QStringLiteral("sql\n") + code + u'\n' + fence + u'\n';
    }
    return out;
}

} // namespace tableclip
