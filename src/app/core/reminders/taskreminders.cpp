#include "app/core/reminders/taskreminders.h"

#include "app/runtime/inflight.h"
#include "app/store/store.h"
#include "tasks/agendaboards.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>

#include <memory>

TaskReminders::TaskReminders(QObject *parent)
    : QObject(parent)
{}

void TaskReminders::check()
{
    if (m_inFlight)
        return;
    QList<WorkspaceBoards> workspaces;
    Store &store = Store::instance();
    for (const Store::RecentWorkspace &w : store.recentWorkspaces(kWorkspaceLimit)) {
        WorkspaceBoards entry;
        entry.path = w.path;
        entry.name = w.name.isEmpty() ? QFileInfo(w.path).fileName() : w.name;
        entry.boards = store.taskBoards(w.path);
        workspaces << entry;
    }
    m_inFlight = true;
    QPointer<TaskReminders> self(this);
    const bool started = inflight::start("AppCore::checkReminders", [self, workspaces] {
        QList<taskreminder::Item> items;
        const bool ok = inflight::runLabelled("AppCore::checkReminders",
                                              [&items, &workspaces] { items = scan(workspaces); });
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, ok, items] {
                if (self)
                    self->apply(ok, items);
            },
            Qt::QueuedConnection);
    });
    if (!started)
        m_inFlight = false;
}

QList<taskreminder::Item> TaskReminders::scan(const QList<WorkspaceBoards> &workspaces)
{
    QList<taskreminder::Item> items;
    for (const WorkspaceBoards &w : workspaces) {
        const QStringList boards = w.boards.isEmpty() ? agenda::findBoards(w.path) : w.boards;
        for (const QString &boardPath : boards) {
            const agenda::Board board = agenda::readBoard(boardPath, w.name, w.path);
            for (const agenda::Task &task : board.tasks) {
                if (!task.due.isValid())
                    continue;
                taskreminder::Item item;
                item.id = task.id;
                item.title = task.title;
                item.project = boardPath;
                item.due = task.due;
                item.done = task.done;
                items << item;
            }
        }
    }
    return items;
}

QString TaskReminders::noticeText(const QList<taskreminder::Item> &items, const QDate &today)
{
    QStringList lines;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i == 4) {
            lines << tr("…e mais %1").arg(items.size() - 4);
            break;
        }
        const taskreminder::Item &item = items.at(i);
        lines << tr("• %1 (%2)").arg(item.title, item.due < today ? tr("atrasada") : tr("hoje"));
    }
    return lines.join(QLatin1Char('\n'));
}

void TaskReminders::apply(bool ok, const QList<taskreminder::Item> &items)
{
    m_inFlight = false;
    if (!ok)
        return;
    Store &store = Store::instance();
    const QStringList stored = store.stringList(QLatin1String(kRemindedKey));
    const QSet<QString> reminded(stored.cbegin(), stored.cend());
    const QDate today = QDate::currentDate();
    const taskreminder::Summary summary = taskreminder::summarize(items, today, reminded);
    m_dueToday = summary.dueToday;
    m_overdue = summary.overdue;
    emit countsChanged(m_dueToday, m_overdue);
    store.setStringList(QLatin1String(kRemindedKey),
                        QStringList(summary.keys.cbegin(), summary.keys.cend()));
    if (!summary.toRemind.isEmpty() && notify)
        notify(tr("Lembretes de tarefa"), noticeText(summary.toRemind, today));
}
