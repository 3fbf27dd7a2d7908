#include "app/core/reminders/taskreminders.h"
#include "app/store/store.h"
#include "support/realwindowprofile.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QByteArray task(const QString &id, const QString &title, const QDate &due, const char *status)
{
    return QStringLiteral("{\"id\":\"%1\",\"title\":\"%2\",\"status\":\"%3\",\"due\":\"%4\"}\n")
        .arg(id, title, QString::fromLatin1(status), due.toString(Qt::ISODate))
        .toUtf8();
}

} // namespace

class TestTaskReminders : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_workspace;
    QString m_board;
    QStringList m_notices;

    void writeTasks(const QByteArray &lines)
    {
        QFile f(m_board + QStringLiteral("/tasks.ndjson"));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(lines);
    }

    // Runs one check to its end.
    void check(TaskReminders &reminders)
    {
        QSignalSpy counts(&reminders, &TaskReminders::countsChanged);
        reminders.check();
        QVERIFY(reminders.isRunning());
        QTRY_COMPARE(counts.count(), 1);
        QVERIFY(!reminders.isRunning());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(useTemporaryProfile(m_dir));
        // A workspace without registered boards whose board lies one level below its root.
        m_workspace = m_dir.filePath(QStringLiteral("Trabalho"));
        m_board = m_workspace + QStringLiteral("/planos/Projeto.zut");
        QVERIFY(QDir().mkpath(m_board));
        QFile statuses(m_board + QStringLiteral("/statuses.ndjson"));
        QVERIFY(statuses.open(QIODevice::WriteOnly));
        statuses.write("{\"id\":\"todo\",\"name\":\"A fazer\",\"rank\":\"a\"}\n"
                       "{\"id\":\"done\",\"name\":\"Feito\",\"rank\":\"z\"}\n");
        statuses.close();
        Store::instance().touchWorkspace(m_workspace);
    }

    void init()
    {
        m_notices.clear();
        Store::instance().setStringList(QLatin1String(TaskReminders::kRemindedKey), {});
    }

    // One notice for the tasks not told before, in board order; the next check tells nothing.
    void tellsOncePerDueDate()
    {
        const QDate today = QDate::currentDate();
        writeTasks(
            task(QStringLiteral("t1"), QStringLiteral("Relatório"), today.addDays(-2), "todo")
            + task(QStringLiteral("t2"), QStringLiteral("Reunião"), today, "todo")
            + task(QStringLiteral("t3"), QStringLiteral("Futuro"), today.addDays(3), "todo")
            + "{\"id\":\"t4\",\"title\":\"Sem data\",\"status\":\"todo\"}\n");
        TaskReminders reminders;
        reminders.notify = [this](const QString &title, const QString &text) {
            m_notices << title + QLatin1Char('|') + text;
        };
        check(reminders);
        QCOMPARE(reminders.dueToday(), 1);
        QCOMPARE(reminders.overdue(), 1);
        QCOMPARE(m_notices,
                 QStringList{QStringLiteral("Lembretes de tarefa|• Relatório (atrasada)\n"
                                            "• Reunião (hoje)")});
        check(reminders);
        QCOMPARE(m_notices.size(), 1);
        QCOMPARE(reminders.dueToday(), 1);

        // Moved to tomorrow and back: told again. Done: forgotten.
        writeTasks(
            task(QStringLiteral("t2"), QStringLiteral("Reunião"), today.addDays(1), "todo")
            + task(QStringLiteral("t1"), QStringLiteral("Relatório"), today.addDays(-2), "done"));
        check(reminders);
        QCOMPARE(reminders.dueToday(), 0);
        QCOMPARE(reminders.overdue(), 0);
        QVERIFY(Store::instance().stringList(QLatin1String(TaskReminders::kRemindedKey)).isEmpty());
        writeTasks(task(QStringLiteral("t2"), QStringLiteral("Reunião"), today, "todo"));
        check(reminders);
        QCOMPARE(m_notices.size(), 2);
        QCOMPARE(m_notices.last(), QStringLiteral("Lembretes de tarefa|• Reunião (hoje)"));
    }

    void longListsAreCut_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("lastLine");
        QTest::newRow("five") << 5 << QStringLiteral("…e mais 1");
        QTest::newRow("six") << 6 << QStringLiteral("…e mais 2");
        QTest::newRow("four") << 4 << QStringLiteral("• T3 (hoje)");
    }

    void longListsAreCut()
    {
        QFETCH(int, count);
        QFETCH(QString, lastLine);
        QList<taskreminder::Item> items;
        const QDate today(2026, 3, 1);
        for (int i = 0; i < count; ++i) {
            taskreminder::Item item;
            item.id = QString::number(i);
            item.title = QStringLiteral("T%1").arg(i);
            item.due = today;
            items << item;
        }
        const QStringList lines = TaskReminders::noticeText(items, today).split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), qMin(count, 5));
        QCOMPARE(lines.last(), lastLine);
    }
};

QTEST_MAIN(TestTaskReminders)
#include "tst_taskreminders.moc"
