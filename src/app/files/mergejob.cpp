#include "app/files/mergejob.h"

#include "app/files/splitmerge.h"

#include <QSaveFile>

namespace {

// Writes go to the save file until the cancel flag is set; then every write fails, which
// ends the join at once.
class CancellableSink : public QIODevice
{
public:
    CancellableSink(QSaveFile *target, const std::atomic<bool> *cancel)
        : m_target(target)
        , m_cancel(cancel)
    {}
    ~CancellableSink() override = default;

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 length) override
    {
        if (m_cancel->load())
            return -1;
        qint64 done = 0;
        while (done < length) {
            const qint64 n = m_target->write(data + done, length - done);
            if (n <= 0)
                return -1;
            done += n;
        }
        return done;
    }

private:
    QSaveFile *m_target;
    const std::atomic<bool> *m_cancel;
};

} // namespace

MergeStatus MergeJob::run(const std::atomic<bool> &cancel, QString &failedPath) const
{
    QSaveFile save(output);
    if (!save.open(QIODevice::WriteOnly))
        return MergeStatus::WriteFailed;
    CancellableSink sink(&save, &cancel);
    sink.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    const int joined
        = binary ? splitmerge::concatBytes(paths, &sink, &failedPath)
                 : splitmerge::concatText(paths, &sink, separator, headerOnce, &failedPath);
    if (cancel.load()) {
        save.cancelWriting();
        return MergeStatus::Cancelled;
    }
    if (joined == -2) {
        save.cancelWriting();
        return MergeStatus::ReadFailed;
    }
    if (joined < 0) {
        save.cancelWriting();
        return MergeStatus::WriteFailed;
    }
    if (!save.commit())
        return MergeStatus::WriteFailed;
    return MergeStatus::Ok;
}
