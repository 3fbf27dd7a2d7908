#include "ai/reminders/taskreminder.h"

#include <QtTest>

namespace {

taskreminder::Item task(const QString &id, const QDate &due, bool done = false)
{
    taskreminder::Item item;
    item.id = id;
    item.title = QStringLiteral("Tarefa ") + id;
    item.project = QStringLiteral("/w/quadro.zut");
    item.due = due;
    item.done = done;
    return item;
}

} // namespace

class TestTaskReminder : public QObject
{
    Q_OBJECT

private slots:
    void summarize()
    {
        const QDate today(2026, 3, 1);
        QVERIFY(taskreminder::summarize({}, today, {}).keys.isEmpty());

        const QList<taskreminder::Item> items = {
            task("a", today),
            task("b", today.addDays(-1)),
            task("c", today.addDays(1)),
            task("d", today.addDays(-3), true),
            task("e", QDate()),
            task("f", today.addDays(-2)),
            task("a", today),
        };
        const auto s = taskreminder::summarize(items, today, {QStringLiteral("f|2026-02-27")});
        QCOMPARE(s.dueToday, 2);
        QCOMPARE(s.overdue, 2);
        QCOMPARE(s.keys, (QSet<QString>{"a|2026-03-01", "b|2026-02-28", "f|2026-02-27"}));
        QCOMPARE(s.toRemind.size(), 3);
        QCOMPARE(s.toRemind.at(0).id, QStringLiteral("a"));
        QCOMPARE(s.toRemind.at(1).id, QStringLiteral("b"));
        QCOMPARE(s.toRemind.at(2).id, QStringLiteral("a"));
        QCOMPARE(s.toRemind.at(1).project, QStringLiteral("/w/quadro.zut"));
    }

    void key()
    {
        QCOMPARE(taskreminder::keyOf(task("abc", QDate(2026, 3, 1))),
                 QStringLiteral("abc|2026-03-01"));
    }
};

QTEST_GUILESS_MAIN(TestTaskReminder)
#include "tst_taskreminder.moc"
