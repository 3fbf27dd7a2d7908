#include "editors/markdown/calendar/calendarwords.h"

#include "editors/markdown/calendar/calendarblock.h"

#include <QRegularExpression>
#include <QStringList>

namespace calendarblock {

namespace {

struct Fence
{
    QChar mark;
    int run = 0;
    QString rest;
};

// A line with at most three leading spaces whose rest begins with "```" or "~~~".
bool fenceCandidate(const QString &line, Fence *fence)
{
    int spaces = 0;
    while (spaces < line.size() && line[spaces] == u' ')
        ++spaces;
    if (spaces > 3)
        return false;
    const QStringView rest = QStringView(line).mid(spaces);
    if (!rest.startsWith(u"```") && !rest.startsWith(u"~~~"))
        return false;
    fence->mark = rest[0];
    fence->run = 0;
    while (fence->run < rest.size() && rest[fence->run] == fence->mark)
        ++fence->run;
    fence->rest = rest.mid(fence->run).toString();
    return true;
}

} // namespace

QString normalizeWord(const QString &text)
{
    const QString decomposed = text.trimmed().toLower().normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposed.size());
    for (QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            out.append(c);
    }
    return out;
}

int yesNo(const QString &text)
{
    static const QStringList yes = {QStringLiteral("sim"),
                                    QStringLiteral("s"),
                                    QStringLiteral("yes"),
                                    QStringLiteral("y"),
                                    QStringLiteral("on"),
                                    QStringLiteral("true"),
                                    QStringLiteral("1")};
    static const QStringList no = {QStringLiteral("nao"),
                                   QStringLiteral("n"),
                                   QStringLiteral("no"),
                                   QStringLiteral("off"),
                                   QStringLiteral("false"),
                                   QStringLiteral("0")};
    const QString word = normalizeWord(text);
    if (yes.contains(word))
        return 1;
    if (no.contains(word))
        return 0;
    return -1;
}

int weekdayFromWord(const QString &text)
{
    static const QList<QStringList> table = {
        {QStringLiteral("segunda"),
         QStringLiteral("seg"),
         QStringLiteral("monday"),
         QStringLiteral("mon")},
        {QStringLiteral("terca"),
         QStringLiteral("ter"),
         QStringLiteral("tuesday"),
         QStringLiteral("tue")},
        {QStringLiteral("quarta"),
         QStringLiteral("qua"),
         QStringLiteral("wednesday"),
         QStringLiteral("wed")},
        {QStringLiteral("quinta"),
         QStringLiteral("qui"),
         QStringLiteral("thursday"),
         QStringLiteral("thu")},
        {QStringLiteral("sexta"),
         QStringLiteral("sex"),
         QStringLiteral("friday"),
         QStringLiteral("fri")},
        {QStringLiteral("sabado"),
         QStringLiteral("sab"),
         QStringLiteral("saturday"),
         QStringLiteral("sat")},
        {QStringLiteral("domingo"),
         QStringLiteral("dom"),
         QStringLiteral("sunday"),
         QStringLiteral("sun")},
    };
    QString word = normalizeWord(text);
    if (word.endsWith(QLatin1String("-feira")) || word.endsWith(QLatin1String(" feira")))
        word.chop(6);
    for (int i = 0; i < table.size(); ++i) {
        if (table[i].contains(word))
            return i + 1;
    }
    return 0;
}

QList<int> parseDays(const QString &text)
{
    static const QRegularExpression rangeDash(QStringLiteral(R"(\s*[-\x{2013}\x{2014}]\s*)"));
    QList<int> days;
    auto add = [&days](int d) {
        if (!days.contains(d))
            days.append(d);
    };
    for (const QString &raw : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString part = raw.trimmed();
        if (const int day = weekdayFromWord(part)) {
            add(day);
            continue;
        }
        const QStringList ends = part.split(rangeDash);
        const int from = ends.size() == 2 ? weekdayFromWord(ends[0]) : 0;
        const int to = ends.size() == 2 ? weekdayFromWord(ends[1]) : 0;
        if (!from || !to)
            return {};
        for (int d = from;; d = d % 7 + 1) {
            add(d);
            if (d == to)
                break;
        }
    }
    return days;
}

int parseTime(const QString &text)
{
    static const QRegularExpression re(QStringLiteral(R"(^(\d{1,2})(?:[:h](\d{2}))?h?$)"));
    const QRegularExpressionMatch m = re.match(text.trimmed());
    if (!m.hasMatch())
        return -1;
    const int hours = m.captured(1).toInt();
    const int minutes = m.hasCaptured(2) ? m.captured(2).toInt() : 0;
    if (minutes >= 60 || hours > 24 || (hours == 24 && minutes > 0))
        return -1;
    return hours * 60 + minutes;
}

int parseStep(const QString &text)
{
    static const QRegularExpression inMinutes(QStringLiteral(R"(^(\d{1,3})\s*(?:min|m)?$)"));
    static const QRegularExpression inHours(QStringLiteral(R"(^(\d)\s*h$)"));
    const QString word = normalizeWord(text);
    int minutes = -1;
    QRegularExpressionMatch m = inMinutes.match(word);
    if (m.hasMatch()) {
        minutes = m.captured(1).toInt();
    } else {
        m = inHours.match(word);
        if (m.hasMatch())
            minutes = m.captured(1).toInt() * 60;
    }
    return minutes >= 5 && minutes <= 240 ? minutes : -1;
}

QList<Block> findBlocks(const QString &noteText)
{
    QList<Block> blocks;
    bool inFence = false;
    bool calendar = false;
    Fence open;
    Block block;
    QStringList body;
    const QStringList lines = noteText.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        Fence fence;
        const bool candidate = fenceCandidate(line, &fence);
        if (!inFence) {
            if (!candidate)
                continue;
            inFence = true;
            open = fence;
            calendar = isCalendarFence(fence.rest.trimmed());
            block = Block{i + 1, {}};
            body.clear();
            continue;
        }
        if (candidate && fence.mark == open.mark && fence.run >= open.run
            && fence.rest.trimmed().isEmpty()) {
            if (calendar) {
                block.body = body.join(QLatin1Char('\n'));
                blocks.append(block);
            }
            inFence = false;
            calendar = false;
            continue;
        }
        if (calendar)
            body.append(line);
    }
    if (inFence && calendar) {
        block.body = body.join(QLatin1Char('\n'));
        blocks.append(block);
    }
    return blocks;
}

} // namespace calendarblock
