// Building and keeping the table of line starts, and the lookups on it.
#include "editors/code/largefile/largefileeditor.h"
#include "editors/code/largefile/piecetable.h"

#include <QThread>

#include <algorithm>
#include <climits>
#include <new>

namespace {

constexpr qint64 kReindexChunk = 65536;
constexpr qint64 kTruncatedGrowth = 4096;

} // namespace

void LargeFileEditor::startIndexing()
{
    const int generation = ++m_indexGeneration;
    m_indexing = true;
    m_indexTruncated = false;
    m_indexProgress = 0;
    m_lineStarts.clear();
    if (m_mapped.size() == 0) {
        m_lineStarts.push_back(0);
        m_indexing = false;
        updateScrollRanges();
        viewport()->update();
        return;
    }
    auto *thread = new QThread;
    m_indexerThread = thread;
    auto *indexer = new LineIndexer(m_mapped.data(), m_mapped.size());
    indexer->moveToThread(thread);
    connect(thread, &QThread::started, indexer, &LineIndexer::process);
    connect(indexer, &LineIndexer::progress, this, [this, generation](int percent) {
        if (m_indexGeneration != generation)
            return;
        m_indexProgress = percent;
        viewport()->update();
    });
    connect(indexer,
            &LineIndexer::done,
            this,
            [this, generation](const LineStarts &starts, bool complete) {
                finishIndexing(starts, complete, generation);
            });
    connect(indexer, &LineIndexer::done, thread, &QThread::quit);
    connect(thread, &QThread::finished, indexer, &QObject::deleteLater);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

void LargeFileEditor::stopIndexing()
{
    if (QThread *thread = m_indexerThread.data()) {
        thread->requestInterruption();
        thread->quit();
        thread->wait();
        m_indexerThread.clear();
    }
    m_indexing = false;
}

void LargeFileEditor::finishIndexing(const LineStarts &starts, bool complete, int generation)
{
    if (m_indexGeneration != generation || !starts)
        return;
    m_lineStarts = std::move(*starts);
    if (m_lineStarts.empty())
        m_lineStarts.push_back(0);
    m_indexing = false;
    m_indexTruncated = !complete;
    if (!complete) {
        const int n = int(qMin<qint64>(lineCount(), INT_MAX));
        const QString message = tr("Memória insuficiente para indexar o arquivo inteiro: só as "
                                   "primeiras %n linha(s) estão disponíveis.",
                                   nullptr,
                                   n);
        m_bannerText = m_bannerText.isEmpty() ? message : m_bannerText + QLatin1Char(' ') + message;
        m_bannerCacheSize = QSize();
    }
    updateScrollRanges();
    viewport()->update();
    checkLostPages();
}

void LargeFileEditor::reindexFrom(qint64 offset)
{
    if (m_lineStarts.empty())
        m_lineStarts.push_back(0);
    const qint64 line = lineOf(offset);
    const qint64 limit = m_indexTruncated ? lineCount() + kTruncatedGrowth : LLONG_MAX;
    m_lineStarts.resize(size_t(line + 1));
    qint64 pos = m_lineStarts[size_t(line)];
    const qint64 end = contentLength();
    try {
        while (pos < end && lineCount() < limit) {
            const QByteArray chunk = m_pieces->read(pos, qMin(kReindexChunk, end - pos));
            const char *data = chunk.constData();
            const qsizetype n = chunk.size();
            for (qsizetype i = 0; i < n && lineCount() < limit;) {
                const void *hit = memchr(data + i, '\n', size_t(n - i));
                if (!hit)
                    break;
                const qsizetype at = static_cast<const char *>(hit) - data;
                m_lineStarts.push_back(pos + at + 1);
                i = at + 1;
            }
            pos += n;
        }
    } catch (const std::bad_alloc &) {
        m_indexTruncated = true;
        updateScrollRanges();
        return;
    }
    if (pos < end && lineCount() >= limit)
        m_indexTruncated = true;
    updateScrollRanges();
}

qint64 LargeFileEditor::lineOf(qint64 offset) const
{
    if (m_lineStarts.empty())
        return 0;
    const auto it = std::upper_bound(m_lineStarts.begin(), m_lineStarts.end(), offset);
    return qMax<qint64>(0, qint64(it - m_lineStarts.begin()) - 1);
}

qint64 LargeFileEditor::lineStart(qint64 line) const
{
    if (line <= 0)
        return 0;
    if (line < lineCount())
        return m_lineStarts[size_t(line)];
    return contentLength();
}

qint64 LargeFileEditor::lineEnd(qint64 line) const
{
    if (line + 1 >= lineCount())
        return contentLength();
    const qint64 next = m_lineStarts[size_t(line + 1)];
    if (lineStart(line) >= next - 1)
        return next - 1;
    return byteAt(next - 2) == '\r' ? next - 2 : next - 1;
}

qint64 LargeFileEditor::snapToLine(qint64 line, qint64 column) const
{
    const qint64 start = lineStart(line);
    const qint64 length = lineEnd(line) - start;
    qint64 position = start + std::clamp<qint64>(column, 0, qMax<qint64>(0, length));
    while (position > start && (uchar(byteAt(position)) & 0xC0) == 0x80)
        --position;
    return position;
}
