#include "window/status/writingstats.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace writingstats {

namespace {

void trimHistory(QMap<QString, DayTotal> &history)
{
    while (history.size() > maxHistoryDays)
        history.erase(history.begin());
}

void mergeHistory(QMap<QString, DayTotal> &into, const QMap<QString, DayTotal> &from)
{
    for (auto it = from.cbegin(); it != from.cend(); ++it) {
        DayTotal &entry = into[it.key()];
        entry.words = qMax(entry.words, it.value().words);
        if (entry.goal == 0)
            entry.goal = it.value().goal;
    }
}

} // namespace

int Stats::todayWords() const
{
    int total = 0;
    for (const FileCount &count : files) {
        if (count.peak > count.base)
            total += count.peak - count.base;
    }
    return total;
}

void Stats::closeDay()
{
    if (day.isEmpty())
        return;
    const int total = todayWords();
    if (total > 0 || goal > 0) {
        DayTotal &entry = history[day];
        entry.words = qMax(entry.words, total);
        if (goal > 0)
            entry.goal = goal;
    }
    trimHistory(history);
}

DayTotal Stats::dayTotal(const QString &date) const
{
    if (!date.isEmpty() && date == day)
        return {todayWords(), goal};
    return history.value(date);
}

Stats fromJson(const QByteArray &bytes)
{
    Stats stats;
    const QJsonObject root = QJsonDocument::fromJson(bytes).object();
    stats.day = root.value(QLatin1String("day")).toString();
    stats.goal = qMax(0, root.value(QLatin1String("goal")).toInt());
    const QJsonObject files = root.value(QLatin1String("files")).toObject();
    for (auto it = files.begin(); it != files.end(); ++it) {
        const QJsonObject entry = it.value().toObject();
        FileCount count;
        count.base = entry.value(QLatin1String("base")).toInt();
        count.peak = qMax(count.base, entry.value(QLatin1String("peak")).toInt());
        stats.files.insert(it.key(), count);
    }
    const QJsonObject history = root.value(QLatin1String("history")).toObject();
    for (auto it = history.begin(); it != history.end(); ++it) {
        const QJsonObject entry = it.value().toObject();
        stats.history.insert(it.key(),
                             {qMax(0, entry.value(QLatin1String("words")).toInt()),
                              qMax(0, entry.value(QLatin1String("goal")).toInt())});
    }
    return stats;
}

QByteArray toJson(const Stats &stats)
{
    QJsonObject files;
    for (auto it = stats.files.cbegin(); it != stats.files.cend(); ++it) {
        files.insert(it.key(),
                     QJsonObject{{QStringLiteral("base"), it.value().base},
                                 {QStringLiteral("peak"), it.value().peak}});
    }
    QJsonObject history;
    for (auto it = stats.history.cbegin(); it != stats.history.cend(); ++it) {
        history.insert(it.key(),
                       QJsonObject{{QStringLiteral("words"), it.value().words},
                                   {QStringLiteral("goal"), it.value().goal}});
    }
    const QJsonObject root{{QStringLiteral("day"), stats.day},
                           {QStringLiteral("goal"), stats.goal},
                           {QStringLiteral("files"), files},
                           {QStringLiteral("history"), history}};
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

Stats record(Stats stats, const QString &day, const QString &path, int words)
{
    if (day.isEmpty() || path.isEmpty() || words < 0)
        return stats;
    if (stats.day != day) {
        stats.closeDay();
        stats.day = day;
        stats.files.clear();
    }
    auto it = stats.files.find(path);
    if (it != stats.files.end())
        it->peak = qMax(it->peak, words);
    else
        stats.files.insert(path, {words, words});
    return stats;
}

Stats merge(const Stats &stored, const Stats &mine)
{
    Stats result = mine;
    mergeHistory(result.history, stored.history);
    if (stored.day == mine.day) {
        for (auto it = stored.files.cbegin(); it != stored.files.cend(); ++it) {
            auto own = result.files.find(it.key());
            if (own == result.files.end()) {
                result.files.insert(it.key(), it.value());
            } else {
                own->base = qMin(own->base, it.value().base);
                own->peak = qMax(own->peak, it.value().peak);
            }
        }
        if (result.goal == 0)
            result.goal = stored.goal;
    } else if (stored.day < mine.day) {
        if (!stored.day.isEmpty()) {
            Stats closed = stored;
            closed.closeDay();
            mergeHistory(result.history, closed.history);
        }
    } else {
        Stats closed = mine;
        closed.closeDay();
        result.day = stored.day;
        result.goal = stored.goal;
        result.files = stored.files;
        result.history = stored.history;
        mergeHistory(result.history, closed.history);
    }
    trimHistory(result.history);
    return result;
}

} // namespace writingstats
