#include "editors/markdown/preview/mdpreview.h"

#include "app/text/frontmatter.h"
#include "editors/markdown/dialect/mdext.h"
#include "editors/markdown/markdownhost.h"
#include "editors/markdown/services/mdtable.h"

#include <QRegularExpression>

#include <cmark.h>

#include <cstdlib>
#include <cstring>

namespace mdpreview {

namespace {

using RE = QRegularExpression;

const RE &tocLine()
{
    static const RE re(QStringLiteral(R"(^\s*\[\[?\s*toc\s*\]\]?\s*$)"), RE::CaseInsensitiveOption);
    return re;
}

const RE &calloutOpen()
{
    static const RE re(QStringLiteral(R"(^\s*>\s?\[!(\w+)\][-+]?\s*(.*)$)"));
    return re;
}

const RE &quoteLine()
{
    static const RE re(QStringLiteral(R"(^\s*>\s?(.*)$)"));
    return re;
}

const RE &containerOpen()
{
    static const RE re(QStringLiteral(R"(^\s*:::[ \t]*([A-Za-z]+)(?:\[([^\]]*)\])?[ \t]*(.*)$)"));
    return re;
}

const RE &containerClose()
{
    static const RE re(QStringLiteral(R"(^\s*:::\s*$)"));
    return re;
}

const RE &admonitionOpen()
{
    static const RE re(QStringLiteral(
        R"lit(^(\s*)(?:!!!|\?\?\?\+?)[ \t]+([A-Za-z][\w-]*)(?:[ \t]+"([^"]*)")?[ \t]*$)lit"));
    return re;
}

const RE &definitionLine()
{
    static const RE re(QStringLiteral(R"(^:[ \t]+(.+)$)"));
    return re;
}

QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

struct Scanner
{
    const QStringList &lines;
    QString html;
    QStringList pendingMarkdown;
    QStringList pendingTable;

    void flushMarkdown()
    {
        if (pendingMarkdown.isEmpty())
            return;
        html += renderBlock(pendingMarkdown.join(QLatin1Char('\n')));
        pendingMarkdown.clear();
    }
    void flushTable()
    {
        if (pendingTable.isEmpty())
            return;
        html += renderTable(pendingTable);
        pendingTable.clear();
    }
    void flush()
    {
        flushMarkdown();
        flushTable();
    }

    // Each rule returns the index of the line after what it consumed, or -1 when it does not
    // apply.
    int displayMath(int i)
    {
        const QString trimmed = lines[i].trimmed();
        const auto [open, close] = mdext::mathBlockDelimiters(trimmed);
        if (open.isEmpty())
            return -1;
        QString formula;
        QStringList kept{lines[i]};
        int next = i + 1;
        if (trimmed.size() >= open.size() + close.size() && trimmed.endsWith(close)) {
            formula = trimmed.mid(open.size(), trimmed.size() - open.size() - close.size());
        } else {
            QStringList collected;
            bool closed = false;
            for (int k = i + 1; k < lines.size(); ++k) {
                kept.append(lines[k]);
                const QString t = lines[k].trimmed();
                if (t.endsWith(close)) {
                    collected.append(t.left(t.size() - close.size()));
                    next = k + 1;
                    closed = true;
                    break;
                }
                collected.append(lines[k]);
            }
            if (!closed) {
                flush();
                html += QStringLiteral("<p>") + escaped(lines[i]) + QStringLiteral("</p>\n");
                return i + 1;
            }
            formula = collected.join(QLatin1Char('\n')).trimmed();
        }
        flush();
        QString drawing;
        QString problem;
        if (!formula.isEmpty() && painters().math)
            drawing = painters().math(formula, true, &problem);
        if (!drawing.isEmpty()) {
            html += drawing;
        } else {
            html += QStringLiteral("<p>") + escaped(kept.join(QLatin1Char('\n')))
                    + QStringLiteral("</p>\n");
            if (!problem.isEmpty())
                html += QStringLiteral("<p><small><i>%1</i></small></p>\n").arg(escaped(problem));
        }
        return next;
    }

    int details(int i)
    {
        if (!QStringView(lines[i]).trimmed().startsWith(QLatin1String("<details"),
                                                        Qt::CaseInsensitive))
            return -1;
        int last = int(lines.size()) - 1;
        for (int k = i; k < lines.size(); ++k) {
            if (lines[k].contains(QLatin1String("</details>"), Qt::CaseInsensitive)) {
                last = k;
                break;
            }
        }
        flush();
        html += renderDetails(lines.mid(i, last - i + 1).join(QLatin1Char('\n')));
        return last + 1;
    }

    int calloutQuote(int i)
    {
        if (!mdext::holds(lines[i], QLatin1String("[!")))
            return -1;
        const QRegularExpressionMatch m = calloutOpen().match(lines[i]);
        if (!m.hasMatch())
            return -1;
        QStringList body;
        int k = i + 1;
        for (; k < lines.size(); ++k) {
            const QRegularExpressionMatch q = quoteLine().match(lines[k]);
            if (!q.hasMatch())
                break;
            body.append(q.captured(1));
        }
        flush();
        html += renderCallout(m.captured(1), m.captured(2).trimmed(), body);
        return k;
    }

    int container(int i)
    {
        if (!mdext::holds(lines[i], QLatin1String(":::")))
            return -1;
        const QRegularExpressionMatch m = containerOpen().match(lines[i]);
        if (!m.hasMatch())
            return -1;
        QStringList body;
        int k = i + 1;
        for (; k < lines.size(); ++k) {
            if (containerClose().match(lines[k]).hasMatch()) {
                ++k;
                break;
            }
            body.append(lines[k]);
        }
        const QString title
            = m.captured(2).isEmpty() ? m.captured(3).trimmed() : m.captured(2).trimmed();
        flush();
        html += renderCallout(m.captured(1), title, body);
        return k;
    }

    int admonition(int i)
    {
        if (!mdext::holds(lines[i], QLatin1String("!!!"))
            && !mdext::holds(lines[i], QLatin1String("???")))
            return -1;
        const QRegularExpressionMatch m = admonitionOpen().match(lines[i]);
        if (!m.hasMatch())
            return -1;
        const int n = int(m.captured(1).size());
        QStringList collected;
        int k = i + 1;
        for (; k < lines.size(); ++k) {
            if (lines[k].trimmed().isEmpty()) {
                collected.append(QString());
                continue;
            }
            if (indentOf(lines[k]) <= n)
                break;
            collected.append(lines[k]);
        }
        while (!collected.isEmpty() && collected.last().isEmpty()) {
            collected.removeLast();
            --k;
        }
        int least = -1;
        for (const QString &line : collected) {
            if (!line.isEmpty())
                least = least < 0 ? indentOf(line) : qMin(least, indentOf(line));
        }
        for (QString &line : collected) {
            if (!line.isEmpty())
                line = line.mid(least);
        }
        flush();
        html += renderCallout(m.captured(2), m.captured(3).trimmed(), collected);
        return k;
    }

    int definitionList(int i)
    {
        if (i + 1 >= lines.size() || !lines[i + 1].startsWith(u':'))
            return -1;
        const QString trimmed = lines[i].trimmed();
        if (trimmed.isEmpty())
            return -1;
        if (!definitionLine().match(lines[i + 1]).hasMatch() || continuesTable(lines[i]))
            return -1;
        const QChar first = trimmed.at(0);
        if (first == u'<' || first == u'#' || first == u'>' || first == u':')
            return -1;
        flush();
        html += QStringLiteral("<dl><dt>%1</dt>").arg(renderInline(trimmed));
        int k = i + 1;
        for (; k < lines.size(); ++k) {
            const QRegularExpressionMatch d = definitionLine().match(lines[k]);
            if (!d.hasMatch())
                break;
            html += QStringLiteral("<dd>%1</dd>").arg(renderInline(d.captured(1).trimmed()));
        }
        html += QStringLiteral("</dl>");
        return k;
    }

    void run()
    {
        mdext::FenceState fence;
        for (int i = 0; i < lines.size();) {
            const QString &line = lines[i];
            mdext::fenceStep(fence, line);
            const bool inFence = fence.fenceLength > 0;
            if (!inFence) {
                if (line.contains(QLatin1Char('[')) && tocLine().match(line).hasMatch()) {
                    flush();
                    html += tocMarker();
                    ++i;
                    continue;
                }
                int next = displayMath(i);
                if (next < 0)
                    next = details(i);
                if (next < 0)
                    next = calloutQuote(i);
                if (next < 0)
                    next = container(i);
                if (next < 0)
                    next = admonition(i);
                if (next < 0)
                    next = definitionList(i);
                if (next >= 0) {
                    // The consumed lines never hold a fence that the tracker must see.
                    i = next;
                    continue;
                }
            }
            bool tableLine = false;
            if (!inFence) {
                if (!pendingTable.isEmpty())
                    tableLine = continuesTable(line);
                else
                    tableLine = line.contains(QLatin1Char('|')) && i + 1 < lines.size()
                                && mdtable::isTableStart(mdext::maskSpans(line, u'x'),
                                                         mdext::maskSpans(lines[i + 1], u'x'));
            }
            if (tableLine) {
                flushMarkdown();
                pendingTable.append(line);
            } else {
                flushTable();
                pendingMarkdown.append(line);
            }
            ++i;
        }
        flush();
    }
};

QString stripParagraph(QString html)
{
    html = html.trimmed();
    if (html.startsWith(QLatin1String("<p>")) && html.endsWith(QLatin1String("</p>")))
        html = html.mid(3, html.size() - 7);
    return html;
}

} // namespace

Painters &painters()
{
    static Painters p;
    return p;
}

const QString &tocMarker()
{
    static const QString marker = QChar(1) + QStringLiteral("ZU_TOC") + QChar(1);
    return marker;
}

// Qt's rich text takes time that grows with the square of the nesting depth: a note of ten
// thousand nested list items would freeze the window. Lists and quotes deeper than this are
// shown at this depth.
constexpr int MaxNesting = 32;

bool isNestingTag(const char *tag, qsizetype length, bool *closing)
{
    *closing = length > 0 && tag[0] == '/';
    const char *name = *closing ? tag + 1 : tag;
    const qsizetype size = *closing ? length - 1 : length;
    auto is = [&](const char *word) {
        const qsizetype n = qsizetype(std::strlen(word));
        return size >= n && std::strncmp(name, word, size_t(n)) == 0
               && (size == n || name[n] == ' ' || name[n] == '>');
    };
    return is("ul") || is("ol") || is("blockquote");
}

// Drops the list and quote tags below MaxNesting, keeping their text, in one pass.
QByteArray capNesting(const char *html)
{
    QByteArray out;
    out.reserve(qsizetype(std::strlen(html)));
    int depth = 0;
    for (const char *p = html; *p;) {
        if (*p != '<') {
            const char *next = std::strchr(p, '<');
            const qsizetype n = next ? next - p : qsizetype(std::strlen(p));
            out.append(p, n);
            p += n;
            continue;
        }
        const char *end = std::strchr(p, '>');
        if (!end) {
            out.append(p);
            break;
        }
        bool closing = false;
        bool keep = true;
        if (isNestingTag(p + 1, end - p - 1, &closing)) {
            if (closing) {
                keep = depth <= MaxNesting;
                depth = std::max(0, depth - 1);
            } else {
                ++depth;
                keep = depth <= MaxNesting;
            }
        }
        if (keep)
            out.append(p, end - p + 1);
        p = end + 1;
    }
    return out;
}

int nestingTagCount(const char *html)
{
    int count = 0;
    for (const char *p = std::strstr(html, "<ul"); p; p = std::strstr(p + 3, "<ul"))
        ++count;
    for (const char *p = std::strstr(html, "<blockquote"); p; p = std::strstr(p + 3, "<blockquote"))
        ++count;
    for (const char *p = std::strstr(html, "<ol"); p; p = std::strstr(p + 3, "<ol"))
        ++count;
    return count;
}

QString cmarkHtml(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    char *out = cmark_markdown_to_html(utf8.constData(), size_t(utf8.size()), CMARK_OPT_UNSAFE);
    if (!out)
        return {};
    const QString html = nestingTagCount(out) > MaxNesting ? QString::fromUtf8(capNesting(out))
                                                           : QString::fromUtf8(out);
    std::free(out);
    return html;
}

QString renderBlock(const QString &text)
{
    static const RE open(QStringLiteral(R"((<li>\s*(?:<p>)?\s*)\[ \]\s)"));
    static const RE done(QStringLiteral(R"((<li>\s*(?:<p>)?\s*)\[[xX]\]\s)"));
    QString html = cmarkHtml(text);
    if (html.contains(QLatin1String("<li>"))) {
        html.replace(open, QStringLiteral("\\1") + QChar(0x2B1C) + QLatin1Char(' '));
        html.replace(done, QStringLiteral("\\1") + QChar(0x2705) + QLatin1Char(' '));
    }
    return html;
}

QString renderInline(const QString &text)
{
    return stripParagraph(cmarkHtml(text));
}

namespace {

// Whether a single line is a paragraph on its own whatever stands around it, after a blank
// line: it opens no other block (heading, quote, list, rule, fence, HTML) and defines no link
// reference. Doubtful lines say no and are rendered alone.
bool paragraphAnywhere(const QString &text)
{
    if (text.isEmpty() || text.contains(u'\n') || text.contains(u'\r'))
        return false;
    const QChar c = text.at(0);
    const auto spaceAt = [&](qsizetype i) {
        return i >= text.size() || text.at(i) == u' ' || text.at(i) == u'\t';
    };
    const auto onlyOf = [&](QChar mark) {
        for (const QChar x : text) {
            if (x != mark && x != u' ' && x != u'\t')
                return false;
        }
        return true;
    };
    if (c.isSpace())
        return false;
    if (c >= u'0' && c <= u'9') {
        qsizetype n = 0;
        while (n < text.size() && text.at(n) >= u'0' && text.at(n) <= u'9')
            ++n;
        return !(n <= 9 && n < text.size() && (text.at(n) == u'.' || text.at(n) == u')')
                 && spaceAt(n + 1));
    }
    switch (c.unicode()) {
    case '#': {
        qsizetype n = 0;
        while (n < text.size() && text.at(n) == u'#')
            ++n;
        return !(n <= 6 && spaceAt(n));
    }
    case '-':
    case '+':
    case '*':
        return !spaceAt(1) && !onlyOf(c);
    case '_':
        return !onlyOf(c);
    case '>':
    case '<':
    case '[':
        return false;
    case '`':
        return !text.startsWith(QLatin1String("```"));
    case '~':
        return !text.startsWith(QLatin1String("~~~"));
    default:
        return true;
    }
}

} // namespace

QStringList renderInlines(const QStringList &texts)
{
    QStringList out(texts.size());
    QList<qsizetype> batched;
    QByteArray document;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (!paragraphAnywhere(texts[i]))
            continue;
        if (!batched.isEmpty())
            document += "\n\n";
        document += texts[i].toUtf8();
        batched.append(i);
    }
    bool done = false;
    if (batched.size() > 1) {
        // One paragraph a text: "<p>a</p>\n<p>b</p>\n". An inline's HTML never holds a line
        // break, so the paragraphs split cleanly.
        char *html = cmark_markdown_to_html(
            document.constData(), size_t(document.size()), CMARK_OPT_UNSAFE);
        if (html) {
            const QByteArrayView all(html);
            if (nestingTagCount(html) <= MaxNesting && all.startsWith("<p>")
                && all.endsWith("</p>\n")) {
                const QByteArrayView inner = all.sliced(3, all.size() - 8);
                QList<QByteArrayView> parts;
                qsizetype from = 0;
                while (true) {
                    const qsizetype at = inner.indexOf(QByteArrayView("</p>\n<p>"), from);
                    if (at < 0) {
                        parts.append(inner.sliced(from));
                        break;
                    }
                    parts.append(inner.sliced(from, at - from));
                    from = at + 8;
                }
                if (parts.size() == batched.size()) {
                    for (qsizetype k = 0; k < parts.size(); ++k)
                        out[batched[k]] = QString::fromUtf8(parts[k]);
                    done = true;
                }
            }
            std::free(html);
        }
    }
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (done && paragraphAnywhere(texts[i]))
            continue;
        out[i] = renderInline(texts[i]);
    }
    return out;
}

bool continuesTable(const QString &line)
{
    return line.contains(QLatin1Char('|')) && mdtable::isTableRow(mdext::maskSpans(line, u'x'));
}

int indentOf(const QString &line)
{
    int n = 0;
    while (n < line.size() && (line[n] == u' ' || line[n] == u'\t'))
        ++n;
    return n;
}

QString renderTable(const QStringList &lines)
{
    const mdtable::Table t = mdtable::parse(lines);
    if (!t.hasAlignmentRow)
        return cmarkHtml(lines.join(QLatin1Char('\n')));
    // Every cell's inline HTML from one parser run.
    QStringList texts;
    for (int j = 0; j < t.rows.size(); ++j) {
        for (int c = 0; c < t.columnCount; ++c) {
            const QString text = c < t.rows[j].size() ? t.rows[j][c] : QString();
            if (!text.isEmpty())
                texts.append(text);
        }
    }
    const QStringList cells = renderInlines(texts);
    qsizetype next = 0;
    QString html = QStringLiteral(R"(<table border="1" cellspacing="0" cellpadding="4">)");
    for (int j = 0; j < t.rows.size(); ++j) {
        html += QStringLiteral("<tr>");
        const QString cell = j == 0 ? QStringLiteral("th") : QStringLiteral("td");
        for (int c = 0; c < t.columnCount; ++c) {
            const QString text = c < t.rows[j].size() ? t.rows[j][c] : QString();
            const int align = t.alignments.value(c);
            const QString attr = align == 2   ? QStringLiteral(R"( align="center")")
                                 : align == 3 ? QStringLiteral(R"( align="right")")
                                              : QString();
            html += QStringLiteral("<%1%2>%3</%1>")
                        .arg(cell, attr, text.isEmpty() ? QString() : cells[next++]);
        }
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table>");
    return html;
}

QString render(const QString &markdown,
               Source source,
               const QColor &codeBackground,
               const QList<QColor> &syntaxColors,
               int width,
               const QColor &textColor)
{
    QString text = source == Source::Note ? frontmatter::parse(markdown).body : markdown;
    text = mdext::stripComments(text);
    QStringList maths;
    text = mdext::extractMath(text, &maths);
    const QString notes = extractFootnotes(text);
    const QStringList lines = text.split(QLatin1Char('\n'));

    Scanner scanner{lines, {}, {}, {}};
    scanner.run();
    QString html = std::move(scanner.html);
    html += notes;

    if (html.contains(tocMarker()))
        html = addHeadingAnchors(html);
    const QList<QColor> colors
        = syntaxColors.size() >= 6 ? syntaxColors : MarkdownHost::instance().syntaxColors(2);
    html = renderCodeBlocks(html, codeBackground, colors, width, maths, textColor);
    html = applyInlineExtras(html, source == Source::Note);
    html = applyImageSizes(html);
    html = renderInlineMath(html, maths);
    return html;
}

} // namespace mdpreview
