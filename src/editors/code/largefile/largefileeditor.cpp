#include "editors/code/largefile/largefileeditor.h"
#include "editors/code/largefile/piecetable.h"

#include "app/config/fontconfig.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>

namespace {

constexpr int kBlinkMs = 500;
constexpr qint64 kLongLineBytes = 8192;
constexpr qint64 kWidestCells = 1048576;
constexpr int kCopyLineLimit = 5000;
constexpr qint64 kCopyByteLimit = 4194304;

int digitsOf(qint64 n)
{
    int digits = 1;
    while (n >= 10) {
        n /= 10;
        ++digits;
    }
    return digits;
}

} // namespace

LargeFileEditor::LargeFileEditor(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    qRegisterMetaType<LineStarts>("LineStarts");
    applyFontFromConfig();
    connect(
        &FontConfig::instance(), &FontConfig::changed, this, &LargeFileEditor::applyFontFromConfig);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    m_blinkTimer.setInterval(kBlinkMs);
    connect(&m_blinkTimer, &QTimer::timeout, this, &LargeFileEditor::blink);
}

LargeFileEditor::~LargeFileEditor()
{
    closeContent();
}

QString LargeFileEditor::title() const
{
    return m_documentPath.isEmpty() ? tr("sem título") : QFileInfo(m_documentPath).fileName();
}

bool LargeFileEditor::isModified() const
{
    return (m_pieces && m_pieces->isModified()) || !m_pendingCopyPath.isEmpty();
}

QString LargeFileEditor::kindLabel() const
{
    return tr("Texto (leve)");
}

qint64 LargeFileEditor::contentLength() const
{
    return m_pieces ? m_pieces->length() : 0;
}

QByteArray LargeFileEditor::contentBytes(qint64 offset, qint64 count) const
{
    return m_pieces ? m_pieces->read(offset, count) : QByteArray();
}

char LargeFileEditor::byteAt(qint64 offset) const
{
    if (!m_pieces || offset < 0 || offset >= m_pieces->length())
        return 0;
    if (!m_pieces->isModified() && m_mapped.data())
        return m_mapped.data()[offset];
    const QByteArray one = m_pieces->read(offset, 1);
    return one.isEmpty() ? 0 : one.at(0);
}

void LargeFileEditor::setBannerText(const QString &text)
{
    m_bannerText = text;
    m_bannerCacheSize = QSize();
    updateScrollRanges();
    viewport()->update();
}

void LargeFileEditor::setThemeMode(int mode)
{
    const int normalised = (mode == 0 || mode == 1) ? mode : -1;
    if (normalised == m_themeMode)
        return;
    m_themeMode = normalised;
    applyFontFromConfig();
}

void LargeFileEditor::applyFontFromConfig()
{
    FontConfig &config = FontConfig::instance();
    m_font = config.font();
    m_font.setFixedPitch(true);
    m_font.setStyleHint(QFont::Monospace);
    const QFontMetrics metrics(m_font);
    m_lineHeight = qMax(1, metrics.height());
    m_charWidth = qMax(1, metrics.horizontalAdvance(QLatin1Char('M')));
    m_bannerCacheSize = QSize();
    const int mode = m_themeMode == 0 ? 0 : (m_themeMode == 1 ? 1 : 2);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, config.paperColor(mode));
    pal.setColor(QPalette::Text, config.textColor(mode));
    pal.setColor(QPalette::WindowText, config.textColor(mode));
    setPalette(pal);
    viewport()->setPalette(pal);
    updateScrollRanges();
    viewport()->update();
}

int LargeFileEditor::firstVisibleLine() const
{
    return verticalScrollBar()->value();
}

int LargeFileEditor::visibleLines() const
{
    return (viewport()->height() - bannerHeight()) / qMax(1, m_lineHeight);
}

int LargeFileEditor::bannerHeight() const
{
    if (m_bannerText.isEmpty())
        return 0;
    const QSize size = viewport()->size();
    const int fontHeight = fontMetrics().height();
    if (size == m_bannerCacheSize && fontHeight == m_bannerCacheFontHeight)
        return m_bannerCacheHeight;
    const QRect bounds = fontMetrics().boundingRect(
        QRect(0, 0, qMax(1, size.width() - 16), 100000), Qt::TextWordWrap, m_bannerText);
    const int limit = qMax(size.height() / 3, 28);
    m_bannerCacheHeight = qMin(qMax(bounds.height() + 8, 28), limit);
    m_bannerCacheSize = size;
    m_bannerCacheFontHeight = fontHeight;
    return m_bannerCacheHeight;
}

int LargeFileEditor::gutterWidth() const
{
    const QFontMetrics metrics(m_font);
    return digitsOf(qMax<qint64>(1, lineCount())) * metrics.horizontalAdvance(QLatin1Char('9'))
           + 2 * m_charWidth;
}

bool LargeFileEditor::isLongLine(qint64 line) const
{
    return lineEnd(line) - lineStart(line) > kLongLineBytes;
}

QString LargeFileEditor::decodedLine(qint64 line) const
{
    if (!m_pieces)
        return QString();
    const qint64 start = lineStart(line);
    const qint64 end = lineEnd(line);
    if (end <= start)
        return QString();
    return QString::fromUtf8(m_pieces->read(start, end - start));
}

QString
LargeFileEditor::lineSlice(qint64 line, int scrollX, int areaWidth, qint64 *skippedBytes) const
{
    *skippedBytes = 0;
    const int cell = qMax(1, m_charWidth);
    const qint64 skip = qMax(0, scrollX / cell);
    const qint64 start = lineStart(line);
    const qint64 end = lineEnd(line);
    if (skip >= end - start)
        return QString();
    qint64 position = start + skip;
    while (position > start && (uchar(byteAt(position)) & 0xC0) == 0x80)
        --position;
    const qint64 length = qMin(end - position, qint64(areaWidth / cell + 2));
    *skippedBytes = position - start;
    return QString::fromUtf8(m_pieces->read(position, length));
}

void LargeFileEditor::updateScrollRanges()
{
    const int rows = qMax(1, visibleLines());
    const qint64 maxFirst = qMax<qint64>(0, lineCount() - rows);
    verticalScrollBar()->setRange(0, int(qMin<qint64>(maxFirst, INT_MAX)));
    verticalScrollBar()->setPageStep(rows);
    verticalScrollBar()->setSingleStep(1);
    horizontalScrollBar()->setRange(0, qMax(0, m_contentWidth - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(m_charWidth);
}

void LargeFileEditor::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    const QPalette pal = palette();
    p.fillRect(viewport()->rect(), pal.brush(QPalette::Base));
    p.setFont(m_font);
    const int b = bannerHeight();
    const QFontMetrics metrics(m_font);
    if (m_indexing) {
        p.setPen(pal.color(QPalette::WindowText));
        p.drawText(QRect(0, b, viewport()->width(), viewport()->height() - b),
                   Qt::AlignCenter,
                   tr("Indexando linhas… %1%").arg(m_indexProgress));
    } else if (m_pieces) {
        const int g = gutterWidth();
        const qint64 first = firstVisibleLine();
        const int sx = horizontalScrollBar()->value();
        p.fillRect(QRect(0, b, g, viewport()->height()), pal.brush(QPalette::AlternateBase));
        const bool selecting = hasSelection();
        const qint64 selStart = selecting ? qMin(m_anchor, m_caret) : 0;
        const qint64 selEnd = selecting ? qMax(m_anchor, m_caret) : 0;
        const int areaWidth = qMax(0, viewport()->width() - g);
        bool widened = false;
        int y = b;
        const int rows = paintedRows();
        for (qint64 r = first; r < first + rows && r < lineCount(); ++r) {
            const qint64 start = lineStart(r);
            const qint64 end = lineEnd(r);
            const bool longLine = end - start > kLongLineBytes;
            QString text;
            qint64 skipped = 0;
            int painted = 0;
            if (!longLine) {
                text = decodedLine(r);
                painted = metrics.horizontalAdvance(text) + m_charWidth;
            } else {
                text = lineSlice(r, sx, areaWidth, &skipped);
                painted = int(
                    qMin<qint64>((qMin(end - start, kWidestCells) + 1) * m_charWidth, INT_MAX - g));
            }
            if (g + painted > m_contentWidth) {
                m_contentWidth = g + painted;
                widened = true;
            }
            p.setPen(pal.color(QPalette::PlaceholderText));
            p.drawText(QRect(0, y, g - m_charWidth, m_lineHeight),
                       Qt::AlignRight | Qt::AlignVCenter,
                       QString::number(r + 1));
            if (selecting && end >= selStart && selEnd >= start) {
                const qint64 a = qMax(selStart, start);
                const qint64 z = qMin(selEnd, end);
                int x = 0;
                int width = 0;
                if (!longLine) {
                    x = metrics.horizontalAdvance(
                            QString::fromUtf8(m_pieces->read(start, a - start)))
                        + g - sx;
                    width = metrics.horizontalAdvance(QString::fromUtf8(m_pieces->read(a, z - a)));
                } else {
                    x = int((a - start) * m_charWidth) + g - sx;
                    width = int(qMin<qint64>((z - a) * m_charWidth, INT_MAX / 2));
                }
                if (end < selEnd)
                    width += m_charWidth;
                p.fillRect(QRect(x, y, qMax(2, width), m_lineHeight),
                           pal.color(QPalette::Highlight));
            }
            p.setPen(pal.color(QPalette::Text));
            p.drawText(int(g + skipped * m_charWidth - sx), y + metrics.ascent(), text);
            y += m_lineHeight;
        }
        const qint64 caretLine = lineOf(m_caret);
        if (hasFocus() && m_caretVisible && caretLine >= first && caretLine < first + rows) {
            const qint64 start = lineStart(caretLine);
            int x = g - sx;
            if (!isLongLine(caretLine))
                x += metrics.horizontalAdvance(
                    QString::fromUtf8(m_pieces->read(start, m_caret - start)));
            else
                x += int((m_caret - start) * m_charWidth);
            const int top = b + int(caretLine - first) * m_lineHeight;
            p.setPen(pal.color(QPalette::Text));
            p.drawLine(x, top, x, top + m_lineHeight - 1);
        }
        if (widened)
            QTimer::singleShot(0, this, [this] { updateScrollRanges(); });
        if (m_mapped.lostPages() && !m_lossReported)
            QTimer::singleShot(0, this, &LargeFileEditor::checkLostPages);
    }
    if (!m_bannerText.isEmpty()) {
        const QRect strip(0, 0, viewport()->width(), b);
        p.fillRect(strip, pal.color(QPalette::Button));
        p.setPen(pal.color(QPalette::ButtonText));
        p.setFont(font());
        p.drawText(strip.adjusted(8, 4, -8, -4),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                   m_bannerText);
    }
}

qint64 LargeFileEditor::offsetAt(const QPoint &point) const
{
    const int b = bannerHeight();
    const qint64 line
        = std::clamp<qint64>(firstVisibleLine() + qMax(0, point.y() - b) / qMax(1, m_lineHeight),
                             0,
                             qMax<qint64>(0, lineCount() - 1));
    const int x = qMax(0, horizontalScrollBar()->value() + point.x() - gutterWidth());
    if (isLongLine(line))
        return snapToLine(line, x / qMax(1, m_charWidth));
    const QString text = decodedLine(line);
    const QFontMetrics metrics(m_font);
    int k = 0;
    for (int n = 1; n <= text.size(); ++n) {
        if (metrics.horizontalAdvance(text.left(n)) > x)
            break;
        k = n;
    }
    return lineStart(line) + text.left(k).toUtf8().size();
}

void LargeFileEditor::restartCaretBlink()
{
    m_caretVisible = true;
    if (m_blinkTimer.isActive())
        m_blinkTimer.start();
}

void LargeFileEditor::blink()
{
    m_caretVisible = !m_caretVisible;
    const qint64 line = lineOf(m_caret);
    const qint64 first = firstVisibleLine();
    if (line < first || line >= first + paintedRows())
        return;
    viewport()->update(QRect(
        0, bannerHeight() + int(line - first) * m_lineHeight, viewport()->width(), m_lineHeight));
}

void LargeFileEditor::ensureCaretVisible()
{
    const qint64 line = lineOf(m_caret);
    const qint64 first = firstVisibleLine();
    const int rows = qMax(1, visibleLines());
    if (line < first)
        verticalScrollBar()->setValue(int(line));
    else if (line >= first + rows)
        verticalScrollBar()->setValue(int(line - rows + 1));
}

void LargeFileEditor::moveCaretTo(qint64 offset, bool resetColumn)
{
    m_caret = std::clamp<qint64>(offset, 0, contentLength());
    if (resetColumn)
        m_preferredColumn = -1;
    restartCaretBlink();
    ensureCaretVisible();
    viewport()->update();
}

void LargeFileEditor::setSelection(qint64 anchor, qint64 caret)
{
    m_anchor = anchor < 0 ? -1 : std::clamp<qint64>(anchor, 0, contentLength());
    moveCaretTo(caret);
}

qint64 LargeFileEditor::prevCharStart(qint64 offset) const
{
    if (offset < 1)
        return 0;
    qint64 p = offset - 1;
    while (p >= 1 && (uchar(byteAt(p)) & 0xC0) == 0x80)
        --p;
    return p;
}

qint64 LargeFileEditor::nextCharEnd(qint64 offset) const
{
    const qint64 total = contentLength();
    if (offset >= total)
        return total;
    const uchar lead = uchar(byteAt(offset));
    int length = 1;
    if (lead >= 0xC0 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF7)
        length = 4;
    return qMin(total, offset + length);
}

void LargeFileEditor::moveLines(qint64 delta, bool keepColumn)
{
    const qint64 line = lineOf(m_caret);
    if (m_preferredColumn < 0)
        m_preferredColumn = m_caret - lineStart(line);
    const qint64 target = std::clamp<qint64>(line + delta, 0, qMax<qint64>(0, lineCount() - 1));
    m_caret = snapToLine(target, keepColumn ? m_preferredColumn : 0);
    restartCaretBlink();
    ensureCaretVisible();
    viewport()->update();
}

void LargeFileEditor::removeRange(qint64 from, qint64 to)
{
    m_pieces->remove(from, to - from);
    reindexFrom(from);
}

bool LargeFileEditor::deleteSelection()
{
    if (!hasSelection() || !m_pieces)
        return false;
    const bool wasModified = m_pieces->isModified();
    const qint64 from = qMin(m_anchor, m_caret);
    const qint64 to = qMax(m_anchor, m_caret);
    removeRange(from, to);
    m_caret = from;
    m_anchor = -1;
    m_preferredColumn = -1;
    if (!wasModified)
        emit modifiedChanged();
    return true;
}

void LargeFileEditor::insertBytes(const QByteArray &bytes)
{
    if (!m_pieces)
        return;
    deleteSelection();
    if (bytes.isEmpty()) {
        restartCaretBlink();
        return;
    }
    const bool wasModified = m_pieces->isModified();
    m_pieces->insert(m_caret, bytes);
    reindexFrom(m_caret);
    m_caret += bytes.size();
    m_preferredColumn = -1;
    if (!wasModified)
        emit modifiedChanged();
    restartCaretBlink();
    ensureCaretVisible();
    viewport()->update();
}

bool LargeFileEditor::copySelection()
{
    if (!hasSelection())
        return false;
    const qint64 from = qMin(m_anchor, m_caret);
    const qint64 to = qMax(m_anchor, m_caret);
    const qint64 lines = lineOf(to - 1) - lineOf(from) + 1;
    if (lines <= kCopyLineLimit && to - from <= kCopyByteLimit) {
        QApplication::clipboard()->setText(QString::fromUtf8(m_pieces->read(from, to - from)));
        emit statusMessage(tr("%n linha(s) copiada(s).", nullptr, int(lines)));
        return true;
    }
    emit statusMessage(
        tr("Seleção muito grande para copiar (%1 linhas). Limite: %2 linhas ou %3 MB.")
            .arg(lines)
            .arg(kCopyLineLimit)
            .arg(4));
    return false;
}

void LargeFileEditor::keyPressEvent(QKeyEvent *event)
{
    if (isBusy()) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    if (event->matches(QKeySequence::Copy)) {
        copySelection();
        return;
    }
    if (event->matches(QKeySequence::Cut)) {
        if (hasSelection() && copySelection()) {
            deleteSelection();
            restartCaretBlink();
            ensureCaretVisible();
            viewport()->update();
        }
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        QString text = QApplication::clipboard()->text();
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        QByteArray bytes = text.toUtf8();
        if (m_lineEnding != "\n")
            bytes.replace('\n', m_lineEnding);
        insertBytes(bytes);
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        m_anchor = 0;
        moveCaretTo(contentLength());
        return;
    }
    const int key = event->key();
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    switch (key) {
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        if (shift) {
            if (m_anchor < 0)
                m_anchor = m_caret;
        } else {
            m_anchor = -1;
        }
        const qint64 line = lineOf(m_caret);
        const qint64 page = qMax(1, visibleLines());
        if (key == Qt::Key_Home)
            moveCaretTo(lineStart(line));
        else if (key == Qt::Key_End)
            moveCaretTo(lineEnd(line));
        else if (key == Qt::Key_Left)
            moveCaretTo(prevCharStart(m_caret));
        else if (key == Qt::Key_Right)
            moveCaretTo(nextCharEnd(m_caret));
        else if (key == Qt::Key_Up)
            moveLines(-1, true);
        else if (key == Qt::Key_Down)
            moveLines(1, true);
        else if (key == Qt::Key_PageUp)
            moveLines(-page, true);
        else
            moveLines(page, true);
        return;
    }
    case Qt::Key_Tab:
        insertBytes("\t");
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        insertBytes(m_lineEnding);
        return;
    case Qt::Key_Backspace:
    case Qt::Key_Delete: {
        const bool wasModified = m_pieces->isModified();
        bool changed = false;
        bool moveView = true;
        bool reported = false;
        if (hasSelection()) {
            changed = deleteSelection();
            reported = true;
        } else if (key == Qt::Key_Backspace && m_caret > 0) {
            const qint64 from = prevCharStart(m_caret);
            removeRange(from, m_caret);
            m_caret = from;
            changed = true;
        } else if (key == Qt::Key_Delete && m_caret < contentLength()) {
            removeRange(m_caret, nextCharEnd(m_caret));
            changed = true;
            moveView = false;
        }
        if (changed) {
            m_preferredColumn = -1;
            if (!wasModified && !reported)
                emit modifiedChanged();
            restartCaretBlink();
            if (moveView)
                ensureCaretVisible();
            viewport()->update();
        }
        return;
    }
    default:
        break;
    }
    const QString text = event->text();
    if (!text.isEmpty() && text.at(0).isPrint()) {
        insertBytes(text.toUtf8());
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void LargeFileEditor::mousePressEvent(QMouseEvent *event)
{
    if (isBusy())
        return;
    setFocus(Qt::MouseFocusReason);
    if (event->position().y() < bannerHeight())
        return;
    const qint64 pos = offsetAt(event->position().toPoint());
    if (event->modifiers() & Qt::ShiftModifier) {
        if (m_anchor < 0)
            m_anchor = m_caret;
    } else {
        m_anchor = pos;
    }
    moveCaretTo(pos);
}

void LargeFileEditor::mouseMoveEvent(QMouseEvent *event)
{
    if (isBusy() || !(event->buttons() & Qt::LeftButton))
        return;
    if (m_anchor < 0)
        m_anchor = m_caret;
    moveCaretTo(offsetAt(event->position().toPoint()));
}

void LargeFileEditor::focusInEvent(QFocusEvent *event)
{
    m_caretVisible = true;
    m_blinkTimer.start();
    viewport()->update();
    QAbstractScrollArea::focusInEvent(event);
}

void LargeFileEditor::focusOutEvent(QFocusEvent *event)
{
    m_blinkTimer.stop();
    m_caretVisible = false;
    viewport()->update();
    QAbstractScrollArea::focusOutEvent(event);
}

void LargeFileEditor::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRanges();
}

bool LargeFileEditor::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        if (help->pos().y() < bannerHeight()) {
            QToolTip::showText(help->globalPos(), m_bannerText, viewport());
            return true;
        }
        QToolTip::hideText();
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void LargeFileEditor::scrollContentsBy(int, int)
{
    viewport()->update();
}

bool LargeFileEditor::focusNextPrevChild(bool next)
{
    if (!isBusy())
        return false;
    return QAbstractScrollArea::focusNextPrevChild(next);
}
