#include "editors/markdown/model/documentfill.h"

#include "app/text/frontmatter.h"
#include "editors/markdown/dialect/mdext.h"
#include "editors/markdown/richtext/documentpasses.h"
#include "editors/markdown/richtext/markdownwalk.h"
#include "editors/markdown/richtext/mdproperty.h"
#include "editors/markdown/richtext/readcontext.h"
#include "editors/markdown/services/admonition.h"
#include "editors/markdown/services/mdtable.h"

#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>

namespace wysiwyg {

namespace {

struct Pending
{
    QStringList lines;
    int first = 0;
};

void flushMarkdown(Pending &markdown, ReadContext &ctx)
{
    if (markdown.lines.isEmpty())
        return;
    ctx.lineOffset = markdown.first + ctx.bodyFirstLine;
    insertMarkdown(markdown.lines.join(u'\n'), ctx);
    markdown.lines.clear();
}

void flushTable(Pending &table, ReadContext &ctx)
{
    flushPendingLines(table.lines, ctx, table.first);
}

void append(Pending &pending, const QString &line, int index)
{
    if (pending.lines.isEmpty())
        pending.first = index;
    pending.lines.append(line);
}

// An admonition or display-maths block: one block holding its lines as one raw span.
void insertRawBlock(ReadContext &ctx, const QStringList &lines, int first, int count, RunKind kind)
{
    ctx.nodeStartLine = first + ctx.bodyFirstLine;
    ctx.nodeEndLine = first + count - 1 + ctx.bodyFirstLine;
    ctx.startBlock(baseBlockFormat(ctx));
    const QString joined = lines.mid(first, count).join(kLineBreak);
    QTextCharFormat f = ctx.baseCharFormat;
    f.setProperty(RawSource, joined);
    f.setProperty(SpanKind, int(kind));
    ctx.cursor->insertText(joined, f);
}

QString leadingNewlines(const QString &text, int from)
{
    int end = from;
    while (end < text.size() && text[end] == u'\n')
        ++end;
    return text.mid(from, end - from);
}

} // namespace

void fillDocument(const QString &markdown,
                  QTextDocument *document,
                  const QTextCharFormat &base,
                  int mode)
{
    if (!document)
        return;
    QString body;
    const QString frontMatter = frontmatter::split(markdown, &body);
    document->clear();
    document->setProperty(kFrontMatterProperty, frontMatter);
    const QString separator
        = frontMatter.isEmpty() ? QString() : leadingNewlines(markdown, int(frontMatter.size()));
    document->setProperty(kFrontMatterSeparatorProperty, separator);
    if (markdown.isEmpty()) {
        document->setProperty(kTrailingNewlinesProperty, QVariant());
    } else {
        int n = 0;
        while (n < markdown.size() && markdown[markdown.size() - 1 - n] == u'\n')
            ++n;
        document->setProperty(kTrailingNewlinesProperty, QString(n, u'\n'));
    }

    QTextCursor cursor(document);
    cursor.beginEditBlock();
    ReadContext ctx;
    ctx.document = document;
    ctx.cursor = &cursor;
    ctx.baseCharFormat = base;
    ctx.keepTemplateQuestions = mode == 1;
    ctx.bodyLines = body.split(u'\n');
    ctx.bodyFirstLine
        = frontMatter.isEmpty() ? 0 : int(frontMatter.count(u'\n') + separator.size());

    static const QRegularExpression listTableStart(
        QStringLiteral("^\\s{0,3}(?:[-*+]|\\d{1,9}[.)])\\s+\\|"));
    const QStringList &lines = ctx.bodyLines;
    Pending pendingMarkdown;
    Pending pendingTable;
    mdext::FenceState fence;
    bool listTable = false;
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        mdext::fenceStep(fence, line);
        const bool inFence = fence.fenceLength != 0;
        if (!inFence) {
            int n = admonition::blockLength(lines, i);
            RunKind kind = RunKind::Admonition;
            if (n <= 0) {
                n = mdext::mathBlockLength(lines, i);
                kind = RunKind::Math;
            }
            if (n > 0) {
                flushMarkdown(pendingMarkdown, ctx);
                flushTable(pendingTable, ctx);
                insertRawBlock(ctx, lines, i, n, kind);
                listTable = false;
                i += n - 1;
                continue;
            }
        }
        const QString masked = inFence ? QString() : mdext::maskSpans(line, u'x');
        const bool startsListTable = !inFence && listTableStart.match(line).hasMatch();
        const bool continuesListTable = !inFence && listTable && !line.isEmpty()
                                        && line[0].isSpace() && mdtable::isTableRow(masked);
        if (startsListTable || continuesListTable) {
            flushTable(pendingTable, ctx);
            append(pendingMarkdown, line, i);
            listTable = true;
            continue;
        }
        listTable = false;
        bool tableLine = false;
        if (!inFence) {
            if (!pendingTable.lines.isEmpty()) {
                tableLine = mdtable::isTableRow(masked);
            } else if (i + 1 < lines.size()) {
                tableLine = mdtable::isTableStart(masked, mdext::maskSpans(lines[i + 1], u'x'));
            }
        }
        if (tableLine) {
            flushMarkdown(pendingMarkdown, ctx);
            append(pendingTable, line, i);
        } else {
            flushTable(pendingTable, ctx);
            append(pendingMarkdown, line, i);
        }
    }
    flushMarkdown(pendingMarkdown, ctx);
    flushTable(pendingTable, ctx);
    markCalloutHeaders(document);
    markContainerLines(document);
    foldInlineHtmlTags(document);
    cursor.endEditBlock();
}

} // namespace wysiwyg
