// Typing aids of the code editor: closing pairs, indentation of new lines, bracket jumps,
// growing and shrinking the selection, and dropped files.
#include "editors/code/codeeditor.h"

#include "editors/code/codeeditorsettingssource.h"
#include "editors/code/sci.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QUrl>

#include <algorithm>

namespace {

using Sci = QsciScintillaBase;

// The pane system's tab drags carry this type; they belong to the pane, not the text.
const char kTabMimeType[] = "application/x-orvelle-tab";

bool isWordByte(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool isQuote(char c)
{
    return c == '"' || c == '\'' || c == '`';
}

bool isCloser(char c)
{
    return c == ')' || c == ']' || c == '}';
}

char closerFor(char c)
{
    switch (c) {
    case '(':
        return ')';
    case '[':
        return ']';
    case '{':
        return '}';
    default:
        return isQuote(c) ? c : 0;
    }
}

bool isTabDrag(const QMimeData *data)
{
    return data && data->hasFormat(QLatin1String(kTabMimeType));
}

} // namespace

bool CodeEditor::handleAutoClosePair(QKeyEvent *event)
{
    if (!CodeEditorSettingsSource::instance().settings().autoCloseBrackets)
        return false;
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = event->text();
    if (text.size() != 1 || text.at(0).unicode() > 0x7f)
        return false;
    const char ch = char(text.at(0).unicode());
    const char closer = closerFor(ch);
    const bool closing = isCloser(ch);
    if (!closer && !closing)
        return false;

    const long caret = sci::currentPos(this);
    const long length = sci::length(this);
    const char next = caret < length ? char(send(SCI_GETCHARAT, caret)) : 0;
    const char prev = caret > 0 ? char(send(SCI_GETCHARAT, caret - 1)) : 0;
    const bool selected = !send(SCI_GETSELECTIONEMPTY);

    if (closer && selected && send(SCI_GETSELECTIONS) >= 2) {
        QList<QPair<long, long>> ranges;
        const long count = send(SCI_GETSELECTIONS);
        for (long i = 0; i < count; ++i)
            ranges.append({send(SCI_GETSELECTIONNSTART, i), send(SCI_GETSELECTIONNEND, i)});
        std::sort(ranges.begin(), ranges.end());
        const char open[2] = {ch, 0};
        const char close[2] = {closer, 0};
        send(SCI_BEGINUNDOACTION);
        for (qsizetype i = ranges.size() - 1; i >= 0; --i) {
            sci::sendText(this, SCI_INSERTTEXT, ranges.at(i).second, close);
            sci::sendText(this, SCI_INSERTTEXT, ranges.at(i).first, open);
        }
        send(SCI_ENDUNDOACTION);
        for (qsizetype i = 0; i < ranges.size(); ++i) {
            const long anchor = ranges.at(i).first + 2 * long(i) + 1;
            const long end = ranges.at(i).second + 2 * long(i) + 1;
            if (i == 0)
                send(SCI_SETSELECTION, end, anchor);
            else
                send(SCI_ADDSELECTION, end, anchor);
        }
        return true;
    }
    if (closer && selected) {
        const long start = send(SCI_GETSELECTIONSTART);
        const long end = send(SCI_GETSELECTIONEND);
        QByteArray wrapped = sci::textRange(this, start, end);
        wrapped.prepend(ch);
        wrapped.append(closer);
        send(SCI_BEGINUNDOACTION);
        sci::replaceRange(this, start, end, wrapped);
        send(SCI_ENDUNDOACTION);
        send(SCI_SETSEL, start + 1, end + 1);
        return true;
    }
    if (closing || isQuote(ch)) {
        if (next == ch) {
            send(SCI_GOTOPOS, caret + 1);
            return true;
        }
        if (closing)
            return false;
    }
    if (isQuote(ch) && (isWordByte(prev) || prev == ch))
        return false;
    if (isWordByte(next))
        return false;
    const char pair[3] = {ch, closer, 0};
    send(SCI_BEGINUNDOACTION);
    sci::sendText(this, SCI_REPLACESEL, 0, pair);
    send(SCI_ENDUNDOACTION);
    send(SCI_GOTOPOS, caret + 1);
    if (ch == '(')
        showCallTipForCall();
    return true;
}

void CodeEditor::autoIndentNewLine()
{
    if (send(SCI_GETSELECTIONS) > 1)
        return;
    const long caret = sci::currentPos(this);
    const long line = send(SCI_LINEFROMPOSITION, caret);
    if (line <= 0)
        return;
    const QByteArray prev = sci::textRange(
        this, send(SCI_POSITIONFROMLINE, line - 1), send(SCI_GETLINEENDPOSITION, line - 1));
    qsizetype blanks = 0;
    while (blanks < prev.size() && (prev.at(blanks) == ' ' || prev.at(blanks) == '\t'))
        ++blanks;
    const QByteArray indent = prev.left(blanks);

    if (CodeEditorSettingsSource::instance().settings().smartIndent) {
        qsizetype last = prev.size() - 1;
        while (last >= 0 && (prev.at(last) == ' ' || prev.at(last) == '\t'))
            --last;
        const char tail = last >= 0 ? prev.at(last) : 0;
        const bool opens = tail == '(' || tail == '[' || tail == '{'
                           || (tail == ':' && m_languageName == QLatin1String("Python"));
        if (opens) {
            const QByteArray deeper = indent + sci::indentUnit(this).toUtf8();
            const char closer = tail == ':' ? 0 : closerFor(tail);
            const long lineEnd = send(SCI_GETLINEENDPOSITION, line);
            long first = caret;
            while (first < lineEnd) {
                const char c = char(send(SCI_GETCHARAT, first));
                if (c != ' ' && c != '\t')
                    break;
                ++first;
            }
            if (closer && first < lineEnd && char(send(SCI_GETCHARAT, first)) == closer) {
                send(SCI_DELETERANGE, caret, first - caret);
                const QByteArray inserted = deeper + eolString().toUtf8() + indent;
                sci::replaceRange(this, caret, caret, inserted);
            } else {
                sci::replaceRange(this, caret, caret, deeper);
            }
            send(SCI_GOTOPOS, caret + deeper.size());
            return;
        }
    }
    if (!indent.isEmpty()) {
        sci::replaceRange(this, caret, caret, indent);
        send(SCI_GOTOPOS, caret + indent.size());
    }
}

bool CodeEditor::goToMatchingBrace()
{
    long match = -1;
    const long brace = braceAtCaret(&match);
    if (brace < 0 || match < 0)
        return false;
    const long caret = sci::currentPos(this);
    send(SCI_GOTOPOS, caret == brace + 1 ? match + 1 : match);
    return true;
}

void CodeEditor::selectExpanded(long anchor, long caret)
{
    m_selectionHistory.append({send(SCI_GETSELECTIONSTART), send(SCI_GETSELECTIONEND)});
    send(SCI_SETSEL, anchor, caret);
    m_lastExpandedAnchor = anchor;
    m_lastExpandedCaret = caret;
}

void CodeEditor::expandSelection()
{
    const long start = send(SCI_GETSELECTIONSTART);
    const long end = send(SCI_GETSELECTIONEND);
    const long length = sci::length(this);
    const long caret = sci::currentPos(this);
    if ((start != m_lastExpandedAnchor || end != m_lastExpandedCaret)
        && !m_selectionHistory.isEmpty())
        m_selectionHistory.clear();

    if (start == end) {
        const long ws = send(SCI_WORDSTARTPOSITION, caret, 1);
        const long we = send(SCI_WORDENDPOSITION, caret, 1);
        if (ws < we) {
            selectExpanded(ws, we);
            return;
        }
    }

    int depth = 0;
    for (long i = start - 1; i >= 0; --i) {
        const char c = char(send(SCI_GETCHARAT, i));
        if (isCloser(c)) {
            ++depth;
        } else if (c == '(' || c == '[' || c == '{') {
            if (depth > 0) {
                --depth;
                continue;
            }
            const long j = send(SCI_BRACEMATCH, i, 0);
            if (i < j && j >= end - 1) {
                if (start >= i + 1 && j >= end && !(start == i + 1 && end == j))
                    selectExpanded(i + 1, j);
                else
                    selectExpanded(i, j + 1);
                return;
            }
            break;
        }
    }

    const long line = send(SCI_LINEFROMPOSITION, caret);
    const long lineStart = send(SCI_POSITIONFROMLINE, line);
    const long lineEnd = send(SCI_GETLINEENDPOSITION, line);
    if (start >= lineStart && end <= lineEnd && !(start == lineStart && end == lineEnd)) {
        selectExpanded(lineStart, lineEnd);
        return;
    }
    if (start == 0 && end == length)
        return;
    selectExpanded(0, length);
}

void CodeEditor::shrinkSelection()
{
    // A selection changed by other means since the last step forgets the steps.
    if (send(SCI_GETSELECTIONSTART) != m_lastExpandedAnchor
        || send(SCI_GETSELECTIONEND) != m_lastExpandedCaret)
        m_selectionHistory.clear();
    if (m_selectionHistory.isEmpty())
        return;
    const QPair<long, long> previous = m_selectionHistory.takeLast();
    send(SCI_SETSEL, previous.first, previous.second);
    m_lastExpandedAnchor = previous.first;
    m_lastExpandedCaret = previous.second;
}

void CodeEditor::dragEnterEvent(QDragEnterEvent *event)
{
    if (isTabDrag(event->mimeData())) {
        event->ignore();
        return;
    }
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
        return;
    }
    QsciScintillaBase::dragEnterEvent(event);
}

void CodeEditor::dragMoveEvent(QDragMoveEvent *event)
{
    if (isTabDrag(event->mimeData())) {
        event->ignore();
        return;
    }
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
        return;
    }
    QsciScintillaBase::dragMoveEvent(event);
}

void CodeEditor::dropEvent(QDropEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (isTabDrag(data)) {
        event->ignore();
        return;
    }
    QStringList paths;
    if (data->hasUrls()) {
        const QDir root(m_workspaceRoot);
        for (const QUrl &url : data->urls()) {
            if (!url.isLocalFile())
                continue;
            const QString path = url.toLocalFile();
            QString shown = path;
            if (!m_workspaceRoot.isEmpty()) {
                const QString relative = root.relativeFilePath(path);
                if (!relative.startsWith(QLatin1String("..")))
                    shown = relative;
            }
            paths.append(shown);
        }
    }
    if (paths.isEmpty()) {
        QsciScintillaBase::dropEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    const long pos = send(SCI_POSITIONFROMPOINT, at.x(), at.y());
    if (pos >= 0)
        send(SCI_SETSEL, pos, pos);
    const QByteArray text = paths.join(u' ').toUtf8();
    sci::sendText(this, SCI_INSERTTEXT, -1, text.constData());
    event->acceptProposedAction();
    setFocus();
}
