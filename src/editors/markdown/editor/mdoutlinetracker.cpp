#include "editors/markdown/editor/mdoutlinetracker.h"

#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

namespace {

QString lineOf(const QTextBlock &block)
{
    QString text = block.text();
    if (text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    return text;
}

bool sameFence(const mdext::FenceState &a, const mdext::FenceState &b)
{
    if (a.fenceLength == 0 || b.fenceLength == 0)
        return a.fenceLength == b.fenceLength;
    return a.fenceLength == b.fenceLength && a.fenceChar == b.fenceChar;
}

} // namespace

MdOutlineTracker::MdOutlineTracker(QTextDocument *document, QObject *parent)
    : QObject(parent)
    , m_document(document)
{
    m_lastCount = document->blockCount();
    // A document reports its changes only once it has a layout.
    document->documentLayout();
    connect(document, &QTextDocument::contentsChange, this, &MdOutlineTracker::noteChange);
}

void MdOutlineTracker::noteChange(int position, int removed, int added)
{
    const int count = m_document->blockCount();
    // Recolouring changes formats only; with undo on, a text change moves the revision.
    if (removed == added && count == m_lastCount && m_document->isUndoRedoEnabled()
        && m_document->revision() == m_lastRevision)
        return;
    m_lastRevision = m_document->revision();
    const int delta = count - m_lastCount;
    m_lastCount = count;
    if (!m_valid)
        return;
    QTextBlock startBlock = m_document->findBlock(position);
    if (!startBlock.isValid())
        startBlock = m_document->lastBlock();
    QTextBlock endBlock = m_document->findBlock(position + added);
    if (!endBlock.isValid())
        endBlock = m_document->lastBlock();
    const int start = startBlock.blockNumber();
    const int end = qMax(start, endBlock.blockNumber());
    if (!m_dirty) {
        m_dirty = true;
        m_dirtyStart = start;
        m_dirtyEnd = end;
        m_delta = delta;
        return;
    }
    // Lines after the edit shift by its delta; a range the edit overlaps merges into it.
    int mergedEnd = m_dirtyEnd > end - delta ? m_dirtyEnd + delta : end;
    m_dirtyEnd = qMax(mergedEnd, end);
    m_dirtyStart = qMin(m_dirtyStart, start);
    m_delta += delta;
}

int MdOutlineTracker::frontMatterLines() const
{
    QTextBlock block = m_document->firstBlock();
    if (block.text().trimmed() != u"---")
        return 0;
    for (block = block.next(); block.isValid(); block = block.next()) {
        const QString trimmed = block.text().trimmed();
        if (trimmed == u"---" || trimmed == u"...")
            return block.blockNumber() + 1;
    }
    return 0;
}

void MdOutlineTracker::rebuild()
{
    m_outline.clear();
    m_scannedAt.clear();
    m_fenceBefore.clear();
    m_first = frontMatterLines();
    const int count = m_document->blockCount();
    m_fenceBefore.reserve(count);
    mdext::FenceState fence;
    mdoutline::Heading heading;
    QString previous;
    int i = 0;
    for (QTextBlock block = m_document->firstBlock(); block.isValid(); block = block.next(), ++i) {
        m_fenceBefore.append(fence);
        if (i < m_first)
            continue;
        const QString line = lineOf(block);
        if (mdoutline::scanLine(fence, i > m_first ? &previous : nullptr, line, i, heading)) {
            m_outline.append(heading);
            m_scannedAt.append(i);
        }
        previous = line;
    }
    m_valid = true;
    m_dirty = false;
    m_delta = 0;
    m_lastCount = count;
}

bool MdOutlineTracker::update()
{
    const int count = m_document->blockCount();
    const int oldCount = int(m_fenceBefore.size());
    const int first = frontMatterLines();
    if (first != m_first || oldCount + m_delta != count || m_dirtyStart >= oldCount)
        return false;
    const int delta = m_delta;
    const int dirtyEnd = qMin(m_dirtyEnd, count - 1);
    const int from = qMax(m_dirtyStart, first);

    // Lines before `from` are as they were, and so is the fence state entering it.
    QList<mdext::FenceState> fences;
    QList<mdoutline::Heading> found;
    QList<int> foundAt;
    mdext::FenceState fence = from < oldCount ? m_fenceBefore[from] : mdext::FenceState();
    if (from == first)
        fence = mdext::FenceState();
    mdoutline::Heading heading;
    QTextBlock block = m_document->findBlockByNumber(from);
    QString previous = from > first && from > 0 ? lineOf(block.previous()) : QString();
    int stop = count;
    for (int i = from; block.isValid(); ++i, block = block.next()) {
        // Past the edited lines with the same fence state, the rest scans as before.
        const int old = i - delta;
        if (i >= dirtyEnd + 2 && old >= 0 && old < oldCount && (old > m_first) == (i > first)
            && sameFence(fence, m_fenceBefore[old])) {
            stop = i;
            break;
        }
        fences.append(fence);
        const QString line = lineOf(block);
        if (mdoutline::scanLine(fence, i > first ? &previous : nullptr, line, i, heading)) {
            found.append(heading);
            foundAt.append(i);
        }
        previous = line;
    }

    const int headFrom = int(std::lower_bound(m_scannedAt.cbegin(), m_scannedAt.cend(), from)
                             - m_scannedAt.cbegin());
    const int tailFrom
        = int(std::lower_bound(m_scannedAt.cbegin(), m_scannedAt.cend(), stop - delta)
              - m_scannedAt.cbegin());
    QList<mdoutline::Heading> outline;
    QList<int> scannedAt;
    outline.reserve(headFrom + found.size() + m_outline.size() - tailFrom);
    scannedAt.reserve(outline.capacity());
    outline.append(m_outline.mid(0, headFrom));
    scannedAt.append(m_scannedAt.mid(0, headFrom));
    outline.append(found);
    scannedAt.append(foundAt);
    for (int k = tailFrom; k < m_outline.size(); ++k) {
        mdoutline::Heading shifted = m_outline[k];
        shifted.line += delta;
        outline.append(shifted);
        scannedAt.append(m_scannedAt[k] + delta);
    }

    QList<mdext::FenceState> fenceBefore;
    fenceBefore.reserve(count);
    fenceBefore.append(m_fenceBefore.mid(0, from));
    fenceBefore.append(fences);
    if (stop < count)
        fenceBefore.append(m_fenceBefore.mid(stop - delta));
    if (fenceBefore.size() != count)
        return false;

    m_outline = std::move(outline);
    m_scannedAt = std::move(scannedAt);
    m_fenceBefore = std::move(fenceBefore);
    m_dirty = false;
    m_delta = 0;
    m_lastCount = count;
    return true;
}

QList<mdoutline::Heading> MdOutlineTracker::headings()
{
    if (!m_valid || m_lastCount != m_document->blockCount())
        rebuild();
    else if (m_dirty && !update())
        rebuild();
    return m_outline;
}
