// Keys of the code editor on top of Scintilla's: comment toggling, snippet fields and their
// mirrors, occurrences of the selected text, Ctrl+click, typed-character reactions, hovers.
#include "editors/code/codeeditor.h"

#include "editors/code/codeeditorsettingssource.h"
#include "editors/code/codelang.h"
#include "editors/code/commands/editcmd.h"
#include "editors/code/sci.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QShortcut>
#include <QTimer>

namespace {

using Sci = QsciScintillaBase;

constexpr int kOccurrenceCap = 2000;
constexpr int kSelectAllCap = 10000;

bool isWordByte(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'
           || (static_cast<unsigned char>(c) >= 0x80);
}

} // namespace

void CodeEditor::connectEditingAids()
{
    const auto shortcut = [this](const QKeySequence &keys, auto slot) {
        auto *s = new QShortcut(keys, this);
        s->setContext(Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, this, slot);
    };
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Space), [this] { showCompletions(); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_D), [this] { selectNextOccurrence(); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_F3), [this] { selectNextOccurrence(); });
    shortcut(QKeySequence(Qt::ALT | Qt::Key_F3), [this] { selectAllOccurrences(); });
    shortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Space), [this] { expandSelection(); });
    shortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Space), [this] { shrinkSelection(); });
    shortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backslash),
             [this] { goToMatchingBrace(); });
    shortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::ALT | Qt::Key_Backslash),
             [this] { selectToMatchingBrace(); });

    connect(this, &QsciScintillaBase::SCN_CHARADDED, this, &CodeEditor::onCharAdded);
    connect(this, &QsciScintillaBase::SCN_DWELLSTART, this, [this](int, int x, int y) {
        showHover(x, y);
    });
    connect(this, &QsciScintillaBase::SCN_DWELLEND, this, [this] {
        m_hoverPosition = -1;
        send(SCI_CALLTIPCANCEL);
    });
    connect(this,
            QOverload<const char *, int>::of(&QsciScintillaBase::SCN_AUTOCSELECTION),
            this,
            [this](const char *selection, int) {
                const QString chosen = QString::fromUtf8(selection);
                if (m_completionSnippets.contains(chosen))
                    QTimer::singleShot(0, this, [this] { expandSnippetAtCaret(); });
            });
    connect(this,
            &QsciScintillaBase::SCN_MODIFIED,
            this,
            [this](int position, int type, const char *, int length, int, int, int, int, int, int) {
                onSnippetTextChanged(type, position, length);
            });
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
        if (!(updated & SC_UPDATE_SELECTION))
            return;
        if (m_activeSnippet.active && !m_updatingMirrors) {
            const snippets::TabStop stop = m_activeSnippet.currentStop();
            const long caret = sci::currentPos(this);
            if (caret < stop.start || caret > stop.start + stop.length)
                endSnippet();
        }
        QTimer::singleShot(0, this, [this] { highlightSelectionOccurrences(); });
    });
}

void CodeEditor::onSnippetTextChanged(int type, long position, long length)
{
    if (!m_activeSnippet.active)
        return;
    if (type & (SC_PERFORMED_UNDO | SC_PERFORMED_REDO)) {
        endSnippet();
        return;
    }
    const bool inserted = type & SC_MOD_INSERTTEXT;
    const bool deleted = type & SC_MOD_DELETETEXT;
    if (inserted)
        m_activeSnippet.textInserted(int(position), int(length));
    else if (deleted)
        m_activeSnippet.textDeleted(int(position), int(length));
    else
        return;
    if (!m_activeSnippet.active) {
        QTimer::singleShot(0, this, [this] { paintSnippetFields(); });
        emit snippetFieldChanged(0, 0);
        return;
    }
    if (!m_updatingMirrors && !m_mirrorUpdateQueued) {
        m_mirrorUpdateQueued = true;
        QTimer::singleShot(0, this, [this] {
            m_mirrorUpdateQueued = false;
            updateMirrors();
        });
    }
}

void CodeEditor::handleKeyPress(QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool ctrl = mods & Qt::ControlModifier;
    const bool chord = mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool listShown = send(SCI_AUTOCACTIVE) != 0;

    if (ctrl && (event->key() == Qt::Key_Slash || event->key() == Qt::Key_Question)) {
        toggleComment((mods & Qt::ShiftModifier) || event->key() == Qt::Key_Question);
        event->accept();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !chord && !listShown
        && !isReadOnly()) {
        send(SCI_BEGINUNDOACTION);
        QsciScintillaBase::keyPressEvent(event);
        send(SCI_ENDUNDOACTION);
        return;
    }
    if (!chord && !listShown) {
        const long caret = sci::currentPos(this);
        const bool inSnippet = m_activeSnippet.active && caret >= m_activeSnippet.regionStart
                               && caret <= m_activeSnippet.regionEnd;
        if (inSnippet && event->key() == Qt::Key_Tab && !(mods & Qt::ShiftModifier)) {
            if (m_activeSnippet.next()) {
                selectCurrentField();
            } else {
                send(SCI_GOTOPOS, m_activeSnippet.regionEnd);
                paintSnippetFields();
                emit snippetFieldChanged(0, 0);
            }
            event->accept();
            return;
        }
        if (inSnippet && (event->key() == Qt::Key_Backtab || event->key() == Qt::Key_Tab)) {
            m_activeSnippet.previous();
            selectCurrentField();
            event->accept();
            return;
        }
        if (m_activeSnippet.active && event->key() == Qt::Key_Escape) {
            endSnippet();
            event->accept();
            return;
        }
        if (!inSnippet && event->key() == Qt::Key_Tab && !(mods & Qt::ShiftModifier)
            && CodeEditorSettingsSource::instance().settings().snippetTabExpand
            && expandSnippetAtCaret()) {
            event->accept();
            return;
        }
    }
    if (handleAutoClosePair(event)) {
        event->accept();
        return;
    }
    QsciScintillaBase::keyPressEvent(event);
}

void CodeEditor::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ControlModifier)
        && isSignalConnected(QMetaMethod::fromSignal(&CodeEditor::goToDefinitionRequested))) {
        const QPoint at = event->position().toPoint();
        const long pos = send(SCI_POSITIONFROMPOINTCLOSE, at.x(), at.y());
        if (pos >= 0) {
            const QString word = wordAt(pos);
            if (!word.isEmpty()) {
                emit goToDefinitionRequested(word, int(pos));
                event->accept();
                return;
            }
        }
    }
    QsciScintillaBase::mousePressEvent(event);
}

void CodeEditor::toggleComment(bool preferBlock)
{
    const codelang::CommentTokens tokens = codelang::commentTokens(m_languageName);
    const bool blockKnown = !tokens.blockStart.isEmpty() && !tokens.blockEnd.isEmpty();
    if ((preferBlock || tokens.line.isEmpty()) && blockKnown)
        editcmd::toggleBlockComment(this, tokens.blockStart, tokens.blockEnd);
    else if (!tokens.line.isEmpty())
        editcmd::toggleLineComment(this, tokens.line);
}

void CodeEditor::paintSnippetFields()
{
    send(SCI_SETINDICATORCURRENT, SnippetFieldIndicator);
    send(SCI_INDICATORCLEARRANGE, 0, sci::length(this));
    if (!m_activeSnippet.active)
        return;
    const int current = m_activeSnippet.currentIndex();
    for (const snippets::TabStop &stop : m_activeSnippet.stops) {
        if (stop.index > 0 && stop.index != current && stop.length > 0)
            send(SCI_INDICATORFILLRANGE, stop.start, stop.length);
    }
}

void CodeEditor::selectCurrentField()
{
    if (!m_activeSnippet.active)
        return;
    const snippets::TabStop stop = m_activeSnippet.currentStop();
    if (stop.index != 0) {
        m_updatingMirrors = true;
        send(SCI_SETSEL, stop.start, stop.start + stop.length);
        send(SCI_SCROLLCARET);
        m_updatingMirrors = false;
        paintSnippetFields();
        emit snippetFieldChanged(m_activeSnippet.current + 1, m_activeSnippet.numberedCount());
        return;
    }
    m_updatingMirrors = true;
    send(SCI_SETSEL, stop.start + stop.length, stop.start);
    m_updatingMirrors = false;
    m_activeSnippet.active = false;
    paintSnippetFields();
    emit snippetFieldChanged(0, 0);
}

void CodeEditor::updateMirrors()
{
    if (!m_activeSnippet.active)
        return;
    const int index = m_activeSnippet.currentIndex();
    int fieldAt = -1;
    QList<int> mirrors;
    for (int i = 0; i < m_activeSnippet.stops.size(); ++i) {
        if (m_activeSnippet.stops.at(i).index != index)
            continue;
        if (fieldAt < 0)
            fieldAt = i;
        else
            mirrors.append(i);
    }
    if (mirrors.isEmpty()) {
        paintSnippetFields();
        return;
    }
    const snippets::TabStop field = m_activeSnippet.stops.at(fieldAt);
    const QByteArray text = sci::textRange(this, field.start, field.start + field.length);
    m_updatingMirrors = true;
    const long caret = sci::currentPos(this);
    const long anchor = send(SCI_GETANCHOR);
    long shift = 0;
    for (qsizetype k = mirrors.size() - 1; k >= 0; --k) {
        const int i = mirrors.at(k);
        const snippets::TabStop mirror = m_activeSnippet.stops.at(i);
        if (sci::textRange(this, mirror.start, mirror.start + mirror.length) == text)
            continue;
        sci::replaceRange(this, mirror.start, mirror.start + mirror.length, text);
        // The tracker reads a replacement as a deletion and an insertion; the mirror itself
        // covers exactly the new text.
        m_activeSnippet.stops[i].start = mirror.start;
        m_activeSnippet.stops[i].length = int(text.size());
        if (mirror.start < field.start)
            shift += text.size() - mirror.length;
    }
    send(SCI_SETSEL, anchor + shift, caret + shift);
    m_updatingMirrors = false;
    paintSnippetFields();
}

void CodeEditor::highlightSelectionOccurrences()
{
    if (m_highlightingOccurrences)
        return;
    m_highlightingOccurrences = true;
    QString word;
    if (send(SCI_GETSELECTIONS) < 2)
        word = selectedText();
    else if (!m_occurrenceWord.isEmpty())
        word = m_occurrenceWord;
    if (word != m_occurrenceWord) {
        m_occurrenceWord = word;
        send(SCI_SETINDICATORCURRENT, OccurrenceIndicator);
        send(SCI_INDICATORCLEARRANGE, 0, sci::length(this));
        if (word.size() < 2 || word.contains(u'\n') || word.contains(u'\r')) {
            emit occurrenceCountChanged(0, false);
        } else {
            const QByteArray needle = word.toUtf8();
            const long length = sci::length(this);
            int count = 0;
            send(SCI_SETSEARCHFLAGS, SCFIND_MATCHCASE);
            long from = 0;
            while (from < length && count < kOccurrenceCap) {
                send(SCI_SETTARGETRANGE, from, length);
                const long found
                    = sci::sendText(this, SCI_SEARCHINTARGET, needle.size(), needle.constData());
                if (found < 0)
                    break;
                const long end = send(SCI_GETTARGETEND);
                send(SCI_SETINDICATORCURRENT, OccurrenceIndicator);
                send(SCI_INDICATORFILLRANGE, found, end - found);
                ++count;
                from = end > found ? end : found + 1;
            }
            emit occurrenceCountChanged(count, count >= kOccurrenceCap);
        }
    }
    m_highlightingOccurrences = false;
}

void CodeEditor::selectWordAroundCaret()
{
    const long caret = sci::currentPos(this);
    const long start = send(SCI_WORDSTARTPOSITION, caret, 1);
    const long end = send(SCI_WORDENDPOSITION, caret, 1);
    if (end > start)
        send(SCI_SETSEL, start, end);
}

void CodeEditor::selectNextOccurrence()
{
    const long mainIndex = send(SCI_GETMAINSELECTION);
    if (send(SCI_GETSELECTIONNSTART, mainIndex) == send(SCI_GETSELECTIONNEND, mainIndex)) {
        selectWordAroundCaret();
        m_occurrenceWord.clear();
        return;
    }
    const QString text = m_occurrenceWord.isEmpty() ? selectedText() : m_occurrenceWord;
    if (text.isEmpty() || text.contains(u'\n') || text.contains(u'\r'))
        return;
    long furthest = 0;
    const long count = send(SCI_GETSELECTIONS);
    for (long i = 0; i < count; ++i) {
        furthest = qMax(furthest, send(SCI_GETSELECTIONNCARET, i));
        furthest = qMax(furthest, send(SCI_GETSELECTIONNANCHOR, i));
    }
    const QByteArray needle = text.toUtf8();
    const long length = sci::length(this);
    send(SCI_SETSEARCHFLAGS, SCFIND_MATCHCASE);
    send(SCI_SETTARGETRANGE, furthest, length);
    long found = sci::sendText(this, SCI_SEARCHINTARGET, needle.size(), needle.constData());
    if (found < 0) {
        send(SCI_SETTARGETRANGE, 0, length);
        found = sci::sendText(this, SCI_SEARCHINTARGET, needle.size(), needle.constData());
    }
    if (found < 0)
        return;
    const long end = send(SCI_GETTARGETEND);
    m_occurrenceWord = text;
    send(SCI_ADDSELECTION, end, found);
    send(SCI_SCROLLRANGE, found, end);
}

void CodeEditor::selectAllOccurrences()
{
    if (send(SCI_GETSELECTIONEMPTY))
        selectWordAroundCaret();
    const QString text = selectedText();
    if (text.isEmpty() || text.contains(u'\n') || text.contains(u'\r'))
        return;
    const QByteArray needle = text.toUtf8();
    const long length = sci::length(this);
    QList<QPair<long, long>> matches;
    send(SCI_SETSEARCHFLAGS, SCFIND_MATCHCASE);
    long from = 0;
    while (from <= length && matches.size() < kSelectAllCap) {
        send(SCI_SETTARGETRANGE, from, length);
        const long found
            = sci::sendText(this, SCI_SEARCHINTARGET, needle.size(), needle.constData());
        if (found < 0)
            break;
        const long end = send(SCI_GETTARGETEND);
        if (end <= found)
            break;
        matches.append({found, end});
        from = end;
    }
    if (matches.isEmpty())
        return;
    m_occurrenceWord = text;
    send(SCI_SETSELECTION, matches.first().second, matches.first().first);
    for (qsizetype i = 1; i < matches.size(); ++i)
        send(SCI_ADDSELECTION, matches.at(i).second, matches.at(i).first);
    send(SCI_SCROLLCARET);
}

bool CodeEditor::selectToMatchingBrace()
{
    long match = -1;
    const long brace = braceAtCaret(&match);
    if (brace < 0 || match < 0)
        return false;
    send(SCI_SETSEL, qMin(brace, match), qMax(brace, match) + 1);
    return true;
}

void CodeEditor::onCharAdded(int ch)
{
    if (m_completionTrigger && ch >= 1 && ch <= 0xffff && m_completionTrigger(char32_t(ch)))
        QTimer::singleShot(0, this, [this] { showCompletions(); });
    if (ch == '\n') {
        autoIndentNewLine();
        return;
    }
    if ((ch == ')' || ch == ']' || ch == '}')
        && CodeEditorSettingsSource::instance().settings().smartIndent)
        reindentClosingBrace(sci::currentPos(this) - 1);
    if (ch == '(')
        showCallTipForCall();
    else if (ch == ')')
        send(SCI_CALLTIPCANCEL);
}

void CodeEditor::reindentClosingBrace(long position)
{
    if (position < 0 || send(SCI_GETSELECTIONS) > 1)
        return;
    const long line = send(SCI_LINEFROMPOSITION, position);
    const long lineStart = send(SCI_POSITIONFROMLINE, line);
    for (long p = lineStart; p < position; ++p) {
        const char c = char(send(SCI_GETCHARAT, p));
        if (c != ' ' && c != '\t')
            return;
    }
    send(SCI_COLOURISE, 0, position);
    const long match = send(SCI_BRACEMATCH, position, 0);
    if (match < 0)
        return;
    const long matchLine = send(SCI_LINEFROMPOSITION, match);
    if (matchLine == line)
        return;
    const long wanted = send(SCI_GETLINEINDENTATION, matchLine);
    if (wanted == send(SCI_GETLINEINDENTATION, line))
        return;
    send(SCI_SETLINEINDENTATION, line, wanted);
    send(SCI_GOTOPOS, send(SCI_GETLINEINDENTPOSITION, line) + 1);
}

void CodeEditor::showCallTipForCall()
{
    const long caret = sci::currentPos(this);
    const long paren = caret - 1;
    if (paren < 0)
        return;
    long start = paren;
    while (start > 0 && isWordByte(char(send(SCI_GETCHARAT, start - 1))))
        --start;
    if (start >= paren)
        return;
    const QString word = QString::fromUtf8(sci::textRange(this, start, paren));
    const QString hint = signatureHint(word);
    if (!hint.isEmpty()) {
        const QByteArray bytes = hint.toUtf8();
        sci::sendText(this, SCI_CALLTIPSHOW, start, bytes.constData());
    }
    if (paren > 0)
        emit signatureHelpRequested(int(start));
}

void CodeEditor::showHover(int x, int y)
{
    const long pos = send(SCI_POSITIONFROMPOINTCLOSE, x, y);
    const auto tip = [this](long at, const QString &text) {
        const QByteArray bytes = text.toUtf8();
        sci::sendText(this, SCI_CALLTIPSHOW, at, bytes.constData());
    };
    if (!m_rangeMarkMessages.isEmpty() && pos >= 0) {
        for (int indicator : {int(RangeMarkIndicator2), int(RangeMarkIndicator1)}) {
            const long value = send(SCI_INDICATORVALUEAT, indicator, pos);
            if (value >= 1 && value <= m_rangeMarkMessages.size()
                && !m_rangeMarkMessages.at(value - 1).isEmpty()) {
                tip(pos, m_rangeMarkMessages.at(value - 1));
                return;
            }
        }
    }
    if (!m_rangeMarkNote.isEmpty() && pos >= 0
        && send(SCI_INDICATORVALUEAT, RangeMarkIndicator3, pos) != 0) {
        tip(pos, m_rangeMarkNote);
        return;
    }
    m_hoverPosition = -1;
    if (pos < 0) {
        send(SCI_CALLTIPCANCEL);
        return;
    }
    const QString word = wordAt(pos);
    if (word.isEmpty()) {
        send(SCI_CALLTIPCANCEL);
        return;
    }
    const long start = send(SCI_WORDSTARTPOSITION, pos, 1);
    m_hoverPosition = int(start);
    const QString text = m_signatureProvider ? m_signatureProvider(word) : QString();
    if (text.isEmpty())
        send(SCI_CALLTIPCANCEL);
    else
        tip(start, text);
    emit hoverRequested(int(start));
}

bool CodeEditor::showHoverText(int position, const QString &text)
{
    if (position < 0 || position != m_hoverPosition || text.isEmpty())
        return false;
    const QByteArray bytes = text.toUtf8();
    sci::sendText(this, SCI_CALLTIPSHOW, position, bytes.constData());
    return true;
}

void CodeEditor::showSignatureHelp(int position, const QString &text)
{
    if (text.isEmpty() || position < 0)
        return;
    const long caret = sci::currentPos(this);
    if (caret < position
        || send(SCI_LINEFROMPOSITION, caret) != send(SCI_LINEFROMPOSITION, position))
        return;
    const QByteArray bytes = text.toUtf8();
    sci::sendText(this, SCI_CALLTIPSHOW, position, bytes.constData());
}
