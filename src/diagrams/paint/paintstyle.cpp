#include "diagrams/paint/paintstyle.h"

#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QPair>

namespace paintstyle {

namespace {

QMutex &guard()
{
    static QMutex mutex;
    return mutex;
}

QList<QPair<int, std::function<void()>>> &listeners()
{
    static QList<QPair<int, std::function<void()>>> list;
    return list;
}

int g_next = 0;

} // namespace

int addListener(std::function<void()> listener)
{
    QMutexLocker lock(&guard());
    listeners().append({++g_next, std::move(listener)});
    return g_next;
}

void removeListener(int id)
{
    QMutexLocker lock(&guard());
    listeners().removeIf([id](const auto &entry) { return entry.first == id; });
}

void notifyAll()
{
    QList<QPair<int, std::function<void()>>> copy;
    {
        QMutexLocker lock(&guard());
        copy = listeners();
    }
    // Outside the lock: a listener may register or remove another.
    for (const auto &entry : copy) {
        if (entry.second)
            entry.second();
    }
}

} // namespace paintstyle
