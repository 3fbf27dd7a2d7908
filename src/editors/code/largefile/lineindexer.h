#pragma once

#include <QMetaType>
#include <QObject>

#include <functional>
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

    // Appends the start of every line after the first; stops early (false) when
    // `interrupted` says so at a change of percentage.
    static bool scan(const char *data,
                     qint64 size,
                     std::vector<qint64> &starts,
                     const std::function<void(int percent)> &progress,
                     const std::function<bool()> &interrupted);

signals:
    void progress(int percent);
    void done(LineStarts starts, bool complete);

public slots:
    void process();

private:
    const char *m_data = nullptr;
    qint64 m_size = 0;
};
