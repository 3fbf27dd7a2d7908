#pragma once

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>

// Which tasks are due: the application's task reminders and the tool that reports due tasks
// share this one check. A task is reminded once per due date through its reminder key.
namespace taskreminder {

struct Item
{
    QString id; // within its board
    QString title;
    QString project; // the path of the task board
    QDate due;       // may be invalid: no due date
    bool done = false;
};

struct Summary
{
    int dueToday = 0;
    int overdue = 0;
    QList<Item> toRemind; // due open tasks not yet reminded, in input order
    QSet<QString> keys;   // the reminder keys of every due open task
};

Summary summarize(const QList<Item> &items, const QDate &today, const QSet<QString> &reminded);

// The id, "|", and the due date as yyyy-MM-dd.
QString keyOf(const Item &item);

} // namespace taskreminder
