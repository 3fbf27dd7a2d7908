#include "editors/markdown/richtext/markdownwalk.h"

#include "editors/markdown/dialect/mdext.h"
#include "editors/markdown/richtext/mdproperty.h"
#include "editors/markdown/richtext/readcontext.h"
#include "editors/markdown/richtext/richtables.h"
#include "editors/markdown/services/mdtable.h"

#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextList>

#include <cmark.h>

namespace wysiwyg {

namespace {

QString fromUtf8(const char *text)
{
    return text ? QString::fromUtf8(text) : QString();
}

int visualWidth(QStringView text)
{
    int width = 0;
    for (const QChar c : text)
        width = c == u'\t' ? (width / 4 + 1) * 4 : width + 1;
    return width;
}

// Index just after a line's quote markers: up to three spaces, ">" and one optional space,
// as often as they repeat.
int quotePrefixEnd(const QString &line)
{
    int i = 0;
    for (;;) {
        int j = i;
        int spaces = 0;
        while (j < line.size() && line[j] == u' ' && spaces < 3) {
            ++j;
            ++spaces;
        }
        if (j >= line.size() || line[j] != u'>')
            return i;
        ++j;
        if (j < line.size() && line[j] == u' ')
            ++j;
        i = j;
    }
}

QString stripQuoteMarks(const QString &line)
{
    static const QRegularExpression marks(QStringLiteral("^(?:[ ]{0,3}>[ \\t]?)*"));
    return line.mid(marks.match(line).capturedLength());
}

// The run of three or more backticks or tildes that opens `text`, empty when none does.
QString fenceRun(const QString &text)
{
    if (text.isEmpty() || (text[0] != u'`' && text[0] != u'~'))
        return {};
    int n = 0;
    while (n < text.size() && text[n] == text[0])
        ++n;
    return n > 2 ? text.left(n) : QString();
}

constexpr QChar kEntityMark(0x2E2B);

// Character references ("&lt;", "&#35;") become placeholders so that the document keeps them as
// written: cmark would hand back the character, and "&lt;div&gt;" written back as "<div>"
// would turn text into markup.
QString protectEntities(const QString &text, QStringList *entities)
{
    if (!text.contains(u'&'))
        return text;
    static const QRegularExpression entity(
        QStringLiteral("&(?:#[0-9]{1,7}|#[xX][0-9a-fA-F]{1,6}|[A-Za-z][A-Za-z0-9]{1,31});"));
    QString out;
    int pos = 0;
    auto it = entity.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(text).mid(pos, m.capturedStart() - pos);
        out += kEntityMark + QStringLiteral("N") + QString::number(entities->size()) + kEntityMark;
        entities->append(m.captured());
        pos = int(m.capturedEnd());
    }
    out += QStringView(text).mid(pos);
    return out;
}

// "\(", "\)" and "\|" are no escapes of the note dialect (maths and tables read them), but
// cmark would drop their backslash from prose; outside maths they are kept as written.
QString protectOtherEscapes(const QString &text, QStringList *escapes)
{
    static const QRegularExpression other(QStringLiteral("\\\\[()|]"));
    if (!text.contains(u'\\'))
        return text;
    QString out;
    int pos = 0;
    auto it = other.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        int slashes = 0;
        while (m.capturedStart() - 1 - slashes >= 0
               && text[m.capturedStart() - 1 - slashes] == u'\\')
            ++slashes;
        if (slashes % 2)
            continue;
        out += QStringView(text).mid(pos, m.capturedStart() - pos);
        out += QChar(0x2E2A) + QStringLiteral("E") + QString::number(escapes->size())
               + QChar(0x2E2A);
        escapes->append(m.captured());
        pos = int(m.capturedEnd());
    }
    out += QStringView(text).mid(pos);
    return out;
}

// Link reference definitions ("[label]: https://...") would be swallowed by cmark and vanish
// from the note; their opening bracket becomes a placeholder of its own so that the line stays
// a visible paragraph and is written back as it stands.
QString protectLinkDefinitions(const QString &text, QStringList *entities)
{
    if (!text.contains(QLatin1String("]:")))
        return text;
    static const QRegularExpression definition(QStringLiteral("^( {0,3})\\[(?!\\^)[^\\]\\n]+\\]:"),
                                               QRegularExpression::MultilineOption);
    QString out;
    int pos = 0;
    auto it = definition.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const int bracket = int(m.capturedEnd(1));
        out += QStringView(text).mid(pos, bracket - pos);
        out += kEntityMark + QStringLiteral("N") + QString::number(entities->size()) + kEntityMark;
        entities->append(QStringLiteral("["));
        pos = bracket + 1;
    }
    out += QStringView(text).mid(pos);
    return out;
}

// The index of the entity placeholder at `pos` (its length in `length`), or -1.
int entityPlaceholderAt(const QString &text, int pos, int *length)
{
    if (pos >= text.size() || text[pos] != kEntityMark || pos + 2 >= text.size()
        || text[pos + 1] != u'N')
        return -1;
    int end = pos + 2;
    while (end < text.size() && text[end].isDigit())
        ++end;
    if (end == pos + 2 || end >= text.size() || text[end] != kEntityMark)
        return -1;
    *length = end - pos + 1;
    return text.mid(pos + 2, end - pos - 2).toInt();
}

QString restoreEntities(const QString &text, const QStringList &entities)
{
    if (!text.contains(kEntityMark))
        return text;
    QString out;
    for (int i = 0; i < text.size();) {
        int length = 0;
        const int index = entityPlaceholderAt(text, i, &length);
        if (index >= 0 && index < entities.size()) {
            out += entities[index];
            i += length;
        } else {
            out += text[i++];
        }
    }
    return out;
}

// What cmark makes of a character reference.
QString decodeEntity(const QString &entity)
{
    const QByteArray utf8 = entity.toUtf8();
    cmark_node *root = cmark_parse_document(utf8.constData(), size_t(utf8.size()), 0);
    if (!root)
        return entity;
    QString decoded;
    cmark_iter *it = cmark_iter_new(root);
    while (cmark_iter_next(it) != CMARK_EVENT_DONE) {
        cmark_node *node = cmark_iter_get_node(it);
        if (cmark_node_get_type(node) == CMARK_NODE_TEXT)
            decoded += fromUtf8(cmark_node_get_literal(node));
    }
    cmark_iter_free(it);
    cmark_node_free(root);
    return decoded.isEmpty() ? entity : decoded;
}

class Walk
{
public:
    explicit Walk(ReadContext &context)
        : ctx(context)
    {}

    QStringList labels;
    QStringList escapes;
    QStringList maths;
    QStringList entities;

    void run(cmark_node *root);

private:
    ReadContext &ctx;
    QTextCharFormat fmt;
    QList<QVariant> weights;       // the weight property before each heading or strong emphasis
    QList<QVariant> emphasisChars; // the emphasis character before each emphasis
    QString link;
    QString linkTitle;
    bool autolink = false;
    bool itemStart = false;

    // Literals of code, raw HTML, destinations and info strings: everything as written.
    QString restoreAll(const QString &text) const
    {
        return mdext::restoreFootnoteDefinitions(
            mdext::restoreMath(mdext::restoreEscapes(restoreEntities(text, entities), escapes),
                               maths),
            labels);
    }

    // Prose: maths and footnote labels back, escape placeholders left for the caller.
    QString restoreText(const QString &text) const
    {
        return mdext::restoreFootnoteDefinitions(mdext::restoreMath(text, maths), labels);
    }

    bool hasLine(int line) const { return line >= 1 && line <= ctx.sourceLines.size(); }
    QString lineAt(int line) const { return hasLine(line) ? ctx.sourceLines[line - 1] : QString(); }

    // The character at a node's start column, null when the line is unknown.
    QChar charAtStart(cmark_node *node) const
    {
        const int line = cmark_node_get_start_line(node);
        if (!hasLine(line))
            return {};
        const QString text = lineAt(line);
        const int i = byteColumnToIndex(text, cmark_node_get_start_column(node));
        return i < text.size() ? text[i] : QChar();
    }

    // The node's start line from its start column on.
    QString fromStartColumn(cmark_node *node) const
    {
        const QString text = lineAt(cmark_node_get_start_line(node));
        return text.mid(byteColumnToIndex(text, cmark_node_get_start_column(node)));
    }

    void restoreWeight()
    {
        const QVariant weight = weights.isEmpty() ? QVariant() : weights.takeLast();
        if (weight.isValid())
            fmt.setProperty(QTextFormat::FontWeight, weight);
        else
            fmt.clearProperty(QTextFormat::FontWeight);
    }

    void enterBlockQuote();
    void enterList(cmark_node *node);
    void enterItem(cmark_node *node);
    void enterCodeBlock(cmark_node *node);
    void enterHtml(cmark_node *node, bool block);
    void enterHeading(cmark_node *node);
    void enterThematicBreak(cmark_node *node);
    void enterText(cmark_node *node);
    void enterBreak(bool hard);
    void enterCode(cmark_node *node);
    QString wrappedCode(cmark_node *node, const QString &literal) const;
    void enterEmphasis(cmark_node *node, bool strong, bool enter);
    bool enterLink(cmark_node *node);
    void enterImage(cmark_node *node);
};

void Walk::enterBlockQuote()
{
    if (ctx.cursor->blockFormat().intProperty(QTextFormat::BlockQuoteLevel) >= ctx.quoteDepth + 1)
        ctx.insertSeparatorBlock(ctx.quoteDepth);
    ++ctx.quoteDepth;
    ctx.quoteStartPending = true;
    if (itemStart && ctx.cursor->currentList()) {
        QTextBlockFormat f = ctx.cursor->blockFormat();
        f.setProperty(QTextFormat::BlockQuoteLevel, ctx.quoteDepth);
        f.setProperty(QuoteStart, 1);
        f.setProperty(QuoteInItem, f.intProperty(QuoteInItem) + 1);
        ctx.cursor->setBlockFormat(f);
        ctx.quoteStartPending = false;
    }
}

void Walk::enterList(cmark_node *node)
{
    const bool ordered = cmark_node_get_list_type(node) == CMARK_ORDERED_LIST;
    QTextListFormat lf;
    lf.setStyle(ordered ? QTextListFormat::ListDecimal : QTextListFormat::ListDisc);
    lf.setIndent(int(ctx.listFormats.size()) + 1);
    const int startLine = cmark_node_get_start_line(node);
    if (hasLine(startLine)) {
        const QString line = lineAt(startLine);
        if (!ordered) {
            // The marker at the list's own column, so that a quote marker before it is skipped.
            const QString bullet = fromStartColumn(node).left(1);
            if (bullet == u"*" || bullet == u"+")
                lf.setProperty(BulletChar, bullet);
        }
        const int q = quotePrefixEnd(line);
        const int m = byteColumnToIndex(line, cmark_node_get_start_column(node));
        lf.setProperty(
            ListIndent,
            qMax(0,
                 visualWidth(QStringView(line).left(m)) - visualWidth(QStringView(line).left(q))));
        if (q < m) {
            const QString indent = line.mid(q, m - q);
            if (indent.contains(u'\t') && indent.trimmed().isEmpty())
                lf.setProperty(ListIndentText, indent);
        }
    }
    if (ordered) {
        const int start = cmark_node_get_list_start(node);
        lf.setProperty(ListStart, start);
        lf.setNumberSuffix(cmark_node_get_list_delim(node) == CMARK_PAREN_DELIM
                               ? QStringLiteral(")")
                               : QStringLiteral("."));
        int items = 0;
        bool same = true;
        for (cmark_node *item = cmark_node_first_child(node); item; item = cmark_node_next(item)) {
            const int line = cmark_node_get_start_line(item);
            if (!hasLine(line)) {
                same = false;
                break;
            }
            const QString text = lineAt(line);
            int i = byteColumnToIndex(text, cmark_node_get_start_column(item));
            int j = i;
            while (j < text.size() && text[j].isDigit())
                ++j;
            bool ok = false;
            const int number = text.mid(i, j - i).toInt(&ok);
            if (!ok || number != start) {
                same = false;
                break;
            }
            ++items;
        }
        if (same && items >= 2)
            lf.setProperty(SameNumber, true);
    }
    ctx.listFormats.append(lf);
    ctx.lists.append(nullptr);
}

void Walk::enterItem(cmark_node *node)
{
    if (ctx.listFormats.isEmpty())
        return;
    ctx.itemPending = true;
    ctx.startBlock(baseBlockFormat(ctx));
    if (ctx.lists.last())
        ctx.lists.last()->add(ctx.cursor->block());
    else
        ctx.lists.last() = ctx.cursor->createList(ctx.listFormats.last());
    itemStart = true;
    cmark_node *child = cmark_node_first_child(node);
    if (child && cmark_node_get_type(child) != CMARK_NODE_PARAGRAPH
        && cmark_node_get_type(child) != CMARK_NODE_BLOCK_QUOTE
        && cmark_node_get_start_line(child) == cmark_node_get_start_line(node)) {
        QTextBlockFormat f = ctx.cursor->blockFormat();
        f.setProperty(ItemLeadBlock, true);
        ctx.cursor->setBlockFormat(f);
    }
}

void Walk::enterCodeBlock(cmark_node *node)
{
    itemStart = false;
    if (ctx.cursor->blockFormat().hasProperty(QTextFormat::BlockCodeFence))
        ctx.insertSeparatorBlock(ctx.quoteDepth);
    const QString info = restoreAll(fromUtf8(cmark_node_get_fence_info(node)));
    QString literal = restoreAll(fromUtf8(cmark_node_get_literal(node)));
    const int codeLines = int(literal.count(u'\n'));
    if (literal.endsWith(u'\n'))
        literal.chop(1);
    const int s = cmark_node_get_start_line(node);
    const QStringList lines = literal.split(u'\n');
    // A fenced block starts at its fence, an indented one at its first code line; reading the
    // node's own column keeps a quote or list marker before it out of the way.
    const QString atColumn = fromStartColumn(node);
    QString fence = fenceRun(atColumn.trimmed());
    const bool fenced = !fence.isEmpty() && !(codeLines > 0 && atColumn == lines.first());
    if (!fenced)
        fence.clear();
    if (fence.isEmpty())
        fence = QStringLiteral("```");
    const bool indented = !fenced && info.isEmpty();
    for (int k = 0; k < lines.size(); ++k) {
        QTextBlockFormat f = baseBlockFormat(ctx);
        f.setProperty(QTextFormat::BlockCodeFence, fence);
        if (indented) {
            f.setProperty(IndentedCode, true);
            const QString source = lineAt(s + k);
            if (source.endsWith(lines[k])) {
                const QString before = source.left(source.size() - lines[k].size());
                if (before.endsWith(u'\t'))
                    f.setProperty(CodeIndentTab, QStringLiteral("\t"));
            }
        }
        if (k == 0 && !info.isEmpty())
            f.setProperty(QTextFormat::BlockCodeLanguage, info);
        if (fenced && codeLines == 0)
            f.setProperty(EmptyCode, true);
        ctx.startBlock(f);
        ctx.cursor->insertText(lines[k], QTextCharFormat());
    }
}

void Walk::enterHtml(cmark_node *node, bool block)
{
    QString raw = restoreAll(fromUtf8(cmark_node_get_literal(node)));
    while (raw.endsWith(u'\n'))
        raw.chop(1);
    if (raw.isEmpty())
        return;
    if (block) {
        itemStart = false;
        // cmark's end line of an HTML block can be off by one or lie before its start; the
        // literal tells how many lines the block has.
        const int s = cmark_node_get_start_line(node);
        if (s > 0)
            ctx.nodeEndLine = ctx.lineOffset + s - 1 + int(raw.count(u'\n'));
        ctx.startBlock(baseBlockFormat(ctx));
    }
    static const QRegularExpression lineBreak(QStringLiteral("^<br\\s*/?>$"),
                                              QRegularExpression::CaseInsensitiveOption);
    QTextCharFormat c = fmt;
    c.setProperty(RawSource, raw);
    c.setProperty(SpanKind, int(RunKind::Raw));
    if (lineBreak.match(raw).hasMatch()) {
        c.setProperty(DisplayText, QString(kLineBreak));
        ctx.cursor->insertText(QString(kLineBreak), c);
    } else if (raw.contains(u'\n')) {
        QString shown = raw;
        shown.replace(u'\n', kLineBreak);
        c.setProperty(DisplayText, shown);
        ctx.cursor->insertText(shown, c);
    } else {
        ctx.cursor->insertText(raw, c);
    }
}

void Walk::enterHeading(cmark_node *node)
{
    itemStart = false;
    const int level = cmark_node_get_heading_level(node);
    QTextBlockFormat f = baseBlockFormat(ctx);
    f.setProperty(QTextFormat::HeadingLevel, level);
    // Read from the node's own column so that a quote or list marker before it does not count.
    const QString t = fromStartColumn(node).trimmed();
    if (t.startsWith(u'#')) {
        static const QRegularExpression closing(QStringLiteral("(?:^|[ \\t])#+$"));
        int open = 0;
        while (open < t.size() && t[open] == u'#')
            ++open;
        const QString rest = t.mid(open);
        if (rest.endsWith(u'#') && level < t.count(u'#') && closing.match(rest).hasMatch())
            f.setProperty(ClosingHashes, 1);
    } else {
        f.setProperty(SetextHeading, 1);
        static const QRegularExpression underline(QStringLiteral("^[ ]*(=+|-+)[ \\t]*$"));
        const int s = cmark_node_get_start_line(node);
        for (int line = s + 1; line <= s + 64 && hasLine(line); ++line) {
            const QString candidate = stripQuoteMarks(lineAt(line));
            if (underline.match(candidate).hasMatch()) {
                int lead = 0;
                while (lead < candidate.size() && candidate[lead] == u' ')
                    ++lead;
                f.setProperty(SetextUnderline, candidate.mid(lead));
                break;
            }
        }
    }
    ctx.startBlock(f);
    weights.append(fmt.property(QTextFormat::FontWeight));
    fmt.setFontWeight(QFont::Bold);
}

void Walk::enterThematicBreak(cmark_node *node)
{
    itemStart = false;
    QTextBlockFormat f = baseBlockFormat(ctx);
    f.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth, 1);
    const QString rule = fromStartColumn(node).trimmed();
    if (!rule.isEmpty())
        f.setProperty(RuleSource, rule);
    ctx.startBlock(f);
}

void Walk::enterText(cmark_node *node)
{
    QString t = restoreText(fromUtf8(cmark_node_get_literal(node)));
    if (itemStart) {
        itemStart = false;
        bool checked = false;
        bool upper = false;
        if (mdext::stripTaskMarker(t, &checked, &upper)) {
            QTextBlockFormat f = ctx.cursor->blockFormat();
            f.setProperty(QTextFormat::BlockMarker,
                          int(checked ? QTextBlockFormat::MarkerType::Checked
                                      : QTextBlockFormat::MarkerType::Unchecked));
            if (upper)
                f.setProperty(TaskUpperX, 1);
            ctx.cursor->setBlockFormat(f);
        }
    }
    QTextCharFormat c = fmt;
    if (!link.isEmpty()) {
        c.setAnchor(true);
        c.setAnchorHref(link);
        if (!linkTitle.isEmpty())
            c.setProperty(LinkTitle, linkTitle);
        if (autolink)
            c.setProperty(Autolink, true);
    }
    int pos = 0;
    for (int i = 0; i < t.size(); ++i) {
        int length = 0;
        QTextCharFormat e = c;
        QString shown;
        const int escape = mdext::escapePlaceholderAt(t, i, &length);
        if (escape >= 0 && escape < escapes.size()) {
            const QString run = escapes[escape];
            shown = mdext::unescapeRun(run);
            e.setProperty(RawSource, run);
            e.setProperty(SpanKind, int(RunKind::Escape));
        } else {
            const int entity = entityPlaceholderAt(t, i, &length);
            if (entity < 0 || entity >= entities.size())
                continue;
            shown = decodeEntity(entities[entity]);
            e.setProperty(RawSource, entities[entity]);
            e.setProperty(SpanKind, int(RunKind::Raw));
        }
        if (pos < i)
            ctx.insertInline(t.mid(pos, i - pos), c);
        e.setProperty(DisplayText, shown);
        ctx.cursor->insertText(shown, e);
        ctx.firstBlock = false;
        pos = i + length;
        i = pos - 1;
    }
    if (pos < t.size() || t.isEmpty())
        ctx.insertInline(t.mid(pos), c);
}

void Walk::enterBreak(bool hard)
{
    QTextCharFormat b = fmt;
    // A break inside link text belongs to the link, which stays one link when written back.
    if (!link.isEmpty()) {
        b.setAnchor(true);
        b.setAnchorHref(link);
        if (!linkTitle.isEmpty())
            b.setProperty(LinkTitle, linkTitle);
        if (autolink)
            b.setProperty(Autolink, true);
    }
    const int i = ctx.blockStartLine + ctx.breakCount - ctx.lineOffset;
    const QString line = i >= 0 && i < ctx.sourceLines.size() ? ctx.sourceLines[i] : QString();
    if (hard)
        b.setProperty(HardBreakChar, line.endsWith(u'\\') ? 92 : 32);
    else if (line.endsWith(u' '))
        b.setProperty(SoftBreakSpace, true);
    ++ctx.breakCount;
    ctx.cursor->insertText(QString(kLineBreak), b);
}

void Walk::enterCode(cmark_node *node)
{
    QTextCharFormat c = fmt;
    c.setFontFixedPitch(true);
    if (!link.isEmpty()) {
        c.setAnchor(true);
        c.setAnchorHref(link);
        if (!linkTitle.isEmpty())
            c.setProperty(LinkTitle, linkTitle);
    }
    const QString literal = restoreAll(fromUtf8(cmark_node_get_literal(node)));
    ctx.cursor->insertText(wrappedCode(node, literal), c);
}

// cmark turns the line breaks of a code span that wraps into spaces; the span keeps them as
// line separators when its source lines give back the same text.
QString Walk::wrappedCode(cmark_node *node, const QString &literal) const
{
    const int s = cmark_node_get_start_line(node);
    const int e = cmark_node_get_end_line(node);
    if (s < 1 || e <= s || !hasLine(s) || !hasLine(e))
        return literal;
    QString first = fromStartColumn(node);
    int ticks = 0;
    while (ticks < first.size() && first[ticks] == u'`')
        ++ticks;
    QString candidate = restoreAll(first.mid(ticks));
    for (int line = s + 1; line <= e; ++line) {
        const QString text = stripQuoteMarks(lineAt(line));
        int lead = 0;
        while (lead < text.size() && text[lead].isSpace())
            ++lead;
        candidate += kLineBreak + restoreAll(text.mid(lead));
    }
    QString flat = candidate;
    flat.replace(kLineBreak, u' ');
    // One space may have been taken from each end of the span.
    for (int skip = 0; skip <= 1; ++skip) {
        if (flat.mid(skip, literal.size()) == literal)
            return candidate.mid(skip, literal.size());
    }
    return literal;
}

void Walk::enterEmphasis(cmark_node *node, bool strong, bool enter)
{
    if (enter) {
        emphasisChars.append(fmt.property(EmphasisChar));
        if (charAtStart(node) == u'_')
            fmt.setProperty(EmphasisChar, 95);
        else
            fmt.clearProperty(EmphasisChar);
    } else {
        // Back to the character of the enclosing emphasis, so that "**a _b_ c**" keeps "*" on c.
        const QVariant before = emphasisChars.isEmpty() ? QVariant() : emphasisChars.takeLast();
        if (before.isValid())
            fmt.setProperty(EmphasisChar, before);
        else
            fmt.clearProperty(EmphasisChar);
    }
    if (strong) {
        if (enter) {
            weights.append(fmt.property(QTextFormat::FontWeight));
            fmt.setFontWeight(QFont::Bold);
        } else {
            restoreWeight();
        }
    } else {
        fmt.setFontItalic(enter);
    }
    if (!enter && !fmt.fontItalic() && fmt.fontWeight() < QFont::Bold)
        fmt.clearProperty(EmphasisChar);
}

// False when the link was taken whole and its children must be skipped.
bool Walk::enterLink(cmark_node *node)
{
    link = restoreAll(fromUtf8(cmark_node_get_url(node)));
    linkTitle = restoreAll(fromUtf8(cmark_node_get_title(node)));
    autolink = false;
    if (cmark_node *child = cmark_node_first_child(node)) {
        // cmark misplaces the start of an autolink inside containers; its text is placed right.
        const int line = cmark_node_get_start_line(child);
        const QString text = lineAt(line);
        const int i = byteColumnToIndex(text, cmark_node_get_start_column(child));
        autolink = hasLine(line) && i > 0 && i <= text.size() && text[i - 1] == u'<';
        if (!autolink && cmark_node_get_type(child) == CMARK_NODE_TEXT && !cmark_node_next(child)) {
            // Inline positions are unreliable in indented lines; look for the bracketed form.
            const QString shown = fromUtf8(cmark_node_get_literal(child));
            autolink = (shown == link || QStringLiteral("mailto:") + shown == link)
                       && text.contains(u'<' + shown + u'>');
        }
        return true;
    }
    QString source;
    const int s = cmark_node_get_start_line(node);
    if (s >= 1 && s == cmark_node_get_end_line(node) && hasLine(s)) {
        const QByteArray bytes = lineAt(s).toUtf8();
        const int from = cmark_node_get_start_column(node) - 1;
        const int to = cmark_node_get_end_column(node);
        if (from >= 0 && to > from && to <= bytes.size())
            source = restoreAll(QString::fromUtf8(bytes.mid(from, to - from)));
    }
    if (!source.startsWith(QLatin1String("[](")) || !source.endsWith(u')')) {
        const QString title = restoreAll(fromUtf8(cmark_node_get_title(node)));
        source = QStringLiteral("[](") + link
                 + (title.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(title))
                 + QLatin1Char(')');
    }
    QTextCharFormat c = fmt;
    c.setProperty(RawSource, source);
    c.setProperty(SpanKind, int(RunKind::Raw));
    ctx.cursor->insertText(source, c);
    link.clear();
    return false;
}

void Walk::enterImage(cmark_node *node)
{
    QTextImageFormat image;
    image.setName(restoreAll(fromUtf8(cmark_node_get_url(node))));
    // The alt text is every literal under the image: cmark splits it at brackets and marks.
    QString alt;
    cmark_iter *it = cmark_iter_new(node);
    cmark_event_type ev;
    while ((ev = cmark_iter_next(it)) != CMARK_EVENT_DONE) {
        cmark_node *child = cmark_iter_get_node(it);
        if (ev != CMARK_EVENT_ENTER || child == node)
            continue;
        const cmark_node_type type = cmark_node_get_type(child);
        if (type == CMARK_NODE_TEXT || type == CMARK_NODE_CODE || type == CMARK_NODE_HTML_INLINE)
            alt += restoreAll(fromUtf8(cmark_node_get_literal(child)));
        else if (type == CMARK_NODE_SOFTBREAK || type == CMARK_NODE_LINEBREAK)
            alt += u' ';
    }
    cmark_iter_free(it);
    int width = 0;
    int height = 0;
    alt = mdext::splitSizeSuffix(alt, &width, &height);
    image.setProperty(QTextFormat::ImageAltText, alt);
    if (width > 0)
        image.setWidth(width);
    if (height > 0) {
        image.setHeight(height);
        image.setProperty(ImageSizeSuffix, QStringLiteral("|%1x%2").arg(width).arg(height));
    }
    const QString title = restoreAll(fromUtf8(cmark_node_get_title(node)));
    if (!title.isEmpty())
        image.setProperty(QTextFormat::ImageTitle, title);
    if (!link.isEmpty()) {
        image.setAnchor(true);
        image.setAnchorHref(link);
    }
    ctx.cursor->insertImage(image);
}

void Walk::run(cmark_node *root)
{
    fmt = ctx.baseCharFormat;
    cmark_iter *it = cmark_iter_new(root);
    cmark_event_type ev;
    while ((ev = cmark_iter_next(it)) != CMARK_EVENT_DONE) {
        cmark_node *node = cmark_iter_get_node(it);
        const bool enter = ev == CMARK_EVENT_ENTER;
        if (enter) {
            const int s = cmark_node_get_start_line(node);
            const int e = cmark_node_get_end_line(node);
            if (s > 0)
                ctx.nodeStartLine = ctx.lineOffset + s - 1;
            if (e > 0)
                ctx.nodeEndLine = ctx.lineOffset + qMax(e, s) - 1;
        }
        const cmark_node_type type = cmark_node_get_type(node);
        // Only a text node can begin with a task box; any other inline content ends the chance.
        if (enter && type >= CMARK_NODE_FIRST_INLINE && type != CMARK_NODE_TEXT)
            itemStart = false;
        switch (type) {
        case CMARK_NODE_BLOCK_QUOTE:
            if (enter)
                enterBlockQuote();
            else
                --ctx.quoteDepth;
            break;
        case CMARK_NODE_LIST:
            if (enter) {
                enterList(node);
            } else if (!ctx.listFormats.isEmpty()) {
                ctx.listFormats.removeLast();
                ctx.lists.removeLast();
            }
            break;
        case CMARK_NODE_ITEM:
            if (enter)
                enterItem(node);
            break;
        case CMARK_NODE_CODE_BLOCK:
            enterCodeBlock(node);
            break;
        case CMARK_NODE_HTML_BLOCK:
            enterHtml(node, true);
            break;
        case CMARK_NODE_HTML_INLINE:
            enterHtml(node, false);
            break;
        case CMARK_NODE_PARAGRAPH:
            if (enter) {
                if (!itemStart)
                    ctx.startBlock(baseBlockFormat(ctx));
            } else {
                itemStart = false;
            }
            break;
        case CMARK_NODE_HEADING:
            if (enter) {
                enterHeading(node);
            } else {
                restoreWeight();
            }
            break;
        case CMARK_NODE_THEMATIC_BREAK:
            enterThematicBreak(node);
            break;
        case CMARK_NODE_TEXT:
            enterText(node);
            break;
        case CMARK_NODE_SOFTBREAK:
            enterBreak(false);
            break;
        case CMARK_NODE_LINEBREAK:
            enterBreak(true);
            break;
        case CMARK_NODE_CODE:
            enterCode(node);
            break;
        case CMARK_NODE_EMPH:
            enterEmphasis(node, false, enter);
            break;
        case CMARK_NODE_STRONG:
            enterEmphasis(node, true, enter);
            break;
        case CMARK_NODE_LINK:
            if (enter) {
                if (!enterLink(node))
                    cmark_iter_reset(it, node, CMARK_EVENT_EXIT);
            } else {
                link.clear();
                autolink = false;
            }
            break;
        case CMARK_NODE_IMAGE:
            if (enter) {
                enterImage(node);
                cmark_iter_reset(it, node, CMARK_EVENT_EXIT);
            }
            break;
        default:
            break;
        }
    }
    cmark_iter_free(it);
}

} // namespace

int byteColumnToIndex(const QString &line, int column)
{
    const int target = column - 1;
    const int n = int(line.size());
    int bytes = 0;
    int i = 0;
    while (i < n) {
        if (bytes >= target)
            return i;
        const char16_t c = line[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < n
            && QChar::isLowSurrogate(line[i + 1].unicode())) {
            bytes += 4;
            i += 2;
        } else {
            bytes += c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
            ++i;
        }
    }
    return n;
}

void insertMarkdown(const QString &text, ReadContext &context)
{
    Walk walk(context);
    QString parsed = mdext::protectFootnoteDefinitions(text, &walk.labels);
    parsed = mdext::protectInline(parsed, &walk.escapes, &walk.maths);
    parsed = protectOtherEscapes(parsed, &walk.escapes);
    parsed = protectEntities(parsed, &walk.entities);
    parsed = protectLinkDefinitions(parsed, &walk.entities);
    const QByteArray utf8 = parsed.toUtf8();
    cmark_node *root
        = cmark_parse_document(utf8.constData(), size_t(utf8.size()), CMARK_OPT_SOURCEPOS);
    if (!root)
        return;
    context.sourceLines = parsed.split(u'\n');
    walk.run(root);
    cmark_node_free(root);
}

void flushPendingLines(QStringList &pending, ReadContext &context, int firstLine)
{
    if (pending.isEmpty())
        return;
    context.lineOffset = firstLine + context.bodyFirstLine;
    context.nodeStartLine = context.lineOffset;
    context.nodeEndLine = context.lineOffset + int(pending.size()) - 1;
    const mdtable::Table table = mdtable::parse(pending);
    if (table.hasAlignmentRow && !table.rows.isEmpty() && table.columnCount >= 1) {
        context.insertGapBlocks(QTextBlockFormat());
        insertTable(table, context);
        context.lastEndLine = context.nodeEndLine;
    } else {
        insertMarkdown(pending.join(u'\n'), context);
    }
    pending.clear();
}

} // namespace wysiwyg
