#include "ai/reminders/taskreminder.h"

namespace taskreminder {

Summary summarize(const QList<Item> &items, const QDate &today, const QSet<QString> &reminded)
{
    Summary summary;
    for (const Item &item : items) {
        if (item.done || !item.due.isValid() || item.due > today)
            continue;
        if (item.due == today)
            ++summary.dueToday;
        else
            ++summary.overdue;
        const QString key = keyOf(item);
        summary.keys.insert(key);
        if (!reminded.contains(key))
            summary.toRemind << item;
    }
    return summary;
}

QString keyOf(const Item &item)
{
    return item.id + u'|' + item.due.toString(Qt::ISODate);
}

} // namespace taskreminder
