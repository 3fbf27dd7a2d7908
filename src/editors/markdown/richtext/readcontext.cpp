#include "editors/markdown/richtext/readcontext.h"

#include "editors/markdown/dialect/emoji.h"
#include "editors/markdown/dialect/mdext.h"
#include "editors/markdown/richtext/mdproperty.h"

#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>

namespace wysiwyg {

namespace {

// -1 for the scanner kinds that do not become raw spans (code, strike-through).
int runKindForScanner(int scannerKind)
{
    switch (mdext::SpanKind(scannerKind)) {
    case mdext::SpanKind::Comment:
        return int(RunKind::Comment);
    case mdext::SpanKind::Embed:
        return int(RunKind::Embed);
    case mdext::SpanKind::WikiLink:
        return int(RunKind::Wikilink);
    case mdext::SpanKind::Highlight:
        return int(RunKind::Highlight);
    case mdext::SpanKind::Emoji:
        return int(RunKind::Emoji);
    case mdext::SpanKind::Superscript:
        return int(RunKind::Superscript);
    case mdext::SpanKind::Subscript:
        return int(RunKind::Subscript);
    case mdext::SpanKind::FootnoteRef:
        return int(RunKind::FootnoteRef);
    case mdext::SpanKind::InlineFootnote:
    case mdext::SpanKind::CrossRef:
        return int(RunKind::Raw);
    case mdext::SpanKind::Citation:
        return int(RunKind::Citation);
    case mdext::SpanKind::Tag:
        return int(RunKind::Tag);
    case mdext::SpanKind::Url:
        return int(RunKind::Url);
    case mdext::SpanKind::Math:
        return int(RunKind::Math);
    case mdext::SpanKind::TemplateQuestion:
        return int(RunKind::TemplateQuestion);
    case mdext::SpanKind::Code:
    case mdext::SpanKind::Strike:
        break;
    }
    return -1;
}

bool hasTextBesidesQuoteMarks(const QString &line)
{
    for (const QChar c : line) {
        if (!c.isSpace() && c != u'>')
            return true;
    }
    return false;
}

} // namespace

QString
inlineDisplayText(int kind, const QString &raw, const QString &inner, bool keepTemplateQuestions)
{
    switch (RunKind(kind)) {
    case RunKind::Highlight:
    case RunKind::Superscript:
    case RunKind::Subscript:
    case RunKind::FootnoteRef:
        return inner;
    case RunKind::Emoji: {
        const QString emoji = emoji::shortcodes().value(inner);
        return emoji.isEmpty() ? raw : emoji;
    }
    case RunKind::TemplateQuestion: {
        if (keepTemplateQuestions)
            return raw;
        const QString prompt = inner.section(QLatin1Char('|'), 0, 0).trimmed();
        return prompt.isEmpty() ? raw : prompt;
    }
    default:
        return raw;
    }
}

QTextBlockFormat baseBlockFormat(ReadContext &context)
{
    static const QRegularExpression quotePrefix(QStringLiteral("^(?:[ ]{0,3}>[ \\t]?)+"));
    QTextBlockFormat format;
    if (context.quoteDepth > 0) {
        format.setProperty(QTextFormat::BlockQuoteLevel, context.quoteDepth);
        const int i = context.nodeStartLine - context.bodyFirstLine;
        if (context.nodeStartLine >= 0 && i >= 0 && i < context.bodyLines.size()) {
            QString line = context.bodyLines[i];
            // Inside a list the leading spaces are the list's indentation, not the quote's.
            if (!context.listFormats.isEmpty()) {
                int lead = 0;
                while (lead < line.size() && line[lead] == u' ')
                    ++lead;
                line = line.mid(lead);
            }
            const QString prefix = quotePrefix.match(line).captured();
            if (!prefix.isEmpty() && prefix.count(QLatin1Char('>')) == context.quoteDepth
                && prefix != QStringLiteral("> ").repeated(context.quoteDepth))
                format.setProperty(QuotePrefix, prefix);
        }
    }
    if (context.quoteStartPending) {
        format.setProperty(QuoteStart, 1);
        context.quoteStartPending = false;
    }
    return format;
}

void ReadContext::startBlock(const QTextBlockFormat &format)
{
    QTextBlockFormat f = format;
    if (nodeStartLine >= 0)
        f.setProperty(SourceLine, nodeStartLine);
    if (!firstBlock && nodeStartLine >= 0) {
        const int j = nodeStartLine - bodyFirstLine - 1;
        if (j >= 0 && j < bodyLines.size() && hasTextBesidesQuoteMarks(bodyLines[j]))
            f.setProperty(NoBlankBefore, true);
    }
    insertGapBlocks(f);
    if (itemPending)
        itemPending = false;
    else if (!listFormats.isEmpty())
        f.setProperty(ListDepth, int(listFormats.size()));
    if (firstBlock) {
        cursor->setBlockFormat(f);
        firstBlock = false;
    } else {
        cursor->insertBlock(f, QTextCharFormat());
    }
    lastEndLine = nodeEndLine;
    blockStartLine = nodeStartLine;
    breakCount = 0;
}

void ReadContext::insertGapBlocks(const QTextBlockFormat &format)
{
    if (firstBlock || lastEndLine < 0 || nodeStartLine < 0 || !listFormats.isEmpty())
        return;
    // cmark counts the blank lines after a list, a break or indented code into the node; the
    // gap is measured from the last line with text.
    int end = lastEndLine;
    while (end > blockStartLine) {
        const int i = end - bodyFirstLine;
        if (i < 0 || i >= bodyLines.size() || hasTextBesidesQuoteMarks(bodyLines[i]))
            break;
        --end;
    }
    const int gap = nodeStartLine - (end + 1);
    if (gap <= 1)
        return;
    const int level = qMin(cursor->blockFormat().intProperty(QTextFormat::BlockQuoteLevel),
                           format.intProperty(QTextFormat::BlockQuoteLevel));
    for (int k = 0; k < gap - 1; ++k) {
        QTextBlockFormat empty;
        if (level > 0)
            empty.setProperty(QTextFormat::BlockQuoteLevel, level);
        cursor->insertBlock(empty, QTextCharFormat());
    }
}

void ReadContext::insertSeparatorBlock(int depth)
{
    if (firstBlock)
        return;
    QTextBlockFormat f;
    f.setProperty(SeparatorDepth, depth);
    if (depth > 0)
        f.setProperty(QTextFormat::BlockQuoteLevel, depth);
    cursor->insertBlock(f, QTextCharFormat());
}

void ReadContext::insertInline(const QString &text, const QTextCharFormat &base)
{
    const bool atStart = cursor->atBlockStart();
    int pos = 0;
    for (const mdext::Span &span : mdext::scanSpans(text)) {
        if (span.kind == int(mdext::SpanKind::Code))
            continue;
        if (pos < span.start)
            cursor->insertText(text.mid(pos, span.start - pos), base);
        pos = span.start + span.length;
        if (span.kind == int(mdext::SpanKind::Strike)) {
            QTextCharFormat struck = base;
            struck.setFontStrikeOut(true);
            cursor->insertText(span.inner, struck);
            continue;
        }
        int kind = runKindForScanner(span.kind);
        QTextCharFormat f = base;
        if (kind == int(RunKind::FootnoteRef)) {
            const bool definition
                = atStart && span.start == 0 && pos < text.size() && text.at(pos) == u':';
            if (definition)
                kind = int(RunKind::FootnoteDef);
            f.setAnchor(true);
            f.setAnchorNames(
                {(definition ? QStringLiteral("fn-") : QStringLiteral("fnref-")) + span.inner});
        }
        const QString display
            = inlineDisplayText(kind, span.text, span.inner, keepTemplateQuestions);
        f.setProperty(RawSource, span.text);
        f.setProperty(SpanKind, kind);
        if (display != span.text)
            f.setProperty(DisplayText, display);
        const QTextCharFormat before = cursor->charFormat();
        if (before.hasProperty(RawSource) && before.stringProperty(RawSource) == span.text
            && before.intProperty(SpanKind) == kind)
            f.setProperty(SpanToggle, !before.boolProperty(SpanToggle));
        cursor->insertText(display, f);
    }
    if (pos < text.size())
        cursor->insertText(text.mid(pos), base);
}

} // namespace wysiwyg
