#include "editors/markdown/mdtable.h"

namespace mdtable {

namespace {

bool escapedAt(const QString &s, int i)
{
    int slashes = 0;
    while (i - 1 - slashes >= 0 && s[i - 1 - slashes] == u'\\')
        ++slashes;
    return slashes % 2 == 1;
}

} // namespace

bool isTableRow(const QString &line)
{
    const QString t = line.trimmed();
    if (t.isEmpty())
        return false;
    if (t.startsWith(QLatin1Char('|')))
        return true;
    for (int i = 1; i + 1 < t.size(); ++i) {
        if (t[i] == u'|' && !escapedAt(t, i))
            return true;
    }
    return false;
}

bool isSeparatorRow(const QString &line)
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

bool startsTable(const QString &line, const QString &next)
{
    return isTableRow(line) && isTableRow(next) && isSeparatorRow(next);
}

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
        if (t[i] == u'|' && !escapedAt(t, i)) {
            cells.append(t.mid(start, i - start).trimmed());
            start = i + 1;
        }
    }
    cells.append(t.mid(start).trimmed());
    return cells;
}

Table parse(const QStringList &lines)
{
    Table table;
    bool haveSeparator = false;
    int separatorCells = 0;
    for (const QString &line : lines) {
        if (!haveSeparator && isSeparatorRow(line)) {
            haveSeparator = true;
            const QStringList cells = splitCells(line);
            separatorCells = int(cells.size());
            for (const QString &c : cells) {
                const bool left = c.startsWith(QLatin1Char(':'));
                const bool right = c.endsWith(QLatin1Char(':'));
                table.alignments.append(left && right ? 2 : left ? 1 : right ? 3 : 0);
            }
            continue;
        }
        table.rows.append(splitCells(line));
    }
    table.valid = haveSeparator;
    table.columnCount = separatorCells;
    for (const QStringList &row : table.rows)
        table.columnCount = qMax(table.columnCount, int(row.size()));
    while (table.alignments.size() < table.columnCount)
        table.alignments.append(0);
    return table;
}

} // namespace mdtable
