#pragma once

#include "tasks/activitycenter.h"

#include <atomic>
#include <functional>

// A handle on one job of ActivityCenter::instance(): constructing it starts the job, and the
// job ends when the handle is finished, overwritten or destroyed. Background closures share
// one handle through a std::shared_ptr, so the job ends with its last holder.
class ActivityTask
{
public:
    ActivityTask(const QString &source,
                 const QString &title,
                 bool cancellable = false,
                 std::function<void()> onCancel = {});
    ActivityTask(ActivityTask &&other) noexcept;
    ActivityTask &operator=(ActivityTask &&other) noexcept;
    ActivityTask(const ActivityTask &) = delete;
    ActivityTask &operator=(const ActivityTask &) = delete;
    ~ActivityTask();

    void finish(bool ok = true, const QString &text = QString(), bool announce = false);
    void progress(qint64 done,
                  qint64 total,
                  const QString &text = QString(),
                  ActivityCenter::Unit unit = ActivityCenter::Count);
    quint64 id() const;

private:
    // Atomic because holders on several threads may finish the shared handle at once; only
    // one of them takes the id.
    std::atomic<quint64> jobId{0};
};
