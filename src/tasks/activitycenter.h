#pragma once

#include "tasks/activityfeed.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

class IActivityFeedStorage;
class QTimer;

// The process-wide list of running jobs and the feed of messages for the user. Any thread may
// start, advance, finish or cancel a job and post messages; every change is applied on the
// centre's thread (the GUI thread) and announced there through the two signals.
class ActivityCenter : public QObject
{
    Q_OBJECT

public:
    enum Unit { Count = 0, Bytes = 1 };

    struct Job
    {
        quint64 id = 0;
        QString source;
        QString title;
        QString text;
        qint64 done = 0;
        qint64 total = 0;
        Unit unit = Count;
        bool cancellable = false;
        bool stopping = false;
        qint64 startedAt = 0;
    };

    // Tests build their own centres; the program uses instance().
    ActivityCenter();

    static ActivityCenter *instance();

    quint64 begin(const QString &source,
                  const QString &title,
                  bool cancellable = false,
                  std::function<void()> onCancel = {});
    void progress(
        quint64 id, qint64 done, qint64 total, const QString &text = QString(), Unit unit = Count);
    void finish(quint64 id, bool ok, const QString &text = QString(), bool announce = false);
    void cancel(quint64 id);

    void postMessage(const activityfeed::Message &message);
    void notify(activityfeed::Level level,
                const QString &source,
                const QString &title,
                const QString &text = QString(),
                const QString &action = QString(),
                const QString &actionLabel = QString());
    void markAllRead(const QString &source = QString());
    void resolve(const QString &source, const QString &session);
    void clear();

    // Centre's thread only.
    QList<Job> jobs() const;
    const QList<activityfeed::Message> &messages();
    int unreadCount();

    // Where the feed is read from and written to; without one the feed lives in memory only.
    // Centre's thread only. When the feed was already read, it is read again from the new
    // storage and the messages of this run are added after the stored ones.
    void setFeedStorage(std::shared_ptr<IActivityFeedStorage> storage);
    // Writes a pending change of the feed at once (what quitting does).
    void flushFeed();

    // Set once at start-up on the GUI thread: how many AI agent sessions are working now.
    std::function<int()> workingAiSessions;

signals:
    void jobsChanged();
    void messagesChanged();

private:
    struct EarlyFinish
    {
        bool ok = true;
        QString text;
        bool announce = false;
    };

    template<typename F>
    void runOnCenterThread(F &&closure)
    {
        if (QThread::currentThread() == thread())
            closure();
        else
            QMetaObject::invokeMethod(this, std::forward<F>(closure), Qt::QueuedConnection);
    }

    int indexOfJob(quint64 id) const;
    bool startApplied(quint64 id) const;
    void applyStart(const Job &job, std::function<void()> onCancel);
    void applyFinish(quint64 id, bool ok, const QString &text, bool announce);
    void postFinishMessage(const Job &job, bool ok, const QString &text, bool announce);
    void addMessage(const activityfeed::Message &message);
    void armWrite();
    void writeFeed();
    void ensureLoaded();

    QList<Job> jobList;
    QHash<quint64, std::function<void()>> cancelHooks;
    QList<activityfeed::Message> messageList;
    bool loaded = false;
    bool readOnly = false;
    QTimer *saveTimer = nullptr;
    std::atomic<quint64> nextId{1};

    std::shared_ptr<IActivityFeedStorage> storage;
    // A finish may reach the centre before the start it belongs to (started on a worker,
    // finished on the GUI thread). It waits here until the start arrives, so the job does not
    // stay listed and a failure still reaches the feed.
    QHash<quint64, EarlyFinish> earlyFinishes;
    // Every id below startedBelow has had its start applied; startedAbove holds the ones above.
    quint64 startedBelow = 1;
    QSet<quint64> startedAbove;
};
