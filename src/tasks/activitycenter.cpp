#include "tasks/activitycenter.h"

#include "tasks/iactivityfeedstorage.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int kSaveDelayMs = 1500;

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

} // namespace

ActivityCenter::ActivityCenter()
    : QObject(nullptr)
{
    saveTimer = new QTimer(this);
    saveTimer->setSingleShot(true);
    saveTimer->setInterval(kSaveDelayMs);
    connect(saveTimer, &QTimer::timeout, this, &ActivityCenter::writeFeed);
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &ActivityCenter::flushFeed);
}

ActivityCenter *ActivityCenter::instance()
{
    static ActivityCenter *const center = [] {
        auto *c = new ActivityCenter;
        if (QCoreApplication *app = QCoreApplication::instance())
            c->moveToThread(app->thread());
        return c;
    }();
    return center;
}

quint64 ActivityCenter::begin(const QString &source,
                              const QString &title,
                              bool cancellable,
                              std::function<void()> onCancel)
{
    Job job;
    job.id = nextId.fetch_add(1);
    job.source = source;
    job.title = title;
    job.cancellable = cancellable;
    job.startedAt = nowMs();
    const quint64 id = job.id;
    runOnCenterThread([this, job, onCancel = std::move(onCancel)]() mutable {
        applyStart(job, std::move(onCancel));
    });
    return id;
}

void ActivityCenter::progress(quint64 id, qint64 done, qint64 total, const QString &text, Unit unit)
{
    runOnCenterThread([this, id, done, total, text, unit] {
        const int i = indexOfJob(id);
        if (i < 0)
            return;
        Job &job = jobList[i];
        if (job.done == done && job.total == total && job.text == text && job.unit == unit)
            return;
        job.done = done;
        job.total = total;
        job.text = text;
        job.unit = unit;
        emit jobsChanged();
    });
}

void ActivityCenter::finish(quint64 id, bool ok, const QString &text, bool announce)
{
    runOnCenterThread([this, id, ok, text, announce] { applyFinish(id, ok, text, announce); });
}

void ActivityCenter::cancel(quint64 id)
{
    runOnCenterThread([this, id] {
        const int i = indexOfJob(id);
        if (i < 0)
            return;
        Job &job = jobList[i];
        if (!job.cancellable || job.stopping)
            return;
        job.stopping = true;
        const std::function<void()> hook = cancelHooks.value(id);
        emit jobsChanged();
        if (hook)
            hook();
    });
}

void ActivityCenter::postMessage(const activityfeed::Message &message)
{
    runOnCenterThread([this, message] { addMessage(message); });
}

void ActivityCenter::notify(activityfeed::Level level,
                            const QString &source,
                            const QString &title,
                            const QString &text,
                            const QString &action,
                            const QString &actionLabel)
{
    activityfeed::Message m;
    m.level = level;
    m.source = source;
    m.title = title;
    m.text = text;
    m.action = action;
    m.actionLabel = actionLabel;
    m.at = nowMs();
    postMessage(m);
}

void ActivityCenter::markAllRead(const QString &source)
{
    runOnCenterThread([this, source] {
        ensureLoaded();
        const bool any = std::any_of(
            messageList.cbegin(), messageList.cend(), [&source](const activityfeed::Message &m) {
                return !m.read && (source.isEmpty() || m.source == source);
            });
        if (!any)
            return;
        activityfeed::markRead(messageList, source);
        armWrite();
        emit messagesChanged();
    });
}

void ActivityCenter::resolve(const QString &source, const QString &session)
{
    runOnCenterThread([this, source, session] {
        ensureLoaded();
        bool changed = false;
        for (activityfeed::Message &m : messageList) {
            if (!m.read && m.source == source && m.session == session) {
                m.read = true;
                changed = true;
            }
        }
        if (!changed)
            return;
        armWrite();
        emit messagesChanged();
    });
}

void ActivityCenter::clear()
{
    runOnCenterThread([this] {
        ensureLoaded();
        if (messageList.isEmpty())
            return;
        messageList.clear();
        armWrite();
        emit messagesChanged();
    });
}

QList<ActivityCenter::Job> ActivityCenter::jobs() const
{
    return jobList;
}

const QList<activityfeed::Message> &ActivityCenter::messages()
{
    ensureLoaded();
    return messageList;
}

int ActivityCenter::unreadCount()
{
    ensureLoaded();
    return activityfeed::unreadCount(messageList);
}

void ActivityCenter::setFeedStorage(std::shared_ptr<IActivityFeedStorage> newStorage)
{
    storage = std::move(newStorage);
    if (!loaded)
        return;
    const QList<activityfeed::Message> thisRun = messageList;
    loaded = false;
    ensureLoaded();
    for (const activityfeed::Message &m : thisRun)
        activityfeed::append(messageList, m);
    if (!thisRun.isEmpty())
        armWrite();
    emit messagesChanged();
}

void ActivityCenter::flushFeed()
{
    if (QThread::currentThread() != thread())
        return;
    if (!saveTimer->isActive())
        return;
    saveTimer->stop();
    writeFeed();
}

int ActivityCenter::indexOfJob(quint64 id) const
{
    for (int i = 0; i < jobList.size(); ++i) {
        if (jobList.at(i).id == id)
            return i;
    }
    return -1;
}

bool ActivityCenter::startApplied(quint64 id) const
{
    return id < startedBelow || startedAbove.contains(id);
}

void ActivityCenter::applyStart(const Job &job, std::function<void()> onCancel)
{
    startedAbove.insert(job.id);
    while (startedAbove.remove(startedBelow))
        ++startedBelow;

    const auto early = earlyFinishes.constFind(job.id);
    if (early != earlyFinishes.cend()) {
        // Its finish came first: the job is over, only its outcome is left to post.
        const EarlyFinish f = *early;
        earlyFinishes.erase(early);
        postFinishMessage(job, f.ok, f.text, f.announce);
        return;
    }

    jobList.append(job);
    if (onCancel)
        cancelHooks.insert(job.id, std::move(onCancel));
    emit jobsChanged();
}

void ActivityCenter::applyFinish(quint64 id, bool ok, const QString &text, bool announce)
{
    const int i = indexOfJob(id);
    if (i < 0) {
        // An id handed out whose start is still queued: keep the first finish for it.
        if (id != 0 && id < nextId.load() && !startApplied(id) && !earlyFinishes.contains(id))
            earlyFinishes.insert(id, EarlyFinish{ok, text, announce});
        return;
    }
    const Job job = jobList.takeAt(i);
    cancelHooks.remove(id);
    emit jobsChanged();
    postFinishMessage(job, ok, text, announce);
}

void ActivityCenter::postFinishMessage(const Job &job, bool ok, const QString &text, bool announce)
{
    if (ok && !announce)
        return;
    activityfeed::Message m;
    m.level = ok ? activityfeed::Info : activityfeed::Error;
    m.source = job.source;
    m.title = job.title;
    m.text = (!ok && text.isEmpty()) ? tr("A tarefa falhou.") : text;
    m.at = nowMs();
    addMessage(m);
}

void ActivityCenter::addMessage(const activityfeed::Message &message)
{
    ensureLoaded();
    activityfeed::Message m = message;
    if (m.at <= 0)
        m.at = nowMs();
    activityfeed::append(messageList, m);
    armWrite();
    emit messagesChanged();
}

void ActivityCenter::armWrite()
{
    if (!readOnly && !saveTimer->isActive())
        saveTimer->start();
}

void ActivityCenter::writeFeed()
{
    if (QThread::currentThread() != thread())
        return;
    if (readOnly || !loaded || !storage)
        return;
    storage->setValue(QLatin1String(activityfeed::kFeedKey),
                      activityfeed::serializeFeed(messageList));
}

void ActivityCenter::ensureLoaded()
{
    if (loaded)
        return;
    loaded = true;
    QString aiFeed;
    QString feed;
    if (storage) {
        aiFeed = storage->value(QLatin1String(activityfeed::kLegacyAiFeedKey));
        feed = storage->value(QLatin1String(activityfeed::kFeedKey));
    }
    activityfeed::Feed stored = activityfeed::loadFeed(feed, aiFeed);
    messageList = std::move(stored.messages);
    readOnly = stored.newerFormat;
}
