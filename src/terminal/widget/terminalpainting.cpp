// Painting of TerminalWidget: cells, cursor, selection, search hits, the hovered link, the
// command-mark gutter and the header strip above the lines.
#include "terminal/widget/terminalwidget.h"

#include <QEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMap>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>

#include <algorithm>

namespace {

constexpr quint32 selectionBg = 0xff334a6b;
constexpr quint32 hitBg = 0xff5a4a1a;
constexpr quint32 currentHitBg = 0xffb8860b;
constexpr quint32 linkFg = 0xff4fa6ff;
constexpr quint32 markRunning = 0xff9a9a9a;
constexpr quint32 markOk = 0xff3794ff;
constexpr quint32 markFailed = 0xfff14c4c;

QColor argb(quint32 v)
{
    return QColor::fromRgba(v);
}

} // namespace

void TerminalWidget::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), argb(TerminalCell::defaultBg));
    p.setFont(termFont);
    const int gutter = gutterWidth();
    const qint64 top = altScreen ? 0 : verticalScrollBar()->value();
    const bool atBottom
        = altScreen || verticalScrollBar()->value() >= verticalScrollBar()->maximum();
    const bool showCursor = cursorVisible && blinkOn && hasFocus() && atBottom;
    const qint64 cursorIndex
        = altScreen ? cursorRow : static_cast<qint64>(lines.size()) - rows + cursorRow;

    QMap<qint64, QList<QPair<int, int>>> hits;
    for (const termlinks::Match &m : std::as_const(searchMatches))
        hits[m.line].append({m.start, m.end});
    const bool hasCurrent = currentMatch >= 0 && currentMatch < searchMatches.size();
    const termlinks::Match current = hasCurrent ? searchMatches[currentMatch] : termlinks::Match{};

    const bool selected = hasSelection();
    qint64 sL1 = selStartLine, sL2 = selEndLine;
    int sC1 = selStartCol, sC2 = selEndCol;
    if (selected && (sL1 > sL2 || (sL1 == sL2 && sC1 > sC2))) {
        std::swap(sL1, sL2);
        std::swap(sC1, sC2);
    }
    const TerminalCell blank;
    const qint64 count = lineCount();
    for (int r = 0; r < rows; ++r) {
        const qint64 index = top + r;
        const TerminalLine *line = nullptr;
        if (index >= 0 && index < count)
            line = altScreen ? &altLines[static_cast<size_t>(index)]
                             : &lines[static_cast<size_t>(index)];
        const int y = r * cellHeight;
        const auto lineHits = hits.value(index);
        const int stored = line ? static_cast<int>(line->size()) : 0;
        for (int c = 0; c < cols; ++c) {
            const TerminalCell &cell = c < stored ? (*line)[static_cast<size_t>(c)] : blank;
            const bool inHit = [&] {
                for (const auto &h : lineHits)
                    if (c >= h.first && c < h.second)
                        return true;
                return false;
            }();
            const bool inSel = selected
                               && ((index > sL1 || (index == sL1 && c >= sC1))
                                   && (index < sL2 || (index == sL2 && c <= sC2)));
            if (c >= stored && !inHit && !inSel)
                continue;
            quint32 fg = (cell.attrs & TerminalCell::DefaultFg) ? TerminalCell::defaultFg : cell.fg;
            quint32 bg = (cell.attrs & TerminalCell::DefaultBg) ? TerminalCell::defaultBg : cell.bg;
            if (cell.attrs & TerminalCell::Inverse)
                std::swap(fg, bg);
            if (inHit) {
                const bool isCurrent
                    = hasCurrent && current.line == index && c >= current.start && c < current.end;
                bg = isCurrent ? currentHitBg : hitBg;
            }
            if (inSel)
                bg = selectionBg;
            bool underline = cell.attrs & TerminalCell::Underline;
            if (hoverLink.kind != 0 && hoverRow == index && c >= hoverLink.start
                && c < hoverLink.end) {
                fg = linkFg;
                underline = true;
            }
            const int x = c * cellWidth + gutter;
            if (inSel || inHit || bg != TerminalCell::defaultBg)
                p.fillRect(x, y, cellWidth, cellHeight, argb(bg));
            const bool tail = cell.attrs & TerminalCell::WideTail;
            if (!tail && cell.ch != 0 && cell.ch != 32) {
                p.setFont((cell.attrs & TerminalCell::Bold) ? boldFont : termFont);
                p.setPen(argb(fg));
                p.drawText(x, y + ascent, QString::fromUcs4(&cell.ch, 1));
            }
            if (underline && cell.ch != 0) {
                p.setPen(argb(fg));
                p.drawLine(x, y + ascent + 1, x + cellWidth, y + ascent + 1);
            }
        }
        if (showCursor && index == cursorIndex) {
            const int x = cursorCol * cellWidth + gutter;
            p.fillRect(x, y, cellWidth, cellHeight, argb(TerminalCell::defaultFg));
            if (line && cursorCol < stored) {
                const TerminalCell &cell = (*line)[static_cast<size_t>(cursorCol)];
                if (cell.ch != 0 && cell.ch != 32 && !(cell.attrs & TerminalCell::WideTail)) {
                    p.setFont(termFont);
                    p.setPen(argb(TerminalCell::defaultBg));
                    p.drawText(x, y + ascent, QString::fromUcs4(&cell.ch, 1));
                }
            }
        }
    }
    if (gutter != 0 && !altScreen) {
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(Qt::NoPen);
        for (const CommandMark &m : commandMarks) {
            const qint64 row = m.line - droppedLines - top;
            if (row < 0 || row >= rows)
                continue;
            const quint32 colour = !m.done ? markRunning : (m.exitCode == 0 ? markOk : markFailed);
            p.setBrush(argb(colour));
            p.drawEllipse(QPointF(gutter / 2.0, row * cellHeight + cellHeight / 2.0), 3, 3);
        }
    }
}

bool TerminalWidget::showMarkToolTip(const QPoint &pos, const QPoint &globalPos)
{
    if (gutterWidth() == 0 || altScreen || pos.x() >= 14)
        return false;
    const int row = pos.y() / cellHeight;
    if (row < 0 || row >= rows)
        return false;
    const qint64 wanted = droppedLines + row + verticalScrollBar()->value();
    const CommandMark *mark = nullptr;
    for (const CommandMark &m : commandMarks) {
        if (m.line == wanted) {
            mark = &m;
            break;
        }
    }
    if (!mark) {
        QToolTip::hideText();
        return false;
    }
    QStringList parts;
    if (mark->done && mark->exitCode != 0)
        parts << tr("Erro (código de saída %1)").arg(mark->exitCode);
    else if (mark->done)
        parts << tr("Sucesso (código de saída %1)").arg(mark->exitCode);
    else
        parts << tr("Comando em execução…");
    const QLocale locale;
    parts << tr("Início: %1").arg(locale.toString(mark->started, QLocale::ShortFormat));
    if (mark->done) {
        const qint64 d = mark->started.msecsTo(mark->ended);
        QString duration;
        if (d <= 999)
            duration = tr("%1 ms").arg(d);
        else if (d >= 60000)
            duration = tr("%1 min %2 s").arg(d / 60000).arg((d % 60000) / 1000);
        else
            duration = tr("%1 s").arg(locale.toString(d / 1000.0, 'f', 1));
        parts << tr("Duração: %1").arg(duration);
    }
    QToolTip::showText(globalPos, parts.join(QLatin1Char('\n')), viewport());
    return true;
}

bool TerminalWidget::viewportEvent(QEvent *e)
{
    if (e->type() == QEvent::ToolTip) {
        auto *he = static_cast<QHelpEvent *>(e);
        if (showMarkToolTip(he->pos(), he->globalPos()))
            return true;
    }
    return QAbstractScrollArea::viewportEvent(e);
}

void TerminalWidget::setHeaderWidget(QWidget *widget)
{
    if (widget == m_header.data())
        return;
    if (m_header) {
        m_header->removeEventFilter(this);
        m_header->deleteLater();
    }
    m_header = widget;
    if (widget) {
        widget->setParent(this);
        widget->installEventFilter(this);
        widget->show();
    }
    layoutHeader();
}

void TerminalWidget::layoutHeader()
{
    int h = 0;
    if (m_header && !m_header->isHidden()) {
        const int w = contentsRect().width();
        h = m_header->hasHeightForWidth() ? m_header->heightForWidth(w)
                                          : m_header->sizeHint().height();
        h = std::max({h, m_header->minimumSizeHint().height(), m_header->minimumHeight()});
        const QRect cr = contentsRect();
        m_header->setGeometry(cr.x(), cr.y(), cr.width(), h);
        m_header->raise();
    }
    if (h != m_headerHeight) {
        m_headerHeight = h;
        setViewportMargins(0, h, 0, 0);
        fitToViewport();
    }
}

bool TerminalWidget::eventFilter(QObject *watched, QEvent *e)
{
    if (m_header && watched == m_header.data()) {
        if (e->type() == QEvent::Show || e->type() == QEvent::Hide
            || e->type() == QEvent::LayoutRequest)
            QTimer::singleShot(0, this, &TerminalWidget::layoutHeader);
        return false;
    }
    if (findEdit && watched == static_cast<QObject *>(findEdit)) {
        if (e->type() == QEvent::ShortcutOverride) {
            auto *ke = static_cast<QKeyEvent *>(e);
            if ((ke->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier
                && ke->key() == Qt::Key_F) {
                e->accept();
                return true;
            }
        }
        if (e->type() == QEvent::KeyPress) {
            auto *ke = static_cast<QKeyEvent *>(e);
            const Qt::KeyboardModifiers mods = ke->modifiers() & ~Qt::KeypadModifier;
            if ((mods == Qt::ControlModifier && ke->key() == Qt::Key_F)
                || ke->key() == Qt::Key_Escape) {
                closeFind();
                return true;
            }
            if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
                stepMatch((mods & Qt::ShiftModifier) ? -1 : 1);
                return true;
            }
            if (ke->key() == Qt::Key_Up) {
                stepMatch(-1);
                return true;
            }
            if (ke->key() == Qt::Key_Down) {
                stepMatch(1);
                return true;
            }
        }
    }
    return QAbstractScrollArea::eventFilter(watched, e);
}
