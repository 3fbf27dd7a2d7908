// Generated units of the editing document and the editing of their source: drawn fences,
// display formulas and month calendars stand in the document for the Markdown they came from,
// which the block bar of the note tab opens, previews and writes back.
#include "editors/markdown/formatted/wysiwygeditor.h"

#include "diagrams/paint/colorutil.h"
#include "editors/markdown/calendar/calendarblock.h"
#include "editors/markdown/calendar/calendartable.h"
#include "editors/markdown/dialect/mdext.h"
#include "editors/markdown/model/documentfill.h"
#include "editors/markdown/model/documentimages.h"
#include "editors/markdown/richtext/mdproperty.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextList>
#include <QTextTable>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// Beyond this many units a pass leaves the rest as typed: a note of hundreds of diagrams
// would hold the window.
constexpr int kMaxUnitsPerPass = 200;

QString generatedSourceOf(const QTextBlock &block)
{
    return block.blockFormat().stringProperty(wysiwyg::RawBlockSource);
}

bool sameUnitAs(const QTextBlock &a, const QTextBlock &b)
{
    return a.isValid() && b.isValid() && generatedSourceOf(a) == generatedSourceOf(b)
           && a.blockFormat().intProperty(wysiwyg::RawBlockId)
                  == b.blockFormat().intProperty(wysiwyg::RawBlockId);
}

QTextBlock unitEnd(const QTextBlock &first)
{
    QTextBlock last = first;
    for (QTextBlock b = first.next(); b.isValid() && sameUnitAs(first, b); b = b.next())
        last = b;
    return last;
}

bool topLevelBlock(const QTextBlock &block)
{
    const QTextBlockFormat f = block.blockFormat();
    return !block.textList() && f.indent() <= 0 && f.intProperty(wysiwyg::ListDepth) <= 0
           && f.intProperty(wysiwyg::QuoteInItem) <= 0 && !QTextCursor(block).currentTable();
}

WysiwygEditor::GeneratedCarry carryOf(const QTextBlock &block)
{
    const QTextBlockFormat f = block.blockFormat();
    WysiwygEditor::GeneratedCarry carry;
    carry.quoteLevel = f.intProperty(QTextFormat::BlockQuoteLevel);
    carry.firstFlag = f.boolProperty(wysiwyg::NoBlankBefore);
    carry.sourceLine = f.property(wysiwyg::SourceLine);
    return carry;
}

// A formula's text without its delimiters.
QString formulaBody(const QString &source)
{
    QString s = source.trimmed();
    const auto wrapped = [&s](const QString &open, const QString &close) {
        return s.size() > 3 && s.startsWith(open) && s.endsWith(close);
    };
    if (wrapped(QStringLiteral("$$"), QStringLiteral("$$"))
        || wrapped(QStringLiteral("\\("), QStringLiteral("\\)"))
        || wrapped(QStringLiteral("\\["), QStringLiteral("\\]")))
        return s.mid(2, s.size() - 4).trimmed();
    if (s.size() > 1 && s.startsWith(u'$') && s.endsWith(u'$'))
        return s.mid(1, s.size() - 2).trimmed();
    return s;
}

bool isFenceOpening(const QString &line)
{
    return line.startsWith(QLatin1String("```")) || line.startsWith(QLatin1String("~~~"));
}

// The first image character of a block, or -1.
int imagePosition(const QTextBlock &block, bool last)
{
    int found = -1;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.charFormat().isImageFormat())
            continue;
        found = fragment.position();
        if (!last)
            return found;
    }
    return found;
}

} // namespace

// ---- generated units

QTextBlock WysiwygEditor::markGenerated(
    QTextDocument *doc, int from, int to, const QString &source, const GeneratedCarry &carry)
{
    const int unit = ++m_generatedUnitCounter;
    QTextBlock block = doc->findBlock(from);
    bool first = true;
    QTextCursor cursor(doc);
    while (block.isValid() && block.position() <= to) {
        QTextBlockFormat f = block.blockFormat();
        f.setProperty(wysiwyg::RawBlockSource, source);
        f.setProperty(wysiwyg::RawBlockId, unit);
        if (carry.quoteLevel > 0) {
            f.setProperty(wysiwyg::RawQuoteDepth, carry.quoteLevel);
            f.setProperty(QTextFormat::BlockQuoteLevel,
                          f.intProperty(QTextFormat::BlockQuoteLevel) + carry.quoteLevel);
        }
        if (first && carry.firstFlag)
            f.setProperty(wysiwyg::NoBlankBefore, true);
        if (first && carry.sourceLine.isValid())
            f.setProperty(wysiwyg::SourceLine, carry.sourceLine);
        else
            f.clearProperty(wysiwyg::SourceLine);
        first = false;
        cursor.setPosition(block.position());
        cursor.setBlockFormat(f);
        block = block.next();
    }
    return block;
}

void WysiwygEditor::expandGeneratedForEditing(QTextDocument *doc)
{
    if (!doc)
        return;
    const auto redraw = fenceRedrawer(0);
    const calendartable::Colors calendarColors = calendartable::colorsFrom(m_colors);
    const QDate today = QDate::currentDate();
    QTextCursor edit(doc);
    edit.beginEditBlock();
    int made = 0;
    QTextBlock block = doc->begin();
    while (block.isValid() && made < kMaxUnitsPerPass) {
        const QTextBlockFormat bf = block.blockFormat();
        if (!generatedSourceOf(block).isEmpty()) {
            block = block.next();
            continue;
        }
        if (bf.hasProperty(QTextFormat::BlockCodeFence)) {
            QTextBlock last = block;
            const QStringList lines = wysiwyg::fenceLines(block, &last);
            const QTextBlock after = last.next();
            const QString kind
                = fenceKind(bf.stringProperty(QTextFormat::BlockCodeLanguage).trimmed());
            const GeneratedCarry carry = carryOf(block);
            const QString body = lines.join(u'\n');
            if (kind.isEmpty() || !topLevelBlock(block)) {
                block = after;
                continue;
            }
            const QString source = fenceSource(block, lines);
            const int start = block.position();
            if (kind == QLatin1String("calendar")) {
                const calendarblock::Calendar calendar = calendarblock::parse(body);
                if (carry.quoteLevel != 0 || calendar.error != calendarblock::NoError
                    || calendar.mode != calendarblock::Month) {
                    block = after;
                    continue;
                }
                QTextCursor c(doc);
                c.setPosition(start);
                c.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
                c.removeSelectedText();
                c.setBlockFormat(QTextBlockFormat());
                c.setBlockCharFormat(QTextCharFormat());
                c.setCharFormat(QTextCharFormat());
                QTextTable *table = calendartable::insert(c, body, m_locale, today, calendarColors);
                if (!table) {
                    block = doc->findBlock(start).next();
                    continue;
                }
                block = markGenerated(doc, start, table->lastPosition(), source, carry);
                ++made;
                continue;
            }
            const QImage image = redraw(kind, body);
            if (image.isNull()) {
                block = after;
                continue;
            }
            const int id = m_drawnImageCounter++;
            wysiwyg::insertBlockImage(doc, block, last, image, body, id, false, kind);
            block = markGenerated(doc, start, start, source, carry);
            rememberDrawnImages(doc->findBlock(start), source);
            ++made;
            continue;
        }
        if (topLevelBlock(block)) {
            const DrawnSource drawn = drawnSourceOf(block.text());
            if (drawn.display && !drawn.body.isEmpty()) {
                QString line = block.text();
                line.replace(wysiwyg::kLineBreak, u'\n');
                const QImage image = drawnImage(drawn);
                if (!image.isNull()) {
                    const GeneratedCarry carry = carryOf(block);
                    const int start = block.position();
                    const int id = m_drawnImageCounter++;
                    wysiwyg::insertBlockImage(doc,
                                              block,
                                              block,
                                              image,
                                              QStringLiteral("$$") + drawn.body
                                                  + QStringLiteral("$$"),
                                              id,
                                              true,
                                              QString());
                    block = markGenerated(doc, start, start, line, carry);
                    rememberDrawnImages(doc->findBlock(start), line);
                    ++made;
                    continue;
                }
            }
        }
        block = block.next();
    }
    m_drawnImageCounter += wysiwyg::renderInlineMath(doc, mathRenderer(0), {}, m_drawnImageCounter);
    edit.endEditBlock();
}

QString WysiwygEditor::blockSourceMarkdown(const QTextBlock &block) const
{
    if (!block.isValid())
        return {};
    const QString generated = generatedSourceOf(block);
    if (!generated.isEmpty())
        return generated;
    if (block.text() != QString(QChar::ObjectReplacementCharacter))
        return {};
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat f = it.fragment().charFormat();
        if (!f.isImageFormat())
            continue;
        const QString math = f.stringProperty(wysiwyg::MathSource);
        if (!math.isEmpty())
            return math;
        const QString code = f.stringProperty(wysiwyg::FenceSource);
        if (!code.isEmpty()) {
            QString kind = f.stringProperty(wysiwyg::FenceKind);
            if (kind.isEmpty())
                kind = QStringLiteral("mermaid");
            return QStringLiteral("```") + kind + u'\n' + code + QStringLiteral("\n```");
        }
    }
    return {};
}

QTextBlock WysiwygEditor::generatedItemStart(const QTextBlock &block)
{
    if (!block.isValid() || generatedSourceOf(block).isEmpty())
        return block;
    QTextBlock first = block;
    for (QTextBlock b = block.previous(); b.isValid() && sameUnitAs(block, b); b = b.previous())
        first = b;
    return first;
}

bool WysiwygEditor::removeGeneratedUnit(const QTextBlock &block)
{
    if (isReadOnly() || !block.isValid() || generatedSourceOf(block).isEmpty())
        return false;
    const QTextBlock first = generatedItemStart(block);
    const QTextBlock last = unitEnd(first);
    const QString source = generatedSourceOf(first);
    const int unit = first.blockFormat().intProperty(wysiwyg::RawBlockId);
    const int start = first.position();
    const int end = last.position() + last.length() - 1;
    if (!source.trimmed().isEmpty() && blockRemovalConfirmation) {
        const QPointer<QTextDocument> watched(document());
        if (!blockRemovalConfirmation(source))
            return false;
        if (!watched)
            return false;
    }
    const auto holds = [&](int position) {
        const QTextBlock b = document()->findBlock(position);
        return b.isValid() && generatedSourceOf(b) == source
               && b.blockFormat().intProperty(wysiwyg::RawBlockId) == unit;
    };
    if (document()->findBlock(start).position() != start || !holds(start) || !holds(end))
        return false;
    QTextCursor cursor(document());
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    deleteSelectionClearingGenerated();
    return true;
}

void WysiwygEditor::deleteSelectionClearingGenerated()
{
    QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        return;
    cursor.beginEditBlock();
    removeSelectionClearingGenerated(cursor);
    cursor.endEditBlock();
    setTextCursor(cursor);
}

void WysiwygEditor::removeSelectionClearingGenerated(QTextCursor &cursor)
{
    cursor.removeSelectedText();
    if (!generatedSourceOf(cursor.block()).isEmpty()) {
        QTextBlockFormat format = cursor.blockFormat();
        format.clearProperty(wysiwyg::RawBlockSource);
        format.clearProperty(wysiwyg::RawBlockId);
        format.clearProperty(wysiwyg::RawQuoteDepth);
        format.setAlignment(Qt::AlignLeft);
        cursor.setBlockFormat(format);
    }
}

// ---- splitting and joining block sources

WysiwygEditor::BlockSourceParts WysiwygEditor::splitBlockSource(const QString &text)
{
    BlockSourceParts parts;
    parts.body = text;
    const qsizetype u = text.indexOf(u'\n');
    const QString first = (u < 0 ? text : text.left(u)).trimmed();
    if (u > 0 && isFenceOpening(first)) {
        parts.kind = fenceKind(first.mid(3));
        if (parts.kind.isEmpty())
            parts.kind = QStringLiteral("code");
        const qsizetype v = text.lastIndexOf(u'\n');
        const QString lastLine = text.mid(v + 1).trimmed();
        const bool closed
            = v > u
              && (lastLine.startsWith(QLatin1String("```")) || lastLine == QLatin1String("~~~"));
        parts.head = text.left(u + 1);
        if (closed) {
            parts.body = text.mid(u + 1, v - u - 1);
            parts.tail = text.mid(v);
        } else {
            parts.body = text.mid(u + 1);
        }
        return parts;
    }
    QString f = text;
    f.replace(wysiwyg::kLineBreak, u'\n');
    f = f.trimmed();
    QString open;
    QString close;
    if (f.size() > 4 && f.startsWith(QLatin1String("$$")) && f.endsWith(QLatin1String("$$"))) {
        open = close = QStringLiteral("$$");
    } else if (f.size() >= 4 && f.startsWith(QLatin1String("\\["))
               && f.endsWith(QLatin1String("\\]"))) {
        open = QStringLiteral("\\[");
        close = QStringLiteral("\\]");
    }
    if (!open.isEmpty()) {
        const qsizetype i = text.indexOf(open);
        const qsizetype j = text.lastIndexOf(close);
        if (i >= 0 && j >= i + open.size()) {
            qsizetype start = i + open.size();
            while (start < j && (text.at(start) == u' ' || text.at(start) == u'\t'))
                ++start;
            if (start < j && (text.at(start) == u'\n' || text.at(start) == wysiwyg::kLineBreak))
                ++start;
            qsizetype end = j;
            qsizetype k = j - 1;
            while (k >= start && (text.at(k) == u' ' || text.at(k) == u'\t'))
                --k;
            if (k >= start && (text.at(k) == u'\n' || text.at(k) == wysiwyg::kLineBreak))
                end = k;
            parts.kind = QStringLiteral("math");
            parts.head = text.left(start);
            parts.body = text.mid(start, end - start);
            parts.tail = text.mid(end);
            return parts;
        }
    }
    if (f.size() > 2) {
        QString inlineOpen;
        if (f.startsWith(QLatin1String("\\(")))
            inlineOpen = QStringLiteral("\\(");
        else if (f.startsWith(u'$'))
            inlineOpen = QStringLiteral("$");
        const QString inlineClose
            = inlineOpen == QLatin1String("\\(") ? QStringLiteral("\\)") : QStringLiteral("$");
        if (!inlineOpen.isEmpty() && f.endsWith(inlineClose)
            && f.size() > inlineOpen.size() + inlineClose.size() - 1) {
            const qsizetype i = text.indexOf(inlineOpen);
            const qsizetype j = text.lastIndexOf(inlineClose);
            if (i >= 0 && j >= i + inlineOpen.size()) {
                parts.kind = QStringLiteral("math-inline");
                parts.head = text.left(i + inlineOpen.size());
                parts.body = text.mid(i + inlineOpen.size(), j - i - inlineOpen.size());
                parts.tail = text.mid(j);
            }
        }
    }
    return parts;
}

QString WysiwygEditor::blockSource(const QString &kind, const QString &body)
{
    const QString trimmed = body.trimmed();
    const QString fence = QStringLiteral("```");
    if (kind == QLatin1String("math"))
        return QStringLiteral("$$\n") + trimmed + QStringLiteral("\n$$");
    if (fenceKind(kind).isEmpty())
        return fence + u'\n' + trimmed + u'\n' + fence;
    return fence + kind + u'\n' + trimmed + u'\n' + fence;
}

// ---- previews and applying

void WysiwygEditor::undoPreviewSteps()
{
    if (m_blockEditUndoSteps <= 0)
        return;
    QTextDocument *doc = document();
    while (m_blockEditUndoSteps > 0 && doc->isUndoAvailable()) {
        doc->undo();
        --m_blockEditUndoSteps;
    }
    m_blockEditUndoSteps = 0;
    // The undone previews cannot come back.
    doc->clearUndoRedoStacks(QTextDocument::RedoStack);
}

double WysiwygEditor::widestImage() const
{
    const double margin = document()->documentMargin();
    return std::max(24.0, QTextEdit::viewport()->width() - 2 * margin);
}

bool WysiwygEditor::previewBlockSource(const QString &source)
{
    if (m_blockBeingEdited < 0)
        return false;
    QTextDocument *doc = document();
    if (m_drawnBlockEdit) {
        const QString formula = formulaBody(source);
        if (formula.isEmpty())
            return false;
        const QImage image = mathRenderer(0)(formula, false);
        QTextCursor at(doc);
        at.setPosition(m_blockBeingEdited);
        at.setPosition(m_blockBeingEdited + 1, QTextCursor::KeepAnchor);
        const QTextCharFormat f = at.charFormat();
        if (image.isNull() || !f.isImageFormat())
            return false;
        doc->addResource(QTextDocument::ImageResource, QUrl(f.toImageFormat().name()), image);
        doc->markContentsDirty(m_blockBeingEdited, 1);
        QTextEdit::viewport()->update();
        return true;
    }
    const QTextBlock block = doc->findBlock(m_blockBeingEdited);
    if (!block.isValid())
        return false;
    QString kind;
    const QString fenced = fencedParagraph(source, &kind);
    if (kind == QLatin1String("calendar"))
        return previewCalendar(block, fenced);
    const DrawnSource drawn = drawnSourceOf(source);
    if (drawn.body.trimmed().isEmpty())
        return false;
    const QImage image = drawnImage(drawn);
    const int at = imagePosition(block, false);
    if (image.isNull() || at < 0)
        return false;
    QTextCursor c(doc);
    c.setPosition(at);
    c.setPosition(at + 1, QTextCursor::KeepAnchor);
    QTextImageFormat f = c.charFormat().toImageFormat();
    doc->addResource(QTextDocument::ImageResource, QUrl(f.name()), image);
    m_generatedFingerprints.insert(f.name(), sha1Hex(drawn.body));
    const double ratio = image.devicePixelRatio() > 0 ? image.devicePixelRatio() : 1.0;
    const double natural = image.width() / ratio;
    const double width = std::min(natural, widestImage());
    if (std::abs(f.width() - width) >= 0.5) {
        c.beginEditBlock();
        f.setWidth(width);
        f.clearProperty(QTextFormat::ImageHeight);
        if (width < natural)
            f.setProperty(wysiwyg::DisplayOnlyWidth, true);
        else
            f.clearProperty(wysiwyg::DisplayOnlyWidth);
        c.setCharFormat(f);
        c.endEditBlock();
        ++m_blockEditUndoSteps;
    }
    doc->markContentsDirty(at, 1);
    QTextEdit::viewport()->update();
    return true;
}

bool WysiwygEditor::previewCalendar(const QTextBlock &block, const QString &body)
{
    const calendarblock::Calendar calendar = calendarblock::parse(body);
    if (calendar.error != calendarblock::NoError || calendar.mode != calendarblock::Month)
        return false;
    const QString source = generatedSourceOf(block);
    if (source.isEmpty())
        return false;
    const QTextBlock first = generatedItemStart(block);
    const QTextBlock last = unitEnd(first);
    const QTextBlock second = first.next();
    if (!second.isValid() || !sameUnitAs(first, second)
        || !calendartable::isCalendarTable(QTextCursor(second).currentTable()))
        return false;
    const GeneratedCarry keep{0, false, first.blockFormat().property(wysiwyg::SourceLine)};
    const int unit = first.blockFormat().intProperty(wysiwyg::RawBlockId);
    QTextDocument *doc = document();
    const int start = first.position();
    QTextCursor c(doc);
    c.beginEditBlock();
    c.setPosition(start);
    c.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    c.setBlockFormat(QTextBlockFormat());
    c.setBlockCharFormat(QTextCharFormat());
    QTextTable *table = calendartable::insert(
        c, body, m_locale, QDate::currentDate(), calendartable::colorsFrom(m_colors));
    if (table) {
        // The unit keeps its source and number: only the drawing changed.
        QTextCursor mark(doc);
        for (QTextBlock b = doc->findBlock(start);
             b.isValid() && b.position() <= table->lastPosition();
             b = b.next()) {
            QTextBlockFormat f = b.blockFormat();
            f.setProperty(wysiwyg::RawBlockSource, source);
            f.setProperty(wysiwyg::RawBlockId, unit);
            if (b.position() == start && keep.sourceLine.isValid())
                f.setProperty(wysiwyg::SourceLine, keep.sourceLine);
            mark.setPosition(b.position());
            mark.setBlockFormat(f);
        }
    }
    c.endEditBlock();
    ++m_blockEditUndoSteps;
    QTextEdit::viewport()->update();
    return table != nullptr;
}

void WysiwygEditor::applyBlockSource(const QString &source)
{
    if (m_blockBeingEdited < 0)
        return;
    if (m_drawnBlockEdit) {
        applyInlineFormulaSource(source);
        return;
    }
    undoPreviewSteps();
    QTextDocument *doc = document();
    const QTextBlock block = doc->findBlock(m_blockBeingEdited);
    if (!block.isValid() || source == blockSourceMarkdown(block))
        return;
    const bool wasReadOnly = QTextEdit::isReadOnly();
    setReadOnly(false);
    const auto restore = qScopeGuard([this, wasReadOnly] { setReadOnly(wasReadOnly); });
    if (source.trimmed().isEmpty()) {
        removeGeneratedUnit(block);
        return;
    }
    const DrawnSource drawn = drawnSourceOf(source);
    const QImage image = drawn.body.trimmed().isEmpty() ? QImage() : drawnImage(drawn);
    const int at = imagePosition(block, true);
    if (!image.isNull() && at >= 0) {
        QTextCursor c(doc);
        c.beginEditBlock();
        c.setPosition(at);
        c.setPosition(at + 1, QTextCursor::KeepAnchor);
        QTextImageFormat f = c.charFormat().toImageFormat();
        doc->addResource(QTextDocument::ImageResource, QUrl(f.name()), image);
        m_generatedFingerprints.insert(f.name(), sha1Hex(drawn.body));
        f.clearProperty(QTextFormat::ImageHeight);
        const double ratio = image.devicePixelRatio() > 0 ? image.devicePixelRatio() : 1.0;
        const double natural = image.width() / ratio;
        const double width = std::min(natural, widestImage());
        f.setWidth(width);
        if (width < natural)
            f.setProperty(wysiwyg::DisplayOnlyWidth, true);
        else
            f.clearProperty(wysiwyg::DisplayOnlyWidth);
        if (drawn.display) {
            f.clearProperty(wysiwyg::FenceSource);
            f.setProperty(wysiwyg::MathSource,
                          QStringLiteral("$$") + drawn.body + QStringLiteral("$$"));
        } else {
            f.clearProperty(wysiwyg::MathSource);
            f.setProperty(wysiwyg::FenceSource, drawn.body);
            f.setProperty(wysiwyg::FenceKind, drawn.kind);
        }
        c.setCharFormat(f);
        if (!generatedSourceOf(block).isEmpty()) {
            const QTextBlock first = generatedItemStart(block);
            const QTextBlock last = unitEnd(first);
            QTextCursor mark(doc);
            for (QTextBlock b = first; b.isValid(); b = b.next()) {
                QTextBlockFormat bf = b.blockFormat();
                bf.setProperty(wysiwyg::RawBlockSource, source);
                mark.setPosition(b.position());
                mark.setBlockFormat(bf);
                if (b == last)
                    break;
            }
        }
        c.endEditBlock();
        return;
    }
    // The new source draws nothing, or the unit is no drawing: the unit is made again from it.
    const QTextBlock first = generatedItemStart(block);
    const QTextBlock last = generatedSourceOf(first).isEmpty() ? first : unitEnd(first);
    const int added = first.blockFormat().intProperty(wysiwyg::RawQuoteDepth);
    QTextDocument scratch;
    QTextCharFormat base;
    base.setForeground(QBrush(m_colors.text));
    wysiwyg::fillDocument(source, &scratch, base, m_templateSyntaxShown ? 1 : 0);
    applyCalloutTitles(&scratch);
    const QTextBlock scratchFirst = scratch.begin();
    QTextBlockFormat firstFormat = scratchFirst.blockFormat();
    firstFormat.clearProperty(QTextFormat::ObjectIndex);
    const QTextCharFormat firstChar = scratchFirst.charFormat();
    const int start = first.position();
    QTextCursor c(doc);
    c.beginEditBlock();
    c.setPosition(start);
    c.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    c.setBlockFormat(QTextBlockFormat());
    c.setBlockCharFormat(QTextCharFormat());
    c.insertFragment(QTextDocumentFragment(&scratch));
    const int end = c.position();
    QTextCursor head(doc);
    head.setPosition(start);
    head.setBlockFormat(firstFormat);
    head.setBlockCharFormat(firstChar);
    if (added > 0) {
        QTextCursor quote(doc);
        for (QTextBlock b = doc->findBlock(start); b.isValid() && b.position() <= end;
             b = b.next()) {
            QTextBlockFormat bf = b.blockFormat();
            bf.setProperty(QTextFormat::BlockQuoteLevel,
                           bf.intProperty(QTextFormat::BlockQuoteLevel) + added);
            quote.setPosition(b.position());
            quote.setBlockFormat(bf);
        }
    }
    expandGeneratedForEditing(doc);
    restyleRange(start, std::max(end, start + 1));
    c.endEditBlock();
}

void WysiwygEditor::applyInlineFormulaSource(const QString &source)
{
    QTextDocument *doc = document();
    QTextCursor c(doc);
    c.setPosition(m_blockBeingEdited);
    c.setPosition(m_blockBeingEdited + 1, QTextCursor::KeepAnchor);
    const QTextCharFormat old = c.charFormat();
    if (!old.isImageFormat() || source == old.stringProperty(wysiwyg::MathSource))
        return;
    const bool wasReadOnly = QTextEdit::isReadOnly();
    setReadOnly(false);
    const QString formula = formulaBody(source);
    const QImage image = formula.isEmpty() ? QImage() : mathRenderer(0)(formula, false);
    c.beginEditBlock();
    if (image.isNull()) {
        if (source.trimmed().isEmpty()) {
            c.removeSelectedText();
        } else {
            QTextCharFormat text = plainCharFormat(old);
            text.setProperty(wysiwyg::RawSource, source);
            text.setProperty(wysiwyg::SpanKind, int(wysiwyg::RunKind::Math));
            c.insertText(source, text);
        }
    } else {
        QTextImageFormat f = old.toImageFormat();
        doc->addResource(QTextDocument::ImageResource, QUrl(f.name()), image);
        f.clearProperty(QTextFormat::ImageHeight);
        const double ratio = image.devicePixelRatio() > 0 ? image.devicePixelRatio() : 1.0;
        f.setWidth(image.width() / ratio);
        f.setProperty(wysiwyg::MathSource, source);
        f.setProperty(wysiwyg::RawSource, source);
        f.setProperty(wysiwyg::SpanKind, int(wysiwyg::RunKind::Math));
        f.setProperty(wysiwyg::DisplayText, QString(QChar::ObjectReplacementCharacter));
        c.setCharFormat(f);
    }
    c.endEditBlock();
    setReadOnly(wasReadOnly);
}

void WysiwygEditor::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && !isReadOnly() && m_blockBeingEdited < 0) {
        const int p = cursorForPosition(event->position().toPoint()).position();
        for (const int q : {p, p - 1}) {
            if (q >= 0 && !drawnBlockSourceAt(q).isEmpty()) {
                emit editBlockRequested(q);
                event->accept();
                return;
            }
        }
    }
    QTextEdit::mouseDoubleClickEvent(event);
}

// ---- chips over drawn blocks

namespace {

QFont drawnChipFont(const QTextDocument *doc)
{
    QFont font = doc ? doc->defaultFont() : QFont();
    const double size = font.pointSizeF() > 0 ? font.pointSizeF() : 10.0;
    font.setPointSizeF(std::max(0.8 * size, 6.0));
    return font;
}

QString copyLabel(bool copied)
{
    return copied ? QCoreApplication::translate("WysiwygEditor", "copiado")
                  : QCoreApplication::translate("MarkdownPreview", "copiar");
}

} // namespace

WysiwygEditor::DrawnBlockChips WysiwygEditor::drawnBlockChips(const QTextBlock &block,
                                                              QTextDocument *doc,
                                                              const QPointF &offset,
                                                              double width) const
{
    DrawnBlockChips chips;
    if (blockSourceMarkdown(block).isEmpty())
        return chips;
    QTextDocument *d = doc ? doc : document();
    const QFontMetricsF metrics(drawnChipFont(d));
    const bool editable = !isReadOnly();
    const double editWidth = editable ? metrics.horizontalAdvance(tr("editar")) + 12 : 0;
    const double deleteWidth = editable ? metrics.horizontalAdvance(tr("apagar")) + 12 : 0;
    const double copyWidth
        = metrics.horizontalAdvance(copyLabel(block.position() == m_copiedDrawn)) + 12;
    const QRectF r = d->documentLayout()->blockBoundingRect(block).translated(offset);
    const double h = std::min(r.height(), metrics.height() + 6);
    const double y = std::max(offset.y(), r.top() - h - 2);
    const double x = width - d->documentMargin();
    if (editable) {
        chips.edit = QRectF(x - editWidth, y, editWidth, h);
        chips.copy = QRectF(chips.edit.left() - copyWidth, y, copyWidth, h);
        chips.remove = QRectF(chips.copy.left() - deleteWidth, y, deleteWidth, h);
    } else {
        chips.copy = QRectF(x - copyWidth, y, copyWidth, h);
    }
    chips.valid = true;
    return chips;
}

QTextBlock
WysiwygEditor::drawnBlockAt(const QPoint &point, bool *onCopy, bool *onDelete, bool *onEdit) const
{
    for (bool *flag : {onCopy, onDelete, onEdit}) {
        if (flag)
            *flag = false;
    }
    const QPointF offset(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    const double width = QTextEdit::viewport()->width();
    const QTextBlock under = cursorForPosition(point).block();
    const QTextBlock start = generatedItemStart(under);
    QTextBlock next = under.next();
    if (!blockSourceMarkdown(start).isEmpty()) {
        while (next.isValid() && generatedItemStart(next) == start)
            next = next.next();
    }
    QTextBlock hit = start;
    DrawnBlockChips chips;
    if (next.isValid() && generatedItemStart(next) == next
        && !blockSourceMarkdown(next).isEmpty()) {
        const DrawnBlockChips below = drawnBlockChips(next, nullptr, offset, width);
        QRectF area = below.copy.united(below.remove).united(below.edit);
        area.adjust(-4, 0, 4, 0);
        if (below.valid && area.contains(point)) {
            hit = next;
            chips = below;
        }
    }
    if (blockSourceMarkdown(hit).isEmpty())
        return {};
    if (!onCopy && !onDelete && !onEdit)
        return hit;
    if (!chips.valid)
        chips = drawnBlockChips(hit, nullptr, offset, width);
    if (!chips.valid)
        return hit;
    const auto inside = [&point](const QRectF &r) {
        return !r.isEmpty() && r.contains(point);
    };
    if (onCopy)
        *onCopy = inside(chips.copy);
    if (onDelete)
        *onDelete = inside(chips.remove);
    if (onEdit)
        *onEdit = inside(chips.edit);
    return hit;
}

void WysiwygEditor::paintDrawnBlockChips(QPainter *painter,
                                         QTextDocument *doc,
                                         const QPointF &offset,
                                         double width) const
{
    if (m_hoveredDrawn < 0)
        return;
    const QTextBlock block = doc->findBlock(m_hoveredDrawn);
    if (!block.isValid() || block.position() != m_hoveredDrawn)
        return;
    const DrawnBlockChips chips = drawnBlockChips(block, doc, offset, width);
    if (!chips.valid)
        return;
    painter->save();
    painter->setFont(drawnChipFont(doc));
    QRectF panel = chips.copy;
    if (!chips.remove.isEmpty())
        panel = panel.united(chips.remove);
    if (!chips.edit.isEmpty())
        panel = panel.united(chips.edit);
    panel.adjust(-4, 0, 4, 0);
    painter->setRenderHint(QPainter::Antialiasing, true);
    // The page colour: the one that stands out against the text.
    QColor fill = colorutil::textColorFor(m_colors.text);
    fill.setAlphaF(0.92f);
    QColor line = m_colors.markupDim;
    line.setAlphaF(0.45f);
    painter->setPen(line);
    painter->setBrush(fill);
    painter->drawRoundedRect(panel, 4, 4);
    painter->setPen(m_colors.link);
    const int align = Qt::AlignRight | Qt::AlignVCenter;
    painter->drawText(chips.copy, align, copyLabel(block.position() == m_copiedDrawn));
    if (!chips.remove.isEmpty())
        painter->drawText(chips.remove, align, tr("apagar"));
    if (!chips.edit.isEmpty())
        painter->drawText(chips.edit, align, tr("editar"));
    painter->restore();
}

void WysiwygEditor::copyBlockSource(const QTextBlock &block)
{
    const QString source = blockSourceMarkdown(block);
    if (source.isEmpty())
        return;
    QApplication::clipboard()->setText(source);
    m_copiedDrawn = block.position();
    if (!m_copyFeedback) {
        m_copyFeedback = new QTimer(this);
        m_copyFeedback->setSingleShot(true);
        m_copyFeedback->setInterval(1500);
        connect(m_copyFeedback, &QTimer::timeout, this, [this] {
            m_copiedDrawn = -1;
            QTextEdit::viewport()->update();
        });
    }
    m_copyFeedback->start();
    QTextEdit::viewport()->update();
}

bool WysiwygEditor::hoverDrawnBlock(const QPoint &point)
{
    bool onCopy = false;
    bool onDelete = false;
    bool onEdit = false;
    const QTextBlock hit = drawnBlockAt(point, &onCopy, &onDelete, &onEdit);
    const int hovered = hit.isValid() ? hit.position() : -1;
    if (hovered != m_hoveredDrawn) {
        m_hoveredDrawn = hovered;
        QTextEdit::viewport()->update();
    }
    return onCopy || onDelete || onEdit;
}

bool WysiwygEditor::pressDrawnBlockChip(const QPoint &point)
{
    bool onCopy = false;
    bool onDelete = false;
    bool onEdit = false;
    const QTextBlock hit = drawnBlockAt(point, &onCopy, &onDelete, &onEdit);
    if (!hit.isValid() || !(onCopy || onDelete || onEdit))
        return false;
    if (onEdit)
        emit editBlockRequested(hit.position());
    else if (onDelete)
        removeGeneratedUnit(hit);
    else
        copyBlockSource(hit);
    return true;
}

bool WysiwygEditor::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::Leave && m_hoveredDrawn >= 0) {
        m_hoveredDrawn = -1;
        QTextEdit::viewport()->update();
    }
    return QTextEdit::viewportEvent(event);
}
