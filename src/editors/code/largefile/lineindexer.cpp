#include "editors/code/largefile/lineindexer.h"

#include <QThread>
#include <QtDebug>

#include <cstring>
#include <exception>

LineIndexer::LineIndexer(const char *data, qint64 size)
    : m_data(data)
    , m_size(size)
{}

void LineIndexer::process()
{
    auto starts = std::make_shared<std::vector<qint64>>();
    try {
        starts->push_back(0);
        const bool finished = scan(
            m_data,
            m_size,
            *starts,
            [this](int percent) { emit progress(percent); },
            [] { return QThread::currentThread()->isInterruptionRequested(); });
        if (!finished)
            return;
    } catch (const std::exception &e) {
        qWarning("LineIndexer: indexing stopped: %s", e.what());
        emit done(starts, false);
        return;
    } catch (...) {
        qWarning("LineIndexer: indexing stopped by a non-std exception");
        emit done(starts, false);
        return;
    }
    emit done(starts, true);
}
