#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

// One line of quick-add text read into a task title and the attributes written inline: tags,
// a priority, a time, a date in numbers or in words. A pure function of text and today.
namespace quickadd {

struct Parsed
{
    QString title;
    QStringList tags;
    int priority = 0; // 0 none, 1 low, 2 medium, 3 high, 4 urgent
    QDate due;
    QTime time;
    bool explicitDate = false; // the date was written in numbers, not in words
};

// Any thread; relative words count from `today`.
Parsed parse(const QString &text, const QDate &today);

} // namespace quickadd
