#include "tasks/activitytask.h"

ActivityTask::ActivityTask(const QString &source,
                           const QString &title,
                           bool cancellable,
                           std::function<void()> onCancel)
    : jobId(ActivityCenter::instance()->begin(source, title, cancellable, std::move(onCancel)))
{}

ActivityTask::ActivityTask(ActivityTask &&other) noexcept
    : jobId(other.jobId.exchange(0))
{}

ActivityTask &ActivityTask::operator=(ActivityTask &&other) noexcept
{
    if (&other == this)
        return *this;
    if (const quint64 old = jobId.exchange(0))
        ActivityCenter::instance()->finish(old, true, QString(), false);
    jobId.store(other.jobId.exchange(0));
    return *this;
}

ActivityTask::~ActivityTask()
{
    finish(true, QString(), false);
}

void ActivityTask::finish(bool ok, const QString &text, bool announce)
{
    if (const quint64 id = jobId.exchange(0))
        ActivityCenter::instance()->finish(id, ok, text, announce);
}

void ActivityTask::progress(qint64 done,
                            qint64 total,
                            const QString &text,
                            ActivityCenter::Unit unit)
{
    if (const quint64 id = jobId.load())
        ActivityCenter::instance()->progress(id, done, total, text, unit);
}

quint64 ActivityTask::id() const
{
    return jobId.load();
}
