// The mouse in TerminalWidget: who gets each event (the program, the selection or a link),
// the selection and its copy.
#include "terminal/widget/terminalwidget.h"

#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QScrollBar>

void TerminalWidget::cellAt(const QPoint &pos, qint64 *line, int *column) const
{
    const int row = qBound(0, pos.y() / cellHeight, rows - 1);
    const int col = qBound(0, (pos.x() - gutterWidth()) / cellWidth, cols - 1);
    *line = altScreen ? row : row + verticalScrollBar()->value();
    *column = col;
}

bool TerminalWidget::hasSelection() const
{
    if (selStartCol < 0 || selEndCol < 0)
        return false;
    return !(selStartLine == selEndLine && selStartCol == selEndCol);
}

QString TerminalWidget::selectedText() const
{
    if (!hasSelection())
        return {};
    qint64 l1 = selStartLine, l2 = selEndLine;
    int c1 = selStartCol, c2 = selEndCol;
    if (l1 > l2 || (l1 == l2 && c1 > c2)) {
        std::swap(l1, l2);
        std::swap(c1, c2);
    }
    QStringList out;
    const qint64 count = lineCount();
    for (qint64 l = l1; l <= l2; ++l) {
        QString text;
        if (l >= 0 && l < count) {
            const TerminalLine &line
                = altScreen ? altLines[static_cast<size_t>(l)] : lines[static_cast<size_t>(l)];
            const int from = l == l1 ? c1 : 0;
            const int to = qMin(l == l2 ? c2 : cols - 1, qMin(cols, int(line.size())) - 1);
            for (int c = from; c <= to; ++c) {
                const TerminalCell &cell = line[static_cast<size_t>(c)];
                if (cell.attrs & TerminalCell::WideTail)
                    continue;
                const char32_t cp = cell.ch == 0 ? 32 : cell.ch;
                text.append(QString::fromUcs4(&cp, 1));
            }
        }
        while (text.endsWith(QLatin1Char(' ')))
            text.chop(1);
        out.append(text);
    }
    return out.join(QLatin1Char('\n'));
}

void TerminalWidget::copySelection()
{
    const QString text = selectedText();
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

termlinks::Link TerminalWidget::linkAtCell(qint64 line, int column) const
{
    const QString text = lineText(line, true);
    if (column < 0 || column >= text.size())
        return {};
    const auto resolver = fileResolver;
    return termlinks::linkAt(text, column, [resolver](const QString &candidate) {
        return resolver && !resolver(candidate).isEmpty();
    });
}

void TerminalWidget::mousePressEvent(QMouseEvent *e)
{
    qint64 line = 0;
    int col = 0;
    cellAt(e->position().toPoint(), &line, &col);
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    if (e->button() == Qt::LeftButton && ctrl) {
        const termlinks::Link link = linkAtCell(line, col);
        if (link.kind == 1) {
            emit urlClicked(QUrl::fromUserInput(link.text));
            e->accept();
            return;
        }
        if (link.kind == 2) {
            emit fileClicked(link.path, link.line, link.column);
            e->accept();
            return;
        }
    }
    if (shift || !reportMouse(e, 0)) {
        if (e->button() == Qt::MiddleButton) {
            pasteClipboard();
        } else if (e->button() == Qt::LeftButton) {
            selStartLine = selEndLine = line;
            selStartCol = selEndCol = col;
            selecting = true;
            viewport()->update();
            setFocus(Qt::MouseFocusReason);
        } else {
            QAbstractScrollArea::mousePressEvent(e);
            return;
        }
    }
    e->accept();
}

void TerminalWidget::mouseMoveEvent(QMouseEvent *e)
{
    qint64 line = 0;
    int col = 0;
    cellAt(e->position().toPoint(), &line, &col);
    if (selecting) {
        selEndLine = line;
        selEndCol = col;
        viewport()->update();
        e->accept();
        return;
    }
    if ((e->modifiers() & Qt::ControlModifier) && e->buttons() == Qt::NoButton) {
        const termlinks::Link link = linkAtCell(line, col);
        const qint64 row = link.kind != 0 ? line : -1;
        if (link.kind != hoverLink.kind || link.start != hoverLink.start
            || link.end != hoverLink.end || row != hoverRow) {
            hoverLink = link;
            hoverRow = row;
            viewport()->update();
        }
        viewport()->setCursor(link.kind != 0 ? Qt::PointingHandCursor : Qt::IBeamCursor);
    } else if (hoverLink.kind != 0) {
        hoverLink = {};
        hoverRow = -1;
        viewport()->setCursor(Qt::IBeamCursor);
        viewport()->update();
    }
    if ((e->modifiers() & Qt::ShiftModifier) || !reportMouse(e, 2)) {
        QAbstractScrollArea::mouseMoveEvent(e);
        return;
    }
    e->accept();
}

void TerminalWidget::mouseReleaseEvent(QMouseEvent *e)
{
    if (selecting && e->button() == Qt::LeftButton) {
        selecting = false;
        e->accept();
        return;
    }
    if ((e->modifiers() & Qt::ShiftModifier) || !reportMouse(e, 1)) {
        QAbstractScrollArea::mouseReleaseEvent(e);
        return;
    }
    e->accept();
}

void TerminalWidget::mouseDoubleClickEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseDoubleClickEvent(e);
        return;
    }
    qint64 line = 0;
    int col = 0;
    cellAt(e->position().toPoint(), &line, &col);
    if (line < 0 || line >= lineCount()) {
        QAbstractScrollArea::mouseDoubleClickEvent(e);
        return;
    }
    const TerminalLine &cells
        = altScreen ? altLines[static_cast<size_t>(line)] : lines[static_cast<size_t>(line)];
    auto isWordCell = [&](int c) {
        if (c < 0 || c >= static_cast<int>(cells.size()) || c >= cols)
            return false;
        const char32_t cp = cells[static_cast<size_t>(c)].ch;
        return cp != 0 && cp != 9 && cp != 32;
    };
    if (!isWordCell(col)) {
        QAbstractScrollArea::mouseDoubleClickEvent(e);
        return;
    }
    int first = col;
    int last = col;
    while (isWordCell(first - 1))
        --first;
    while (isWordCell(last + 1))
        ++last;
    selStartLine = selEndLine = line;
    selStartCol = first;
    selEndCol = last;
    selecting = false;
    copySelection();
    viewport()->update();
    e->accept();
}
