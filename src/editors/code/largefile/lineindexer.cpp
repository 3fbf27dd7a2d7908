#include "editors/code/largefile/lineindexer.h"

#include <QThread>
#include <QtDebug>

#include <cstring>
#include <exception>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr qint64 kSampleBytes = 65536;

// Room for the lines the first 64 KiB promise, with a margin: untouched room costs no memory,
// and growing by copies costs more time than the search itself.
void reserveFor(const char *data, qint64 size, std::vector<qint64> &starts)
{
    const qint64 sample = qMin(size, kSampleBytes);
    qint64 lines = 1;
    for (const char *p = data;
         (p = static_cast<const char *>(memchr(p, '\n', size_t(data + sample - p))));
         ++p)
        ++lines;
    try {
        starts.reserve(size_t(qMin<qint64>(qint64(1) << 28, lines * (size / sample) * 5 / 4 + 16)));
    } catch (const std::bad_alloc &) {
        // Without the room the vector grows as it goes.
    }
}

} // namespace

bool LineIndexer::scan(const char *data,
                       qint64 size,
                       std::vector<qint64> &starts,
                       const std::function<void(int)> &progress,
                       const std::function<bool()> &interrupted)
{
    if (size <= 0)
        return true;
    reserveFor(data, size, starts);
    int last = -1;
    qint64 nextMark = 0; // where the percentage changes next
    auto report = [&](qint64 off) {
        const int percent = int(off * 100 / size);
        if (percent != last) {
            if (interrupted())
                return false;
            progress(percent);
            last = percent;
        }
        nextMark = ((qint64(percent) + 1) * size + 99) / 100;
        return true;
    };
    qint64 off = 0;
#if defined(__SSE2__)
    // Sixty-four bytes at a time: one mask of the line feeds, then one start per set bit.
    const __m128i feed = _mm_set1_epi8('\n');
    for (; off + 64 <= size; off += 64) {
        const char *p = data + off;
        const quint64 m0 = quint32(_mm_movemask_epi8(
            _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p)), feed)));
        const quint64 m1 = quint32(_mm_movemask_epi8(
            _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 16)), feed)));
        const quint64 m2 = quint32(_mm_movemask_epi8(
            _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 32)), feed)));
        const quint64 m3 = quint32(_mm_movemask_epi8(
            _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 48)), feed)));
        quint64 mask = m0 | (m1 << 16) | (m2 << 32) | (m3 << 48);
        while (mask) {
            starts.push_back(off + __builtin_ctzll(mask) + 1);
            mask &= mask - 1;
        }
        if (off + 64 >= nextMark && !report(off + 64))
            return false;
    }
#endif
    while (off < size) {
        const void *hit = memchr(data + off, '\n', size_t(size - off));
        if (!hit)
            break;
        off = static_cast<const char *>(hit) - data + 1;
        starts.push_back(off);
        if (off >= nextMark && !report(off))
            return false;
    }
    return true;
}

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
