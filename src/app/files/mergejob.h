#pragma once

#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

enum class MergeStatus { Ok = 0, WriteFailed = 1, ReadFailed = 2, Cancelled = 3 };

using MergeCancelFlag = std::shared_ptr<std::atomic<bool>>;

// One join of files into an output that is replaced only when the whole join succeeded.
struct MergeJob
{
    QStringList paths; // inputs, in merge order
    QString output;    // forward slashes
    bool binary = false;
    QString separator;
    bool headerOnce = false;

    // A cancel takes effect at the next write; the output is then left as it was.
    MergeStatus run(const std::atomic<bool> &cancel, QString &failedPath) const;
};
