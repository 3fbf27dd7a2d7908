#include "editors/code/codeeditor.h"

#include "editors/code/codelex.h"
#include "editors/code/minimap/minimap.h"
#include "editors/code/sci.h"
#include "editors/code/stickyscroll/stickyscroll.h"

#include <QPalette>
#include <QResizeEvent>

namespace {

constexpr int kBookmarkMask = 1 << CodeEditor::BookmarkMarker;
constexpr int kChangeMask = (1 << CodeEditor::ChangeAddedMarker)
                            | (1 << CodeEditor::ChangeModifiedMarker)
                            | (1 << CodeEditor::ChangeDeletedMarker);
constexpr long kBracketColourLimit = 512000;

} // namespace

void CodeEditor::setRangeMark(int kind, int startIndex, int endIndex, const QString &message)
{
    if (startIndex >= endIndex)
        return;
    const QString text = allText();
    const qsizetype start = qBound(qsizetype(0), qsizetype(startIndex), text.size());
    const qsizetype end = qBound(start, qsizetype(endIndex), text.size());
    const long byteStart = long(QStringView(text).left(start).toUtf8().size());
    const long byteLength = long(QStringView(text).mid(start, end - start).toUtf8().size());
    if (byteLength == 0)
        return;
    int indicator = RangeMarkIndicator0;
    int value = 1;
    if (kind == 3) {
        m_rangeMarkNote = message;
        indicator = RangeMarkIndicator3;
    } else {
        if (kind == 1)
            indicator = RangeMarkIndicator1;
        else if (kind == 2)
            indicator = RangeMarkIndicator2;
        // The indicator value numbers the mark's message from 1, so a hover finds it.
        if (!message.isEmpty()) {
            m_rangeMarkMessages.append(message);
            value = int(m_rangeMarkMessages.size());
        }
    }
    send(SCI_SETINDICATORCURRENT, indicator);
    send(SCI_SETINDICATORVALUE, value);
    send(SCI_INDICATORFILLRANGE, byteStart, byteLength);
}

void CodeEditor::applyRangeMarkColours()
{
    const QColor link = palette().color(QPalette::Link);
    const QColor red(217, 83, 79);
    send(SCI_INDICSETFORE, RangeMarkIndicator0, sci::rgb(link));
    send(SCI_INDICSETALPHA, RangeMarkIndicator0, 22);
    send(SCI_INDICSETOUTLINEALPHA, RangeMarkIndicator0, 70);
    send(SCI_INDICSETFORE, RangeMarkIndicator1, sci::rgb(red));
    send(SCI_INDICSETALPHA, RangeMarkIndicator1, 26);
    send(SCI_INDICSETOUTLINEALPHA, RangeMarkIndicator1, 110);
    send(SCI_INDICSETFORE, RangeMarkIndicator2, sci::rgb(red));
    send(SCI_INDICSETFORE, RangeMarkIndicator3, sci::rgb(link));
}

void CodeEditor::setDiagnostics(const QList<Diagnostic> &list)
{
    clearDiagnostics();
    m_diagnostics = list;
    for (const Diagnostic &d : list) {
        const long line = qMax(d.line, 1) - 1;
        const long lineStart = send(SCI_POSITIONFROMLINE, line);
        if (lineStart < 0)
            continue;
        const long lineEnd = send(SCI_GETLINEENDPOSITION, line);
        long start = lineStart;
        if (d.column > 1) {
            // Scintilla answers 0 when the move leaves the document.
            const long moved = send(SCI_POSITIONRELATIVE, lineStart, d.column - 1);
            if (moved > lineStart && moved <= lineEnd)
                start = moved;
        }
        long end = send(SCI_WORDENDPOSITION, start, 1);
        if (end <= start)
            end = lineEnd;
        send(SCI_SETINDICATORCURRENT,
             d.warning == 0 ? DiagnosticErrorIndicator : DiagnosticWarningIndicator);
        send(SCI_INDICATORFILLRANGE, start, qMax(1L, end - start));
    }
}

void CodeEditor::setChangeMarkers(const QList<int> &added,
                                  const QList<int> &modified,
                                  const QList<int> &deleted)
{
    defineChangeMarker(ChangeAddedMarker, 0, SC_MARK_LEFTRECT);
    defineChangeMarker(ChangeModifiedMarker, 2, SC_MARK_LEFTRECT);
    defineChangeMarker(ChangeDeletedMarker, 1, SC_MARK_SHORTARROW);
    send(SCI_SETMARGINTYPEN, ChangeMargin, SC_MARGIN_SYMBOL);
    send(SCI_SETMARGINMASKN, ChangeMargin, kChangeMask);
    send(SCI_SETMARGINWIDTHN, ChangeMargin, 7);
    send(SCI_SETMARGINSENSITIVEN, ChangeMargin, 1);
    send(SCI_SETMARGINMASKN, SymbolMargin, kBookmarkMask);

    clearChangeMarkers();
    const long lastLine = qMax(0L, send(SCI_GETLINECOUNT) - 1);
    for (int line : added)
        send(SCI_MARKERADD, line, ChangeAddedMarker);
    for (int line : modified)
        send(SCI_MARKERADD, line, ChangeModifiedMarker);
    for (int line : deleted)
        send(SCI_MARKERADD, qMin(long(line), lastLine), ChangeDeletedMarker);
}

void CodeEditor::onMarginClick(long position, int margin)
{
    const long line = send(SCI_LINEFROMPOSITION, position);
    switch (margin) {
    case ChangeMargin:
        if (send(SCI_MARKERGET, line) & kChangeMask)
            emit diffMarkerClicked(int(line));
        break;
    case SymbolMargin:
        if (send(SCI_MARKERGET, line) & kBookmarkMask)
            send(SCI_MARKERDELETE, line, BookmarkMarker);
        else
            send(SCI_MARKERADD, line, BookmarkMarker);
        break;
    case FoldMargin:
        if (m_dsxMode && (send(SCI_GETFOLDLEVEL, line) & SC_FOLDLEVELHEADERFLAG)
            && !send(SCI_GETFOLDEXPANDED, line)) {
            const QByteArray label = dsxStageLabel(int(line));
            if (!label.isEmpty())
                sci::sendText(this, SCI_TOGGLEFOLDSHOWTEXT, line, label.constData());
        }
        break;
    default:
        break;
    }
}

void CodeEditor::toggleBookmarkAtCaret()
{
    onMarginClick(sci::currentPos(this), SymbolMargin);
    if (m_minimap)
        m_minimap->markDirty();
}

void CodeEditor::nextBookmark()
{
    const long caretLine = send(SCI_LINEFROMPOSITION, sci::currentPos(this));
    long line = send(SCI_MARKERNEXT, caretLine + 1, kBookmarkMask);
    if (line < 0)
        line = send(SCI_MARKERNEXT, 0, kBookmarkMask);
    if (line < 0)
        return;
    send(SCI_GOTOPOS, send(SCI_POSITIONFROMLINE, line));
    send(SCI_ENSUREVISIBLEENFORCEPOLICY, line);
}

void CodeEditor::previousBookmark()
{
    const long caretLine = send(SCI_LINEFROMPOSITION, sci::currentPos(this));
    long line = caretLine > 0 ? send(SCI_MARKERPREVIOUS, caretLine - 1, kBookmarkMask) : -1;
    if (line < 0)
        line = send(SCI_MARKERPREVIOUS, send(SCI_GETLINECOUNT) - 1, kBookmarkMask);
    if (line < 0)
        return;
    send(SCI_GOTOPOS, send(SCI_POSITIONFROMLINE, line));
    send(SCI_ENSUREVISIBLEENFORCEPOLICY, line);
}

void CodeEditor::updateBracketColours()
{
    const long length = sci::length(this);
    for (int i = 0; i < 4; ++i) {
        send(SCI_SETINDICATORCURRENT, BracketIndicatorFirst + i);
        send(SCI_INDICATORCLEARRANGE, 0, length);
    }
    if (!m_configSnapshot.bracketPairColors || length < 1 || length > kBracketColourLimit)
        return;
    if (m_hasLexer && send(SCI_GETENDSTYLED) < length) {
        const long line = send(SCI_LINEFROMPOSITION, send(SCI_GETENDSTYLED));
        send(SCI_COLOURISE, send(SCI_POSITIONFROMLINE, line), -1);
    }
    const QByteArray bytes = sci::textRange(this, 0, length);
    int depth = 0;
    for (long pos = 0; pos < length; ++pos) {
        const char c = bytes.at(pos);
        const bool opening = c == '(' || c == '[' || c == '{';
        const bool closing = c == ')' || c == ']' || c == '}';
        if (!opening && !closing)
            continue;
        if (m_hasLexer
            && codelex::isCommentOrString(m_languageName, int(send(SCI_GETSTYLEAT, pos))))
            continue;
        int indicator = 0;
        if (opening) {
            indicator = BracketIndicatorFirst + depth % 4;
            ++depth;
        } else {
            depth = qMax(0, depth - 1);
            indicator = BracketIndicatorFirst + depth % 4;
        }
        send(SCI_SETINDICATORCURRENT, indicator);
        send(SCI_INDICATORFILLRANGE, pos, 1);
    }
}

void CodeEditor::setEolAnnotation(int line, const QString &text)
{
    if (line < 0 || line >= send(SCI_GETLINECOUNT))
        return;
    m_eolAnnotations.insert(line, text);
    layoutEolAnnotations();
}

void CodeEditor::resizeEvent(QResizeEvent *event)
{
    QsciScintillaBase::resizeEvent(event);
    if (m_minimap) {
        m_minimap->relayout();
        m_stickyScroll->refreshSticky();
    }
    if (!m_eolAnnotations.isEmpty())
        QMetaObject::invokeMethod(
            this, [this] { layoutEolAnnotations(); }, Qt::QueuedConnection);
}
