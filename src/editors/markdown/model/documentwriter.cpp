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
            state.out += u'\n' + qp + indent + block.text();
        }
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
        // The first item of a list that follows another list keeps the blank line written
        // between the two lists.
        const bool separateList = list->itemNumber(block) == 0 && format.hasProperty(SourceLine)
                                  && !format.boolProperty(NoBlankBefore);
        state.beginBlock(!separateList, false, outer);
        const QString first = outerPrefix + state.takeItemMarker(leading) + marker + innerPrefix;
        const QString rest = outerPrefix + leading + QString(marker.size(), u' ') + innerPrefix;
        if (text.isEmpty() && q == 0 && format.boolProperty(ItemLeadBlock))
            state.pendingItemMarker = first;
        else
            state.out += prefixLines(text, first, rest);
        state.prevListItem = true;
        state.lastQuoteDepth = outer;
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
}

QString inlineMarkdown(const QTextBlock &block, bool &verbatimStart, bool suppressBold)
{
    struct Run
    {
        QTextCharFormat format;
        QString text;
    };
    // Qt may keep equal neighbours apart; a raw span must be judged as one piece.
    QList<Run> runs;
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
    QString out;
    for (int i = 0; i < runs.size();) {
        const Run &run = runs[i];
        const QString href = run.format.isAnchor() ? run.format.anchorHref() : QString();
        if (href.isEmpty()) {
            if (i == 0 && run.format.hasProperty(RawSource))
                verbatimStart = true;
            out += runMarkdown(suppressBold, run.format, run.text);
            ++i;
            continue;
        }
        const bool autolink = run.format.boolProperty(Autolink);
        QString markdown;
        QString plain;
        int j = i;
        while (j < runs.size() && runs[j].format.isAnchor()
               && runs[j].format.anchorHref() == href) {
            markdown += runMarkdown(suppressBold, runs[j].format, runs[j].text);
            plain += runs[j].text;
            ++j;
        }
        i = j;
        QString lead;
        QString trail;
        splitOuterSpace(markdown, lead, trail);
        if (markdown.isEmpty()) {
            out += lead;
            continue;
        }
        if (autolink && (href == plain || href == QStringLiteral("mailto:") + plain))
            out += lead + u'<' + plain + u'>' + trail;
        else
            out += lead + u'[' + markdown + QStringLiteral("](") + linkDestination(href) + u')'
                   + trail;
    }
    return out;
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
