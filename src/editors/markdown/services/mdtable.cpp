#include "editors/markdown/services/mdtable.h"

namespace mdtable {

namespace {

bool escapedAt(const QString &s, int i)
{
    int slashes = 0;
    while (i - 1 - slashes >= 0 && s[i - 1 - slashes] == u'\\')
        ++slashes;
    return slashes % 2 == 1;
}

bool unescapedPipeAt(const QString &s, int i)
{
    return s[i] == u'|' && !escapedAt(s, i);
}

Alignment alignmentOf(const QString &cell)
{
    const QString c = cell.trimmed();
    const bool left = c.startsWith(QLatin1Char(':'));
    const bool right = c.endsWith(QLatin1Char(':'));
    if (left && right)
        return AlignCenter;
    if (left)
        return AlignLeft;
    if (right)
        return AlignRight;
    return AlignNone;
}

QString alignmentMarker(int width, Alignment alignment)
{
    const int w = qMax(3, width);
    switch (alignment) {
    case AlignLeft:
        return QLatin1Char(':') + QString(w - 1, u'-');
    case AlignCenter:
        return QLatin1Char(':') + QString(w - 2, u'-') + QLatin1Char(':');
    case AlignRight:
        return QString(w - 1, u'-') + QLatin1Char(':');
    case AlignNone:
        break;
    }
    return QString(w, u'-');
}

} // namespace

QStringList splitCells(const QString &line)
{
    QString t = line.trimmed();
    if (t.startsWith(QLatin1Char('|')))
        t.remove(0, 1);
    if (t.endsWith(QLatin1Char('|')) && !escapedAt(t, int(t.size()) - 1))
        t.chop(1);
    QStringList cells;
    int start = 0;
    for (int i = 0; i < t.size(); ++i) {
        if (unescapedPipeAt(t, i)) {
            cells.append(t.mid(start, i - start).trimmed());
            start = i + 1;
        }
    }
    cells.append(t.mid(start).trimmed());
    return cells;
}

bool isAlignmentRow(const QString &line)
{
    const QString t = line.trimmed();
    if (t.isEmpty())
        return false;
    bool dash = false;
    for (QChar c : t) {
        if (c == u'-')
            dash = true;
        else if (c != u' ' && c != u':' && c != u'|')
            return false;
    }
    return dash;
}

bool isTableRow(const QString &line)
{
    const QString t = line.trimmed();
    if (t.isEmpty())
        return false;
    if (t.startsWith(QLatin1Char('|')))
        return true;
    // The first unescaped pipe decides: a trailing one alone makes no row.
    for (int i = 0; i < t.size(); ++i) {
        if (unescapedPipeAt(t, i))
            return i != 0 && i != t.size() - 1;
    }
    return false;
}

bool isTableStart(const QString &header, const QString &next)
{
    return isTableRow(header) && isTableRow(next) && isAlignmentRow(next);
}

Table parse(const QStringList &lines)
{
    Table table;
    QList<Alignment> found;
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList cells = splitCells(lines[i]);
        if (table.alignmentRow < 0 && isAlignmentRow(lines[i])) {
            table.alignmentRow = i;
            for (const QString &c : cells)
                found.append(alignmentOf(c));
            continue;
        }
        table.rows.append(cells);
        table.columnCount = qMax(table.columnCount, int(cells.size()));
    }
    if (table.alignmentRow >= 0) {
        table.columnCount = qMax(table.columnCount, int(found.size()));
        table.hasAlignmentRow = true;
    }
    table.alignments = found.mid(0, table.columnCount);
    while (table.alignments.size() < table.columnCount)
        table.alignments.append(AlignNone);
    return table;
}

QString padCell(const QString &text, int width, Alignment alignment)
{
    const int n = width - int(text.size());
    if (n <= 0)
        return text;
    switch (alignment) {
    case AlignCenter:
        return QString(n / 2, u' ') + text + QString(n - n / 2, u' ');
    case AlignRight:
        return QString(n, u' ') + text;
    case AlignNone:
    case AlignLeft:
        break;
    }
    return text + QString(n, u' ');
}

QStringList align(const QStringList &lines)
{
    const Table t = parse(lines);
    if (t.columnCount == 0)
        return lines;
    QList<int> widths(t.columnCount, 3);
    for (const QStringList &row : t.rows) {
        for (int c = 0; c < row.size(); ++c)
            widths[c] = qMax(widths[c], int(row[c].size()));
    }
    QStringList out;
    int next = 0;
    for (int i = 0; i < lines.size(); ++i) {
        QString line = QStringLiteral("|");
        if (i == t.alignmentRow) {
            for (int c = 0; c < t.columnCount; ++c)
                line += QLatin1Char(' ') + alignmentMarker(widths[c], t.alignments[c])
                        + QStringLiteral(" |");
        } else {
            const QStringList row = next < t.rows.size() ? t.rows[next] : QStringList();
            ++next;
            for (int c = 0; c < t.columnCount; ++c)
                line += QLatin1Char(' ') + padCell(row.value(c), widths[c], t.alignments[c])
                        + QStringLiteral(" |");
        }
        out.append(line);
    }
    return out;
}

QString emptyRow(int columnCount)
{
    QString row = QStringLiteral("|");
    for (int i = 0; i < qMax(1, columnCount); ++i)
        row += QStringLiteral("   |");
    return row;
}

int columnAt(const QString &line, int position)
{
    const int end = qMin(position, int(line.size()));
    int pipes = 0;
    for (int i = 0; i < end; ++i) {
        if (unescapedPipeAt(line, i))
            ++pipes;
    }
    if (line.trimmed().startsWith(QLatin1Char('|')))
        --pipes;
    return qMax(0, pipes);
}

int cellStart(const QString &line, int column)
{
    const int length = int(line.size());
    auto afterPipe = [&](int pipe) {
        if (pipe == length - 1)
            return length;
        const int start = pipe + 1;
        return start < length && line[start] == u' ' ? start + 1 : start;
    };
    if (line.startsWith(QLatin1Char('|')) || line.trimmed().startsWith(QLatin1Char('|'))) {
        int number = -1;
        for (int i = 0; i < length; ++i) {
            if (!unescapedPipeAt(line, i))
                continue;
            if (++number == column)
                return afterPipe(i);
        }
        return length;
    }
    // Without a leading pipe every "|" separates, escaped or not.
    if (column <= 0)
        return line.startsWith(QLatin1Char(' ')) ? 1 : 0;
    int number = 0;
    for (int i = 0; i < length; ++i) {
        if (line[i] == u'|' && ++number == column)
            return afterPipe(i);
    }
    return length;
}

} // namespace mdtable
