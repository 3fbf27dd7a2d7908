#pragma once

#include "ai/reminders/taskreminder.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

// The periodic look at the task boards of the user's recent workspaces: it keeps the counts of
// tasks due today and overdue, and tells the user once per task and due date. The boards are
// read on a worker thread straight from their files; what to tell and what was told are
// decided on the GUI thread.
class TaskReminders : public QObject
{
    Q_OBJECT

public:
    // One workspace of the scan: its boards, or none to search its folder for them.
    struct WorkspaceBoards
    {
        QString path;
        QString name;
        QStringList boards;
    };

    explicit TaskReminders(QObject *parent = nullptr);

    // Starts a scan unless one is running.
    void check();
    bool isRunning() const { return m_inFlight; }

    int dueToday() const { return m_dueToday; }
    int overdue() const { return m_overdue; }

    // Where the notice goes: title and text.
    std::function<void(const QString &title, const QString &text)> notify;

    // The tasks with a due date of these workspaces' boards, in list and board order.
    static QList<taskreminder::Item> scan(const QList<WorkspaceBoards> &workspaces);
    // One line per task ("• %1 (atrasada)" or "(hoje)"); after four lines, "…e mais %1".
    static QString noticeText(const QList<taskreminder::Item> &items, const QDate &today);

    static constexpr char kRemindedKey[] = "taskReminded";
    static constexpr int kWorkspaceLimit = 50;

signals:
    // After every successful check, also when nothing changed.
    void countsChanged(int dueToday, int overdue);

private:
    void apply(bool ok, const QList<taskreminder::Item> &items);

    bool m_inFlight = false;
    int m_dueToday = 0;
    int m_overdue = 0;
};
