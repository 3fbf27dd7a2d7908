#include "editors/markdown/model/documentwriter.h"

#include "editors/markdown/calendar/calendartable.h"

#include "editors/markdown/richtext/fragmentwriter.h"
#include "editors/markdown/richtext/mdproperty.h"
#include "editors/markdown/richtext/writestate.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

namespace wysiwyg {

namespace {

struct Child
{
    QTextBlock block;
    QTextFrame *frame = nullptr;
};

bool isDroppableEmpty(const QTextBlock &block)
{
    const QTextBlockFormat f = block.blockFormat();
    return block.text().isEmpty() && !block.textList()
           && f.intProperty(QTextFormat::HeadingLevel) <= 0
           && !f.hasProperty(QTextFormat::BlockCodeFence)
           && !f.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth)
           && !f.hasProperty(SeparatorDepth) && !f.hasProperty(RawBlockSource);
}

void writeTableChild(QTextTable *table, WriteState &state)
{
    const QTextTableCell first = table->cellAt(0, 0);
    const QTextBlockFormat cellFormat
        = first.isValid() ? first.firstCursorPosition().block().blockFormat() : QTextBlockFormat();
    const QString raw = cellFormat.stringProperty(RawBlockSource);
    if (raw.isEmpty() && calendartable::isCalendarTable(table)) {
        // A drawn calendar that nothing marked for writing back goes back as its block.
        state.flushItemMarker();
        writeRawBlock(state,
                      QTextBlockFormat(),
                      QStringLiteral("```calendar\n")
                          + table->format().stringProperty(calendartable::CalendarSource)
                          + QStringLiteral("\n```"));
        state.afterTable = true;
        return;
    }
    if (raw.isEmpty()) {
        state.flushItemMarker();
        state.beginBlock(false, false, 0);
        state.out += tableMarkdown(table);
        state.prevListItem = false;
        state.lastQuoteDepth = 0;
        state.afterTable = true;
        return;
    }
    const int id = cellFormat.intProperty(RawBlockId);
    if (raw != state.lastRawSource || id != state.lastRawId) {
        state.flushItemMarker();
        writeRawBlock(state, cellFormat, raw);
        state.lastRawSource = raw;
        state.lastRawId = id;
    }
    state.afterTable = true;
}

QString repeatedFence(const QString &fence)
{
    if (fence.isEmpty())
        return QStringLiteral("```");
    if (fence.size() < 3)
        return QString(3, fence[0]);
    return fence;
}

QString listMarker(const QTextBlock &block, const QTextList *list)
{
    const QTextListFormat lf = list->format();
    if (lf.style() <= QTextListFormat::ListDecimal) {
        const int number = qMax(1, lf.hasProperty(ListStart) ? lf.intProperty(ListStart) : 1)
                           + (lf.boolProperty(SameNumber) ? 0 : list->itemNumber(block));
        const QString suffix
            = lf.numberSuffix().isEmpty() ? QStringLiteral(".") : lf.numberSuffix();
        return QString::number(number) + suffix + u' ';
    }
    const QString bullet = lf.stringProperty(BulletChar);
    return (bullet.isEmpty() ? QStringLiteral("-") : bullet) + u' ';
}

struct InlineRun
{
    QTextCharFormat format;
    QString text;
};

// A plain run, or the runs of one link.
struct InlineItem
{
    QList<InlineRun> runs;
    QString href;
};

QString writeItems(const QList<InlineItem> &items, int level, bool suppressBold);

// Runs that never take emphasis markers: pictures and whole-line raw spans.
bool takesNoMarkers(const QTextCharFormat &f)
{
    const int kind = f.hasProperty(RawSource) ? f.intProperty(SpanKind) : -1;
    return f.isImageFormat() || kind == int(RunKind::CalloutHeader) || (kind >= 15 && kind <= 18);
}

// Whether a run carries the style of one level (0 bold, 1 italic, 2 strike-out).
int styleKey(const QTextCharFormat &f, int level, bool suppressBold)
{
    if (takesNoMarkers(f))
        return 0;
    switch (level) {
    case 0:
        return f.fontWeight() > 699 && !suppressBold ? 1 : 0;
    case 1:
        return f.fontItalic() ? 1 : 0;
    default:
        return f.fontStrikeOut() ? 1 : 0;
    }
}

QChar emphasisCharOf(const InlineItem &item)
{
    const int code = item.runs.first().format.intProperty(EmphasisChar);
    return code >= 1 ? QChar(code) : QChar(u'*');
}

int itemKey(const InlineItem &item, int level, bool suppressBold)
{
    int key = -1;
    for (const InlineRun &run : item.runs) {
        const int k = styleKey(run.format, level, suppressBold);
        if (key >= 0 && k != key)
            return 0;
        key = k;
    }
    return qMax(key, 0);
}

void clearStyle(QList<InlineItem> &items, int level)
{
    for (InlineItem &item : items) {
        for (InlineRun &run : item.runs) {
            if (level == 0)
                run.format.setFontWeight(QFont::Normal);
            else if (level == 1)
                run.format.setFontItalic(false);
            else
                run.format.setFontStrikeOut(false);
        }
    }
}

QString linkMarkdown(const InlineItem &link, bool suppressBold)
{
    QList<InlineItem> parts;
    QString plain;
    for (const InlineRun &run : link.runs) {
        parts.append({{run}, QString()});
        plain += run.text;
    }
    QString markdown = writeItems(parts, 0, suppressBold);
    QString lead;
    QString trail;
    splitOuterSpace(markdown, lead, trail);
    if (markdown.isEmpty())
        return lead;
    const bool autolink = link.runs.first().format.boolProperty(Autolink);
    if (autolink && (link.href == plain || link.href == QStringLiteral("mailto:") + plain))
        return lead + u'<' + plain + u'>' + trail;
    QString title = link.runs.first().format.stringProperty(LinkTitle);
    if (!title.isEmpty()) {
        // The title keeps the note's own escapes; a bare quote would end it early.
        static const QRegularExpression bareQuote(QStringLiteral("(?<!\\\\)\""));
        title.replace(bareQuote, QStringLiteral("\\\""));
        title = QStringLiteral(" \"") + title + QLatin1Char('"');
    }
    return lead + u'[' + markdown + QStringLiteral("](") + linkDestination(link.href) + title + u')'
           + trail;
}

// Emphasis shared by neighbouring runs is written once around them, bold outermost, so that a
// bold sentence holding code, an escape or a link keeps one pair of markers.
QString writeItems(const QList<InlineItem> &items, int level, bool suppressBold)
{
    QString out;
    if (level == 3) {
        for (const InlineItem &item : items) {
            if (!item.href.isEmpty())
                out += linkMarkdown(item, suppressBold);
            else
                for (const InlineRun &run : item.runs)
                    out += runMarkdown(suppressBold, run.format, run.text);
        }
        return out;
    }
    for (int i = 0; i < items.size();) {
        const int key = itemKey(items[i], level, suppressBold);
        int j = i + 1;
        while (j < items.size() && itemKey(items[j], level, suppressBold) == key)
            ++j;
        QList<InlineItem> group = items.mid(i, j - i);
        i = j;
        if (key == 0) {
            out += writeItems(group, level + 1, suppressBold);
            continue;
        }
        const QChar c = emphasisCharOf(group.first());
        clearStyle(group, level);
        QString core = writeItems(group, level + 1, suppressBold);
        QString lead;
        QString trail;
        splitOuterSpace(core, lead, trail);
        if (core.isEmpty()) {
            out += lead;
            continue;
        }
        const QString marker = level == 0   ? QString(2, c)
                               : level == 1 ? QString(c)
                                            : QStringLiteral("~~");
        out += lead + marker + core + marker + trail;
    }
    return out;
}

} // namespace

void writeFrame(QTextFrame *frame, WriteState &state)
{
    if (!frame)
        return;
    QList<Child> children;
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (QTextFrame *child = it.currentFrame())
            children.append({QTextBlock(), child});
        else if (it.currentBlock().isValid())
            children.append({it.currentBlock(), nullptr});
    }
    for (int i = 0; i < children.size(); ++i) {
        const Child &child = children[i];
        if (child.frame) {
            state.closeCodeFence();
            state.inCodeBlock = false;
            if (auto *table = qobject_cast<QTextTable *>(child.frame))
                writeTableChild(table, state);
            else
                writeFrame(child.frame, state);
            continue;
        }
        const bool nextIsTable = i + 1 < children.size() && children[i + 1].frame
                                 && qobject_cast<QTextTable *>(children[i + 1].frame);
        const bool previousWasTable = state.afterTable;
        state.afterTable = false;
        if ((previousWasTable || nextIsTable) && isDroppableEmpty(child.block))
            continue;
        const QTextBlockFormat format = child.block.blockFormat();
        const QString raw = format.stringProperty(RawBlockSource);
        if (!raw.isEmpty()) {
            const int id = format.intProperty(RawBlockId);
            if (raw == state.lastRawSource && id == state.lastRawId)
                continue;
            state.closeCodeFence();
            writeRawBlock(state, format, raw);
            state.lastRawSource = raw;
            state.lastRawId = id;
            continue;
        }
        state.lastRawSource.clear();
        state.lastRawId = 0;
        writeBlock(child.block, state);
    }
}

void writeBlock(const QTextBlock &block, WriteState &state)
{
    const QTextBlockFormat format = block.blockFormat();
    const int q = format.intProperty(QTextFormat::BlockQuoteLevel);
    const QString qp = quotePrefix(format, q);
    const int depth = format.intProperty(ListDepth);
    const QString indent = depth >= 1 && depth < state.levels.size()
                               ? QString(state.levels[depth], u' ')
                               : QString();
    state.noBlankBefore = format.boolProperty(NoBlankBefore);
    const int sourceLine = format.hasProperty(SourceLine) ? format.intProperty(SourceLine) : -1;

    if (format.hasProperty(QTextFormat::BlockCodeFence)) {
        if (format.boolProperty(IndentedCode)) {
            state.closeCodeFence();
            if (state.inCodeBlock)
                state.out += u'\n';
            else
                state.beginBlock(false, false, q);
            const QString tab = format.stringProperty(CodeIndentTab);
            state.out += qp + state.takeItemMarker(indent)
                         + (tab.isEmpty() ? QStringLiteral("    ") : tab) + block.text();
        } else {
            if (state.pendingFence.isEmpty()) {
                if (state.inCodeBlock)
                    state.inCodeBlock = false;
                state.beginBlock(false, false, q);
                state.out += qp + state.takeItemMarker(indent);
                const QString fence
                    = repeatedFence(format.stringProperty(QTextFormat::BlockCodeFence));
                state.out += fence + format.stringProperty(QTextFormat::BlockCodeLanguage);
                state.pendingFence = qp + indent + fence;
            }
            if (block.text().isEmpty()) {
                // An empty code line carries no trailing white space of its prefixes.
                if (!format.boolProperty(EmptyCode)) {
                    QString prefix = qp + indent;
                    while (!prefix.isEmpty() && prefix.back().isSpace())
                        prefix.chop(1);
                    state.out += u'\n' + prefix;
                }
            } else {
                state.out += u'\n' + qp + indent + block.text();
            }
        }
        state.lastSourceLine = sourceLine;
        state.lastQuoteDepth = q;
        state.prevListItem = false;
        state.inCodeBlock = true;
        return;
    }

    state.closeCodeFence();
    state.inCodeBlock = false;

    if (format.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth)) {
        state.beginBlock(false, false, q);
        const QString rule = format.stringProperty(RuleSource);
        state.out += qp + state.takeItemMarker(indent)
                     + (rule.isEmpty()    ? QStringLiteral("---")
                        : rule.size() < 3 ? QString(3, rule[0])
                                          : rule);
        state.prevListItem = false;
        state.lastQuoteDepth = q;
        state.lastSourceLine = sourceLine;
        return;
    }

    if (format.hasProperty(SeparatorDepth)) {
        state.prevListItem = false;
        state.lastQuoteDepth = format.intProperty(SeparatorDepth);
        return;
    }

    const int level = format.intProperty(QTextFormat::HeadingLevel);
    QTextList *list = block.textList();
    bool verbatim = false;
    QString text = inlineMarkdown(block, verbatim, level > 0);
    if (text.isEmpty() && !list && level <= 0) {
        ++state.extraBlankLines;
        return;
    }

    if (!list && level <= 0 && !verbatim) {
        static const QRegularExpression marker(QStringLiteral("^([#>+*\\-]|\\d+[.)])(\\s|$)"));
        const QRegularExpressionMatch m = marker.match(text);
        if (m.hasMatch()) {
            const QString found = m.captured(1);
            const int at = found[0].isDigit() ? int(found.size()) - 1 : 0;
            text.insert(at, u'\\');
        }
    }

    if (list) {
        const QTextListFormat lf = list->format();
        const int d = qMax(1, lf.indent());
        QString marker = listMarker(block, list);
        int m = 0;
        QString leading;
        if (lf.hasProperty(ListIndent)) {
            m = lf.intProperty(ListIndent);
            const QString written = lf.stringProperty(ListIndentText);
            leading = written.isEmpty() ? QString(m, u' ') : written;
        } else {
            m = d - 1 < state.levels.size() ? state.levels[d - 1] : 0;
            leading = QString(m, u' ');
        }
        while (state.levels.size() <= d)
            state.levels.append(0);
        state.levels[d] = m + int(marker.size());
        const QVariant box = format.property(QTextFormat::BlockMarker);
        if (box.isValid()) {
            const int kind = box.toInt();
            if (kind == int(QTextBlockFormat::MarkerType::Unchecked))
                marker += QStringLiteral("[ ] ");
            else if (kind == int(QTextBlockFormat::MarkerType::Checked))
                marker += format.intProperty(TaskUpperX) == 1 ? QStringLiteral("[X] ")
                                                              : QStringLiteral("[x] ");
        }
        const int a = qMin(q, format.intProperty(QuoteInItem));
        const int inner = qMax(a, 0);
        const int outer = q - inner;
        const QString outerPrefix
            = a > 0 ? QStringLiteral("> ").repeated(outer) : quotePrefix(format, outer);
        const QString innerPrefix = QStringLiteral("> ").repeated(inner);
        // An item read from the note keeps the blank line written before it (a loose list,
        // or a list that follows another one); an item made by copying its neighbour's format
        // shares that neighbour's source line and follows it tightly.
        const bool blankInSource = sourceLine >= 0 && !format.boolProperty(NoBlankBefore)
                                   && sourceLine != state.lastSourceLine;
        state.beginBlock(!blankInSource, false, outer);
        const QString first = outerPrefix + state.takeItemMarker(leading) + marker + innerPrefix;
        const QString rest = outerPrefix + leading + QString(marker.size(), u' ') + innerPrefix;
        if (text.isEmpty() && q == 0 && format.boolProperty(ItemLeadBlock))
            state.pendingItemMarker = first;
        else
            state.out += prefixLines(text, first, rest);
        state.prevListItem = true;
        state.lastQuoteDepth = outer;
        state.lastSourceLine = sourceLine;
        return;
    }

    QString linePrefix;
    QString suffix;
    if (level >= 1 && (format.intProperty(SetextHeading) != 1 || level > 2)) {
        const QString hashes(qMin(level, 6), u'#');
        linePrefix = hashes + u' ';
        if (format.intProperty(ClosingHashes) == 1)
            suffix = u' ' + hashes;
    } else if (level >= 1) {
        const QChar ch = level == 1 ? u'=' : u'-';
        const QString written = format.stringProperty(SetextUnderline);
        const QString underline
            = written.startsWith(ch) ? written : QString(qMax(3, int(text.size())), ch);
        suffix = u'\n' + underline;
    }
    if (q > 0)
        linePrefix = qp + linePrefix;
    state.beginBlock(false, false, q);
    state.out += prefixLines(text + suffix,
                             state.takeItemMarker(indent) + linePrefix,
                             indent + (q > 0 ? qp : QString()));
    state.prevListItem = false;
    state.lastQuoteDepth = q;
    state.lastSourceLine = sourceLine;
}

QString inlineMarkdown(const QTextBlock &block, bool &verbatimStart, bool suppressBold)
{
    // Qt may keep equal neighbours apart; a raw span must be judged as one piece.
    QList<InlineRun> runs;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid())
            continue;
        const QTextCharFormat f = fragment.charFormat();
        if (!runs.isEmpty() && runs.last().format == f && !f.isImageFormat())
            runs.last().text += fragment.text();
        else
            runs.append({f, fragment.text()});
    }
    QList<InlineItem> items;
    for (int i = 0; i < runs.size();) {
        const QString href = runs[i].format.isAnchor() ? runs[i].format.anchorHref() : QString();
        InlineItem item;
        item.href = href;
        if (href.isEmpty()) {
            item.runs.append(runs[i++]);
        } else {
            while (i < runs.size() && runs[i].format.isAnchor()
                   && runs[i].format.anchorHref() == href)
                item.runs.append(runs[i++]);
        }
        items.append(item);
    }
    if (!items.isEmpty() && items.first().href.isEmpty()
        && items.first().runs.first().format.hasProperty(RawSource))
        verbatimStart = true;
    return writeItems(items, 0, suppressBold);
}

QString tableMarkdown(QTextTable *table)
{
    if (!table || table->rows() == 0 || table->columns() == 0)
        return {};
    const int columns = table->columns();
    auto rowLine = [&](int row) {
        QStringList cells;
        for (int c = 0; c < columns; ++c)
            cells.append(tableCellMarkdown(table->cellAt(row, c), row == 0));
        return QStringLiteral("| ") + cells.join(QStringLiteral(" | ")) + QStringLiteral(" |");
    };
    QStringList lines;
    lines.append(rowLine(0));
    QStringList delimiters;
    for (int c = 0; c < columns; ++c) {
        const QTextBlockFormat f = table->cellAt(0, c).firstCursorPosition().block().blockFormat();
        QString d = QStringLiteral("---");
        if (f.hasProperty(ColumnAlign)) {
            switch (f.intProperty(ColumnAlign)) {
            case 1:
                d = QStringLiteral(":--");
                break;
            case 2:
                d = QStringLiteral(":-:");
                break;
            case 3:
                d = QStringLiteral("--:");
                break;
            default:
                break;
            }
        } else {
            const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
            if (a == Qt::AlignHCenter)
                d = QStringLiteral(":-:");
            else if (a == Qt::AlignRight)
                d = QStringLiteral("--:");
        }
        delimiters.append(d);
    }
    lines.append(QStringLiteral("| ") + delimiters.join(QStringLiteral(" | "))
                 + QStringLiteral(" |"));
    for (int r = 1; r < table->rows(); ++r)
        lines.append(rowLine(r));
    return lines.join(u'\n');
}

} // namespace wysiwyg
