#pragma once

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QString>

// Today's writing statistics: words written per note today against a daily goal, with a
// rolling history of past days. Stored as compact JSON under the settings key "writing/today".
namespace writingstats {

inline constexpr char kSettingsKey[] = "writing/today";
inline constexpr int maxHistoryDays = 400;

struct FileCount
{
    int base = 0; // the file's words when first recorded on the day
    int peak = 0; // its highest count recorded that day
};

struct DayTotal
{
    int words = 0;
    int goal = 0;
};

struct Stats
{
    QString day; // ISO date
    int goal = 0;
    QHash<QString, FileCount> files;
    QMap<QString, DayTotal> history;

    // Sum of growth beyond each file's first count of the day.
    int todayWords() const;
    // Moves the day's total into the history (nothing for an empty day).
    void closeDay();
    DayTotal dayTotal(const QString &date) const;
};

Stats fromJson(const QByteArray &bytes);
QByteArray toJson(const Stats &stats);
Stats record(Stats stats, const QString &day, const QString &path, int words);
// Folds what another window stored into this window's copy.
Stats merge(const Stats &stored, const Stats &mine);

} // namespace writingstats
