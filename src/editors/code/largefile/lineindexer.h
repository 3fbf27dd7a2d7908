#pragma once

#include <QMetaType>
#include <QObject>

#include <cstring>
#include <memory>
#include <vector>

// Byte offsets where the lines of a text start: ascending, first 0, each further one just after
// a "\n". Shared so that a result crosses threads in a queued signal without a copy.
using LineStarts = std::shared_ptr<std::vector<qint64>>;
Q_DECLARE_METATYPE(LineStarts)

// Finds the line starts of a read-only mapping on a worker thread.
class LineIndexer : public QObject
{
    Q_OBJECT

public:
    LineIndexer(const char *data, qint64 size);

    // Plain scan over the bytes; the building block of process(), also usable on its own.
    // Stops early (returning false) when `interrupted` says so at a change of percentage.
    template<typename Progress, typename Interrupted>
    static bool scan(const char *data,
                     qint64 size,
                     std::vector<qint64> &starts,
                     Progress &&progress,
                     Interrupted &&interrupted);

signals:
    void progress(int percent);
    void done(LineStarts starts, bool complete);

public slots:
    void process();

private:
    const char *m_data = nullptr;
    qint64 m_size = 0;
};

template<typename Progress, typename Interrupted>
bool LineIndexer::scan(const char *data,
                       qint64 size,
                       std::vector<qint64> &starts,
                       Progress &&progress,
                       Interrupted &&interrupted)
{
    qint64 off = 0;
    int last = -1;
    while (off < size) {
        const void *hit = memchr(data + off, '\n', size_t(size - off));
        if (!hit)
            break;
        off = static_cast<const char *>(hit) - data + 1;
        starts.push_back(off);
        const int percent = int(off * 100 / size);
        if (percent != last) {
            if (interrupted())
                return false;
            progress(percent);
            last = percent;
        }
    }
    return true;
}
