#include "editors/markdown/richtext/writestate.h"

#include "app/text/frontmatter.h"
#include "editors/markdown/model/documentwriter.h"
#include "editors/markdown/richtext/mdproperty.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

namespace wysiwyg {

namespace {

QString withoutTrailingSpace(QString text)
{
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

} // namespace

void WriteState::beginBlock(bool tightAfterItem, bool tightInCode, int quoteDepth)
{
    if (!pendingItemMarker.isEmpty()) {
        extraBlankLines = 0;
        noBlankBefore = false;
        return;
    }
    if (out.isEmpty()) {
        extraBlankLines = 0;
        return;
    }
    out += u'\n';
    const bool tight
        = (tightAfterItem && prevListItem) || (tightInCode && inCodeBlock) || noBlankBefore;
    noBlankBefore = false;
    const int blanks = (tight ? 0 : 1) + extraBlankLines;
    extraBlankLines = 0;
    if (blanks <= 0)
        return;
    const int depth = qMin(quoteDepth, lastQuoteDepth);
    const QString blank
        = depth > 0 ? withoutTrailingSpace(QStringLiteral("> ").repeated(depth)) : QString();
    for (int i = 0; i < blanks; ++i)
        out += blank + u'\n';
}

void WriteState::closeCodeFence()
{
    if (pendingFence.isEmpty())
        return;
    out += u'\n' + pendingFence;
    pendingFence.clear();
    inCodeBlock = false;
}

void WriteState::flushItemMarker()
{
    if (pendingItemMarker.isEmpty())
        return;
    out += withoutTrailingSpace(pendingItemMarker);
    pendingItemMarker.clear();
}

QString WriteState::takeItemMarker(const QString &line)
{
    if (pendingItemMarker.isEmpty())
        return line;
    const QString marker = pendingItemMarker;
    pendingItemMarker.clear();
    return line.size() > marker.size() ? marker + line.mid(marker.size()) : marker;
}

QString toMarkdown(const QTextDocument *document)
{
    if (!document)
        return {};
    WriteState state;
    writeFrame(document->rootFrame(), state);
    state.closeCodeFence();
    state.flushItemMarker();
    QString body = state.out;
    const QString frontMatter = document->property(kFrontMatterProperty).toString();
    if (!frontMatter.isEmpty()) {
        const QVariant sep = document->property(kFrontMatterSeparatorProperty);
        const QString separator = body.isEmpty()  ? QString()
                                  : sep.isValid() ? sep.toString()
                                                  : QStringLiteral("\n\n");
        body = frontMatter + separator + body;
    }
    const QVariant trailing = document->property(kTrailingNewlinesProperty);
    if (trailing.isValid()) {
        if (body.endsWith(u'\n'))
            body.chop(1);
        body += trailing.toString();
    } else if (!body.endsWith(u'\n')) {
        body += u'\n';
    }
    return body;
}

void writeRawBlock(WriteState &state, const QTextFormat &blockFormat, const QString &source)
{
    const int depth = blockFormat.intProperty(RawQuoteDepth);
    state.noBlankBefore = blockFormat.boolProperty(NoBlankBefore);
    state.beginBlock(false, false, depth);
    if (depth > 0) {
        const QString prefix = QStringLiteral("> ").repeated(depth);
        const QString bare = withoutTrailingSpace(prefix);
        const QStringList lines = source.split(u'\n');
        for (int i = 0; i < lines.size(); ++i) {
            if (i > 0)
                state.out += u'\n';
            state.out += lines[i].isEmpty() ? bare : prefix + lines[i];
        }
    } else {
        state.out += source;
    }
    state.prevListItem = false;
    state.inCodeBlock = false;
    state.lastQuoteDepth = depth;
}

QString prefixLines(const QString &text, const QString &firstPrefix, const QString &restPrefix)
{
    QString normal = text;
    normal.replace(kLineBreak, u'\n');
    QStringList lines = normal.split(u'\n');
    for (int i = 0; i < lines.size(); ++i)
        lines[i] = (i == 0 ? firstPrefix : restPrefix) + lines[i];
    return lines.join(u'\n');
}

QString quotePrefix(const QTextFormat &blockFormat, int depth)
{
    const QString written = blockFormat.stringProperty(QuotePrefix);
    if (depth > 0 && !written.isEmpty() && written.count(u'>') == depth)
        return written;
    return QStringLiteral("> ").repeated(qMax(0, depth));
}

QString tableCellMarkdown(const QTextTableCell &cell, bool suppressBold)
{
    QStringList parts;
    const int end = cell.lastCursorPosition().position();
    for (QTextBlock block = cell.firstCursorPosition().block();
         block.isValid() && block.position() <= end;
         block = block.next()) {
        bool verbatim = false;
        const QString text = inlineMarkdown(block, verbatim, suppressBold).trimmed();
        if (!text.isEmpty())
            parts.append(text);
    }
    QString joined = parts.join(QStringLiteral("<br>"));
    joined.replace(kLineBreak, QStringLiteral("<br>"));
    joined.replace(QStringLiteral("|"), QStringLiteral("\\|"));
    return joined;
}

QString splitFrontMatter(const QString &text, QString &body)
{
    return frontmatter::split(text, &body);
}

} // namespace wysiwyg
