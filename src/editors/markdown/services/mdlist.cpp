#include "editors/markdown/services/mdlist.h"

#include <QRegularExpression>

namespace mdlist {

namespace {

struct Level
{
    int prefixLength = 0;
    qint64 number = -1; // -1 for an unordered level
    QString delimiter;
};

bool isBlank(const QString &line)
{
    return line.trimmed().isEmpty();
}

int prefixLength(const QRegularExpressionMatch &m)
{
    return int(m.capturedLength(1));
}

int contentColumn(const QRegularExpressionMatch &m)
{
    const bool task = m.captured(2).startsWith(QLatin1String("- ["));
    return prefixLength(m) + (task ? 2 : int(m.capturedLength(2)));
}

// The last line whose start is not after the offset.
int lineAt(const QList<int> &starts, int offset)
{
    int line = 0;
    for (int i = 0; i < starts.size() && starts[i] <= offset; ++i)
        line = i;
    return line;
}

int mapPosition(const QList<int> &starts, const QList<int> &deltas, int p)
{
    const int line = lineAt(starts, p);
    int before = 0;
    for (int i = 0; i < line; ++i)
        before += deltas[i];
    const int start = starts[line];
    if (p == start)
        return start + before;
    return qMax(start + before, p + before + deltas[line]);
}

} // namespace

const QRegularExpression &itemPattern()
{
    static const QRegularExpression re(QStringLiteral(
        R"(^([ \t]*(?:>[ \t]?)*[ \t]*)(- \[[ xX]\] |[-*+] |(\d{1,9})([.)]) )(.*)$)"));
    return re;
}

int leadingBlanks(const QString &line)
{
    int n = 0;
    while (n < line.size() && (line[n] == u' ' || line[n] == u'\t'))
        ++n;
    return n;
}

bool isListBlockLine(const QString &line)
{
    if (isBlank(line))
        return false;
    return itemPattern().match(line).hasMatch() || line[0] == u' ' || line[0] == u'\t';
}

int siblingContentColumn(const QStringList &lines, int index, int blanks)
{
    int candidate = -1;
    for (int i = index - 1; i >= 0; --i) {
        if (isBlank(lines[i]))
            return -1;
        const QRegularExpressionMatch m = itemPattern().match(lines[i]);
        if (!m.hasMatch())
            continue; // the text of an item
        const int n = prefixLength(m);
        if (n < blanks)
            return -1;
        if (n == blanks)
            return candidate >= 0 ? candidate : contentColumn(m);
        if (candidate < 0 || candidate > n)
            candidate = n;
    }
    return -1;
}

void renumber(QStringList &lines, int first, int last, QList<int> &deltas)
{
    int top = first;
    while (top > 0 && isListBlockLine(lines[top - 1]))
        --top;
    QList<Level> stack;
    for (int i = top; i < lines.size(); ++i) {
        if (i > last && !isListBlockLine(lines[i]))
            break;
        const QRegularExpressionMatch m = itemPattern().match(lines[i]);
        if (!m.hasMatch())
            continue;
        const int n = prefixLength(m);
        while (!stack.isEmpty() && stack.last().prefixLength > n)
            stack.removeLast();
        const bool sibling = !stack.isEmpty() && stack.last().prefixLength == n;
        Level item{n, -1, QString()};
        if (m.hasCaptured(3)) {
            item.delimiter = m.captured(4);
            const QString written = m.captured(3);
            item.number = written.toLongLong();
            if (i >= first) {
                qint64 number = item.number;
                if (sibling && stack.last().number >= 0 && stack.last().delimiter == item.delimiter)
                    number = stack.last().number + 1;
                else if (i <= last || (!sibling && !stack.isEmpty()))
                    number = 1;
                const QString digits = QString::number(number);
                if (digits != written) {
                    lines[i].replace(m.capturedStart(3), written.size(), digits);
                    deltas[i] += int(digits.size() - written.size());
                }
                item.number = number;
            }
        }
        if (sibling)
            stack.last() = item;
        else
            stack.append(item);
    }
}

bool shiftItems(const QString &text, int anchor, int position, bool indent, ShiftResult *result)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    QList<int> starts;
    int offset = 0;
    for (const QString &line : lines) {
        starts.append(offset);
        offset += int(line.size()) + 1;
    }
    QList<int> deltas(lines.size(), 0);

    const int low = qMin(anchor, position);
    const int high = qMax(anchor, position);
    const int first = lineAt(starts, low);
    int last = lineAt(starts, high);
    // A selection that ends at the very start of a line does not take that line.
    if (last > first && high == starts[last])
        --last;

    if (!itemPattern().match(lines[first]).hasMatch())
        return false;
    const int blanks = leadingBlanks(lines[first]);
    int step = 0;
    if (indent) {
        const int column = siblingContentColumn(lines, first, blanks);
        if (column < 0 || column - blanks <= 0)
            return false;
        step = column - blanks;
    } else {
        if (blanks == 0)
            return false;
        step = blanks;
        for (int i = first - 1; i >= 0; --i) {
            const QRegularExpressionMatch m = itemPattern().match(lines[i]);
            if (m.hasMatch() && prefixLength(m) < blanks) {
                step = blanks - prefixLength(m);
                break;
            }
        }
    }

    for (int i = first; i <= last; ++i) {
        if (isBlank(lines[i]))
            continue;
        if (indent) {
            lines[i].prepend(QString(step, u' '));
            deltas[i] += step;
        } else {
            const int removed = qMin(leadingBlanks(lines[i]), step);
            lines[i].remove(0, removed);
            deltas[i] -= removed;
        }
    }
    renumber(lines, first, last, deltas);

    if (result) {
        result->text = lines.join(QLatin1Char('\n'));
        result->anchor = mapPosition(starts, deltas, anchor);
        result->position = mapPosition(starts, deltas, position);
    }
    return true;
}

} // namespace mdlist
