// The screen model of TerminalWidget: cells, scrollback, alternate screen, cursor, command
// marks and the text read out of them.
#include "terminal/widget/terminalwidget.h"

#include "app/config/appconfig.h"
#include "terminal/screen/charwidth.h"
#include "terminal/session/conpty.h"

#include <QLabel>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int gutterPixels = 14;
constexpr int maxMarks = 5000;

void padLine(TerminalLine &line, int cols, const TerminalCell &blank)
{
    if (static_cast<int>(line.size()) < cols)
        line.resize(static_cast<size_t>(cols), blank);
}

bool isTrimmable(const TerminalCell &c)
{
    return (c.ch == 32 || c.ch == 0) && (c.attrs & TerminalCell::DefaultBg)
           && !(c.attrs & TerminalCell::Inverse);
}

} // namespace

TerminalCell TerminalWidget::blankCell() const
{
    TerminalCell c;
    c.ch = 32;
    c.fg = TerminalCell::defaultFg;
    c.bg = penBg;
    c.attrs = (penAttrs & TerminalCell::DefaultBg) | TerminalCell::DefaultFg;
    return c;
}

TerminalLine TerminalWidget::blankLine() const
{
    return TerminalLine(static_cast<size_t>(cols), blankCell());
}

int TerminalWidget::gutterWidth() const
{
    return shellIntegration && markGutter ? gutterPixels : 0;
}

qint64 TerminalWidget::lineCount() const
{
    return altScreen ? static_cast<qint64>(altLines.size()) : static_cast<qint64>(lines.size());
}

TerminalLine &TerminalWidget::screenLine(int row)
{
    if (altScreen) {
        if (altLines.empty())
            altLines.push_back(blankLine());
        return altLines[static_cast<size_t>(qBound(0, row, int(altLines.size()) - 1))];
    }
    if (lines.empty())
        lines.push_back(blankLine());
    const qint64 size = static_cast<qint64>(lines.size());
    const qint64 index = qBound<qint64>(0, size - rows + row, size - 1);
    return lines[static_cast<size_t>(index)];
}

void TerminalWidget::noteOutputSeen()
{
    if (outputSeen)
        return;
    outputSeen = true;
    if (busyTimer)
        busyTimer->stop();
    if (busyOverlay)
        busyOverlay->hide();
    emit producedOutput();
}

void TerminalWidget::putChar(char32_t cp)
{
    const int w = charwidth::columns(cp);
    if (w == 0) {
        combineMark(cp);
        return;
    }
    if (cp > 0x20 && cp != 0x7F)
        noteOutputSeen();
    if (wrapPending) {
        cursorCol = 0;
        if (cursorRow == scrollBottom)
            scrollUp(scrollTop, scrollBottom, 1);
        else if (cursorRow < rows - 1)
            ++cursorRow;
        wrapPending = false;
    }
    if (w == 2 && cursorCol == cols - 1) {
        cursorCol = 0;
        lineFeed();
    }
    if (cursorCol >= cols)
        cursorCol = cols - 1;
    TerminalLine &line = screenLine(cursorRow);
    padLine(line, cols, blankCell());
    TerminalCell &cell = line[static_cast<size_t>(cursorCol)];
    cell.ch = cp;
    cell.fg = penFg;
    cell.bg = penBg;
    cell.attrs = penAttrs | (w == 2 ? TerminalCell::Wide : 0);
    if (w == 2 && cursorCol + 1 < cols) {
        TerminalCell &tail = line[static_cast<size_t>(cursorCol + 1)];
        tail.ch = 32;
        tail.fg = penFg;
        tail.bg = penBg;
        tail.attrs = penAttrs | TerminalCell::WideTail;
    }
    if (cursorCol + w < cols)
        cursorCol += w;
    else
        wrapPending = true;
}

void TerminalWidget::combineMark(char32_t cp)
{
    int base = wrapPending ? cursorCol : cursorCol - 1;
    if (base < 0 || base > cols - 1)
        return;
    TerminalLine &line = screenLine(cursorRow);
    padLine(line, cols, blankCell());
    if ((line[static_cast<size_t>(base)].attrs & TerminalCell::WideTail) && base > 0)
        --base;
    TerminalCell &cell = line[static_cast<size_t>(base)];
    if (cp == 0xFE0F) {
        const bool eligible = cell.ch > 0x203B || cell.ch == 0xA9 || cell.ch == 0xAE;
        if (eligible && !(cell.attrs & TerminalCell::Wide) && !wrapPending && base + 1 < cols) {
            cell.attrs |= TerminalCell::Wide;
            TerminalCell &tail = line[static_cast<size_t>(base + 1)];
            tail.ch = 32;
            tail.fg = cell.fg;
            tail.bg = cell.bg;
            tail.attrs = (cell.attrs & ~TerminalCell::Wide) | TerminalCell::WideTail;
            if (base + 2 < cols) {
                cursorCol = base + 2;
            } else {
                cursorCol = base;
                wrapPending = true;
            }
        }
        return;
    }
    char32_t pair[2] = {cell.ch, cp};
    const QString composed = QString::fromUcs4(pair, 2).normalized(QString::NormalizationForm_C);
    const QList<uint> ucs = composed.toUcs4();
    if (ucs.size() == 1)
        cell.ch = ucs.front();
}

void TerminalWidget::lineFeed()
{
    if (cursorRow == scrollBottom)
        scrollUp(scrollTop, scrollBottom, 1);
    else if (cursorRow < rows - 1)
        ++cursorRow;
}

void TerminalWidget::scrollUp(int top, int bottom, int n)
{
    n = qMin(n, bottom - top + 1);
    if (n <= 0)
        return;
    if (!altScreen && top == 0 && bottom == rows - 1) {
        const qint64 first = static_cast<qint64>(lines.size()) - rows;
        for (int i = 0; i < n; ++i) {
            const qint64 idx = first + i;
            if (idx < 0 || idx >= static_cast<qint64>(lines.size()))
                continue;
            TerminalLine &line = lines[static_cast<size_t>(idx)];
            while (!line.empty() && isTrimmable(line.back()))
                line.pop_back();
            line.shrink_to_fit();
        }
        for (int i = 0; i < n; ++i)
            lines.push_back(blankLine());
        qint64 removed = 0;
        while (static_cast<qint64>(lines.size()) > qint64(scrollbackLimit) + rows) {
            lines.pop_front();
            ++removed;
        }
        if (removed > 0) {
            droppedLines += removed;
            linesDropped(removed);
        }
        return;
    }
    for (int r = top; r <= bottom - n; ++r)
        screenLine(r) = screenLine(r + n);
    for (int r = bottom - n + 1; r <= bottom; ++r)
        screenLine(r) = blankLine();
}

void TerminalWidget::scrollDown(int top, int bottom, int n)
{
    n = qMin(n, bottom - top + 1);
    if (n < 1)
        return;
    for (int r = bottom; r >= top + n; --r)
        screenLine(r) = screenLine(r - n);
    for (int r = top; r < top + n; ++r)
        screenLine(r) = blankLine();
}

void TerminalWidget::linesDropped(qint64 n)
{
    if (selStartCol >= 0 && selEndCol >= 0) {
        selStartLine -= n;
        selEndLine -= n;
        if (selStartLine < 0 && selEndLine < 0) {
            selStartCol = selEndCol = -1;
            selStartLine = selEndLine = 0;
            selecting = false;
        } else {
            if (selStartLine < 0) {
                selStartLine = 0;
                selStartCol = 0;
            }
            if (selEndLine < 0) {
                selEndLine = 0;
                selEndCol = 0;
            }
        }
    }
    if (!searchMatches.isEmpty()) {
        const termlinks::Match current = currentMatch >= 0 && currentMatch < searchMatches.size()
                                             ? searchMatches[currentMatch]
                                             : termlinks::Match{-1, 0, 0};
        const bool hadCurrent = currentMatch >= 0 && currentMatch < searchMatches.size();
        QList<termlinks::Match> kept;
        int newCurrent = -1;
        for (const termlinks::Match &m : std::as_const(searchMatches)) {
            if (m.line - n < 0)
                continue;
            if (hadCurrent && m.line == current.line && m.start == current.start)
                newCurrent = kept.size();
            kept.append({static_cast<int>(m.line - n), m.start, m.end});
        }
        searchMatches = kept;
        if (searchMatches.isEmpty())
            currentMatch = -1;
        else if (hadCurrent)
            currentMatch = newCurrent >= 0 ? newCurrent : 0;
        updateSearchLabel();
    }
}

void TerminalWidget::eraseInLine(int mode)
{
    TerminalLine &line = screenLine(cursorRow);
    const TerminalCell blank = blankCell();
    padLine(line, cols, blank);
    int from = 0;
    int to = cols - 1;
    if (mode == 0)
        from = cursorCol;
    else if (mode == 1)
        to = cursorCol;
    for (int c = qMax(0, from); c <= qMin(to, cols - 1); ++c)
        line[static_cast<size_t>(c)] = blank;
}

void TerminalWidget::eraseInDisplay(int mode)
{
    switch (mode) {
    case 0:
        eraseInLine(0);
        for (int r = cursorRow + 1; r < rows; ++r)
            screenLine(r) = blankLine();
        break;
    case 1:
        eraseInLine(1);
        for (int r = 0; r < cursorRow; ++r)
            screenLine(r) = blankLine();
        break;
    case 2:
    case 3:
        for (int r = 0; r < rows; ++r)
            screenLine(r) = blankLine();
        if (mode == 3 && !altScreen) {
            while (static_cast<qint64>(lines.size()) > rows) {
                lines.pop_front();
                ++droppedLines;
            }
        }
        break;
    default:
        break;
    }
}

void TerminalWidget::insertChars(int n)
{
    TerminalLine &line = screenLine(cursorRow);
    const TerminalCell blank = blankCell();
    padLine(line, cols, blank);
    n = qMin(qMax(1, n), cols - cursorCol);
    if (n <= 0)
        return;
    line.insert(line.begin() + cursorCol, static_cast<size_t>(n), blank);
    line.resize(static_cast<size_t>(cols));
}

void TerminalWidget::deleteChars(int n)
{
    TerminalLine &line = screenLine(cursorRow);
    const TerminalCell blank = blankCell();
    padLine(line, cols, blank);
    n = qMin(qMax(1, n), cols - cursorCol);
    if (n <= 0)
        return;
    line.erase(line.begin() + cursorCol, line.begin() + cursorCol + n);
    padLine(line, cols, blank);
}

void TerminalWidget::eraseChars(int n)
{
    TerminalLine &line = screenLine(cursorRow);
    const TerminalCell blank = blankCell();
    padLine(line, cols, blank);
    n = qMin(qMax(1, n), cols - cursorCol);
    for (int i = 0; i < n; ++i)
        line[static_cast<size_t>(cursorCol + i)] = blank;
}

void TerminalWidget::insertLines(int n)
{
    if (cursorRow >= scrollTop && cursorRow <= scrollBottom)
        scrollDown(cursorRow, scrollBottom, qMax(1, n));
}

void TerminalWidget::deleteLines(int n)
{
    if (cursorRow >= scrollTop && cursorRow <= scrollBottom)
        scrollUp(cursorRow, scrollBottom, qMax(1, n));
}

void TerminalWidget::setAltScreen(bool on)
{
    if (altScreen == on)
        return;
    altScreen = on;
    altLines.clear();
    if (on) {
        for (int r = 0; r < rows; ++r)
            altLines.push_back(blankLine());
    }
    verticalScrollBar()->setVisible(!on);
    setVerticalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    cursorRow = 0;
    cursorCol = 0;
    wrapPending = false;
    updateScrollRange();
}

void TerminalWidget::resetModes()
{
    penFg = TerminalCell::defaultFg;
    penBg = TerminalCell::defaultBg;
    penAttrs = TerminalCell::DefaultFg | TerminalCell::DefaultBg;
    savedCol = 0;
    savedRow = 0;
    scrollTop = 0;
    scrollBottom = rows - 1;
    wrapPending = false;
    cursorVisible = true;
    appCursorKeys = false;
    sgrMouse = false;
    bracketedPaste = false;
    mouseMode = 0;
    if (altScreen) {
        altScreen = false;
        altLines.clear();
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        cursorRow = 0;
        cursorCol = 0;
        updateScrollRange();
    }
}

void TerminalWidget::fullReset()
{
    resetModes();
    cursorRow = 0;
    cursorCol = 0;
    for (int r = 0; r < rows; ++r)
        screenLine(r) = blankLine();
}

void TerminalWidget::resetForNewSession()
{
    lines.clear();
    altLines.clear();
    altScreen = false;
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    for (int r = 0; r < rows; ++r)
        lines.push_back(blankLine());
    droppedLines = 0;
    promptLine = -1;
    commandMarks.clear();
    if (markGutter) {
        markGutter = false;
        fitToViewport();
    }
    cursorRow = 0;
    cursorCol = 0;
    scrollTop = 0;
    scrollBottom = rows - 1;
    wrapPending = false;
    resetModes();
}

void TerminalWidget::fitToViewport()
{
    const QSize vp = viewport()->size();
    const int newCols = qMax(1, (vp.width() - gutterWidth()) / qMax(1, cellWidth));
    const int newRows = qMax(1, vp.height() / qMax(1, cellHeight));
    const bool covered = altScreen ? static_cast<int>(altLines.size()) == newRows
                                   : static_cast<int>(lines.size()) >= newRows;
    if (newCols == cols && newRows == rows && covered)
        return;
    if (!altScreen && newRows != rows && static_cast<int>(lines.size()) >= rows) {
        // Programs here do not repaint the whole screen after a resize, so the cursor keeps
        // to its line: a shorter screen first gives up blank rows below the cursor, then its
        // top rows to the scrollback; a taller one brings scrollback lines back above it.
        int shift = 0;
        if (newRows < rows) {
            const int k = rows - newRows;
            int blankRows = 0;
            for (int r = rows - 1; r > cursorRow && blankRows < k; --r) {
                const TerminalLine &line = screenLine(r);
                if (!std::all_of(line.begin(), line.end(), isTrimmable))
                    break;
                ++blankRows;
            }
            for (int i = 0; i < blankRows; ++i)
                lines.pop_back();
            shift = -(k - blankRows);
        } else {
            const int scrollback = static_cast<int>(lines.size()) - rows;
            shift = qMin(newRows - rows, qMax(0, scrollback));
        }
        cursorRow += shift;
        savedRow += shift;
    }
    cols = newCols;
    rows = newRows;
    if (altScreen) {
        altLines.resize(static_cast<size_t>(rows), blankLine());
        const TerminalCell blank = blankCell();
        for (TerminalLine &line : altLines)
            line.resize(static_cast<size_t>(cols), blank);
    } else {
        while (static_cast<int>(lines.size()) < rows)
            lines.push_back(blankLine());
    }
    scrollTop = 0;
    scrollBottom = rows - 1;
    cursorCol = qBound(0, cursorCol, cols - 1);
    savedCol = qBound(0, savedCol, cols - 1);
    cursorRow = qBound(0, cursorRow, rows - 1);
    savedRow = qBound(0, savedRow, rows - 1);
    wrapPending = false;
    if (session)
        session->resize(cols, rows);
    updateScrollRange();
}

void TerminalWidget::updateScrollRange()
{
    QScrollBar *bar = verticalScrollBar();
    if (altScreen) {
        bar->setRange(0, 0);
        return;
    }
    bar->setRange(0, qMax(0, static_cast<int>(lines.size()) - rows));
    bar->setPageStep(rows);
    bar->setSingleStep(1);
}

qint64 TerminalWidget::absoluteCursorLine() const
{
    return droppedLines + static_cast<qint64>(lines.size()) - rows + cursorRow;
}

void TerminalWidget::handleCommandMark(const QByteArray &payload)
{
    if (!shellIntegration || altScreen || payload.isEmpty())
        return;
    const char kind = payload.at(0);
    if (kind != 'A' && kind != 'B' && kind != 'C' && kind != 'D')
        return;
    if (!markGutter) {
        markGutter = true;
        fitToViewport();
    }
    const qint64 here = absoluteCursorLine();
    auto newMark = [&] {
        CommandMark m;
        m.line = promptLine >= 0 ? promptLine : here;
        m.started = QDateTime::currentDateTime();
        return m;
    };
    if (kind == 'A') {
        promptLine = here;
    } else if (kind == 'B') {
        if (promptLine == -1)
            promptLine = here;
    } else if (kind == 'C') {
        addCommandMark(newMark());
        promptLine = -1;
    } else {
        int code = 0;
        bool has = false;
        const qsizetype semi = payload.indexOf(';');
        if (semi >= 0) {
            bool ok = false;
            const int v = payload.mid(semi + 1).trimmed().toInt(&ok, 10);
            if (ok) {
                code = v;
                has = true;
            }
        }
        if (commandMarks.empty() || commandMarks.back().done)
            addCommandMark(newMark());
        CommandMark &m = commandMarks.back();
        m.done = true;
        m.ended = QDateTime::currentDateTime();
        m.exitCode = code;
        m.hasExitCode = has;
    }
    viewport()->update();
}

void TerminalWidget::addCommandMark(const CommandMark &mark)
{
    auto it = commandMarks.begin();
    while (it != commandMarks.end() && it->line < droppedLines)
        ++it;
    commandMarks.erase(commandMarks.begin(), it);
    if (static_cast<int>(commandMarks.size()) > maxMarks)
        commandMarks.erase(commandMarks.begin());
    commandMarks.push_back(mark);
}

void TerminalWidget::onShellIntegrationChanged()
{
    shellIntegration = AppConfig::instance().terminalShellIntegration;
    if (!shellIntegration) {
        commandMarks.clear();
        promptLine = -1;
        if (markGutter) {
            markGutter = false;
            fitToViewport();
        }
    }
    viewport()->update();
}

QString TerminalWidget::commandOutput(bool onlyFailed, int *exitCode, bool *finished) const
{
    if (altScreen || commandMarks.empty())
        return {};
    int index = static_cast<int>(commandMarks.size()) - 1;
    if (onlyFailed) {
        while (index >= 0) {
            const CommandMark &m = commandMarks[static_cast<size_t>(index)];
            if (m.done && m.hasExitCode && m.exitCode != 0)
                break;
            --index;
        }
        if (index < 0)
            return {};
    }
    const CommandMark &mark = commandMarks[static_cast<size_t>(index)];
    if (exitCode)
        *exitCode = mark.hasExitCode ? mark.exitCode : 0;
    if (finished)
        *finished = mark.done;
    const qint64 endLine = index + 1 < static_cast<int>(commandMarks.size())
                               ? commandMarks[static_cast<size_t>(index + 1)].line
                               : droppedLines + static_cast<qint64>(lines.size());
    QStringList out;
    for (qint64 abs = mark.line; abs < endLine; ++abs) {
        const qint64 i = abs - droppedLines;
        if (i < 0 || i >= static_cast<qint64>(lines.size()))
            continue;
        QString text = lineText(i, false);
        while (text.endsWith(QLatin1Char(' ')))
            text.chop(1);
        out.append(text);
    }
    while (!out.isEmpty() && out.back().isEmpty())
        out.removeLast();
    return out.join(QLatin1Char('\n'));
}

QString TerminalWidget::lastCommandOutput(int *exitCode, bool *finished) const
{
    return commandOutput(false, exitCode, finished);
}

QString TerminalWidget::lastFailedOutput(int *exitCode) const
{
    return commandOutput(true, exitCode, nullptr);
}

QString TerminalWidget::lineText(qint64 index, bool oneUnitPerCell) const
{
    const TerminalLine *line = nullptr;
    if (altScreen) {
        if (index < 0 || index >= static_cast<qint64>(altLines.size()))
            return {};
        line = &altLines[static_cast<size_t>(index)];
    } else {
        if (index < 0 || index >= static_cast<qint64>(lines.size()))
            return {};
        line = &lines[static_cast<size_t>(index)];
    }
    QString text;
    text.reserve(static_cast<qsizetype>(line->size()));
    for (const TerminalCell &c : *line) {
        char32_t cp = c.ch;
        if ((c.attrs & TerminalCell::WideTail) || cp == 0)
            cp = 32;
        if (oneUnitPerCell) {
            if (cp > 0xFFFF || (cp >= 0xD800 && cp <= 0xDFFF))
                text.append(QChar(QChar::ReplacementCharacter));
            else
                text.append(QChar(static_cast<char16_t>(cp)));
        } else {
            text.append(QString::fromUcs4(&cp, 1));
        }
    }
    return text;
}

QString TerminalWidget::tailText(int count) const
{
    QStringList picked;
    const qint64 n = lineCount();
    for (qint64 i = n - 1; i >= 0 && picked.size() < count; --i) {
        QString t = lineText(i, false);
        while (t.endsWith(QLatin1Char(' ')))
            t.chop(1);
        if (!t.trimmed().isEmpty())
            picked.prepend(t);
    }
    return picked.join(QLatin1Char(' '));
}
