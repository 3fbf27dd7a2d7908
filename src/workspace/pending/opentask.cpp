#include "workspace/pending/opentask.h"

#include "tasks/views/quickadd.h"

namespace opentask {

QString linePattern()
{
    return QStringLiteral("^\\s*(?:>\\s*)*(?:[-*+]|\\d{1,9}[.)])\\s+\\[ \\]");
}

QString fencePattern()
{
    return QStringLiteral("^\\s*(?:```|~~~)");
}

QString searchPattern()
{
    return linePattern() + QLatin1Char('|') + fencePattern();
}

bool trackFence(FenceTable &table, const QString &path, const QString &line)
{
    if (!mdext::isFenceLine(line))
        return false;
    auto it = table.find(path);
    if (it == table.end())
        it = table.insert(path, mdext::FenceState());
    mdext::fenceStep(*it, line);
    if (it->fenceLength == 0)
        table.erase(it);
    return true;
}

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

} // namespace

OpenTask parseLine(const QString &line, const QDate &today)
{
    OpenTask task;
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (i < n && isBlank(line.at(i)))
        ++i;
    while (i < n && line.at(i) == QLatin1Char('>')) {
        ++i;
        while (i < n && isBlank(line.at(i)))
            ++i;
    }
    if (n - i <= 1)
        return task;
    const QChar first = line.at(i);
    if (first == QLatin1Char('-') || first == QLatin1Char('*') || first == QLatin1Char('+')) {
        ++i;
    } else {
        qsizetype digits = 0;
        while (i + digits < n && digits < 9 && line.at(i + digits).isDigit())
            ++digits;
        if (digits == 0 || i + digits >= n)
            return task;
        const QChar after = line.at(i + digits);
        if (after != QLatin1Char('.') && after != QLatin1Char(')'))
            return task;
        i += digits + 1;
    }
    if (i >= n || !isBlank(line.at(i)))
        return task;
    const QString rest = line.mid(i).trimmed();
    if (!rest.startsWith(QLatin1String("[ ]")))
        return task;
    const QString text = rest.mid(3).trimmed();
    if (text.isEmpty())
        return task;
    task.text = text;
    const quickadd::Parsed parsed = quickadd::parse(text, today);
    task.date = parsed.due;
    task.time = parsed.time;
    task.dateWritten = parsed.explicitDate;
    return task;
}

} // namespace opentask
