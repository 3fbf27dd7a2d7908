#include "editors/markdown/editor/markdownhighlighter.h"

#include "academic/templates/templateplaceholders.h"
#include "app/config/fonts.h"
#include "app/themes/markdownstyle.h"
#include "editors/markdown/dialect/mdext.h"
#include "editors/markdown/markdownhost.h"
#include "editors/markdown/services/callout.h"
#include "editors/markdown/services/notetags.h"

#include <QRegularExpression>
#include <QTextDocument>

namespace {

using RE = QRegularExpression;

bool inRanges(const QList<QPair<int, int>> &ranges, int p)
{
    for (const auto &r : ranges) {
        if (r.first <= p && p < r.second)
            return true;
    }
    return false;
}

bool isFrontMatterDelimiter(const QString &text)
{
    static const RE re(QStringLiteral(R"(^\s*(---|\.\.\.)\s*$)"));
    return re.match(text).hasMatch();
}

// A line opening or closing a fence: ``` or ~~~ after blanks.
bool isFence(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size()
           && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\v' || text[i] == u'\f'
               || text[i] == u'\r' || text[i] == u'\n'))
        ++i;
    const QStringView rest = QStringView(text).mid(i);
    return rest.startsWith(u"```") || rest.startsWith(u"~~~");
}

} // namespace

MarkdownHighlighter::MarkdownHighlighter(QTextDocument *document)
    : QSyntaxHighlighter(document)
{}

MarkdownColors MarkdownHighlighter::currentColors() const
{
    return m_useCustomColors ? m_customColors : MarkdownStyle::instance().colors(2);
}

bool MarkdownHighlighter::darkPalette() const
{
    const QColor t = currentColors().text;
    return 0.299 * t.redF() + 0.587 * t.greenF() + 0.114 * t.blueF() >= 0.5;
}

void MarkdownHighlighter::setActiveBlock(int blockNumber)
{
    if (blockNumber == m_activeBlock)
        return;
    const int old = m_activeBlock;
    m_activeBlock = blockNumber;
    if (!document())
        return;
    if (old >= 0) {
        const QTextBlock b = document()->findBlockByNumber(old);
        if (b.isValid())
            rehighlightBlock(b);
    }
    if (blockNumber >= 0) {
        const QTextBlock b = document()->findBlockByNumber(blockNumber);
        if (b.isValid())
            rehighlightBlock(b);
    }
}

void MarkdownHighlighter::setDimMarkup(bool on)
{
    if (on == m_dimMarkup)
        return;
    m_dimMarkup = on;
    rehighlightAll();
}

void MarkdownHighlighter::setTemplateFields(bool on)
{
    if (on == m_templateFields)
        return;
    m_templateFields = on;
    rehighlightAll();
}

void MarkdownHighlighter::setCustomColors(bool use, const MarkdownColors &colors)
{
    m_useCustomColors = use;
    m_customColors = colors;
}

QTextCharFormat MarkdownHighlighter::codeFormat() const
{
    const MarkdownColors c = currentColors();
    QTextCharFormat f;
    f.setFontFamilies(fonts::monospaceFamilies());
    f.setForeground(c.code);
    f.setBackground(c.codeBg);
    return f;
}

QTextCharFormat MarkdownHighlighter::headingFormat(int level) const
{
    static const double factors[6] = {1.8, 1.5, 1.3, 1.15, 1.05, 1.0};
    double base = 11;
    if (document() && document()->defaultFont().pointSizeF() > 0)
        base = document()->defaultFont().pointSizeF();
    QTextCharFormat f;
    f.setForeground(currentColors().heading);
    f.setFontWeight(700);
    f.setFontPointSize(factors[qBound(1, level, 6) - 1] * base);
    return f;
}

void MarkdownHighlighter::markupFormat(int start, int length, const QTextCharFormat &base)
{
    if (!m_dimMarkup || length <= 0)
        return;
    QTextCharFormat f = base;
    const MarkdownColors c = currentColors();
    f.setForeground(m_inActiveBlock ? c.markupActive : c.markupDim);
    setFormat(start, length, f);
}

bool MarkdownHighlighter::isPending(const QTextBlock &block)
{
    const int state = block.userState();
    return state >= 0 && (state & kPending);
}

int MarkdownHighlighter::stateAfter(const QString &text, int blockNumber, int previous)
{
    // The same decisions as highlightBlock() takes, without the colours.
    if (blockNumber == 0 && isFrontMatterDelimiter(text))
        return 2;
    if (previous == 2)
        return isFrontMatterDelimiter(text) ? 0 : 2;
    if (isFence(text))
        return previous == 1 ? 0 : 1;
    return previous == 1 ? 1 : 0;
}

void MarkdownHighlighter::rehighlightAll()
{
    if (!document())
        return;
    if (document()->characterCount() <= kLazyCharacters) {
        m_lazy = false;
        rehighlight();
        return;
    }
    m_lazy = true;
    m_bulk = true;
    rehighlight();
    m_bulk = false;
    emit coloursPending();
}

void MarkdownHighlighter::loadText(qsizetype characters, const std::function<void()> &load)
{
    const bool lazy = document() && characters > kLazyCharacters;
    m_lazy = lazy;
    m_bulk = lazy;
    if (lazy) {
        // Nothing is on screen yet; the editor names what is once the text is in.
        m_wantFirst = 0;
        m_wantLast = -1;
    }
    load();
    m_bulk = false;
    if (lazy)
        emit coloursPending();
}

void MarkdownHighlighter::colourWanted(int first, int last)
{
    m_wantFirst = first;
    m_wantLast = last;
    if (!m_lazy || !document())
        return;
    for (QTextBlock b = document()->findBlockByNumber(first);
         b.isValid() && b.blockNumber() <= last;
         b = b.next()) {
        // The colouring runs on through the pending blocks after this one.
        if (isPending(b))
            rehighlightBlock(b);
    }
}

int MarkdownHighlighter::colourSome(int from, int count)
{
    if (!m_lazy || !document())
        return -1;
    const int keepFirst = m_wantFirst;
    const int keepLast = m_wantLast;
    QTextBlock b = document()->findBlockByNumber(qMax(0, from));
    int seen = 0;
    for (; b.isValid() && seen < count; b = b.next(), ++seen) {
        if (!isPending(b))
            continue;
        const int n = b.blockNumber();
        m_wantFirst = n;
        m_wantLast = n + (count - seen) - 1;
        rehighlightBlock(b);
    }
    m_wantFirst = keepFirst;
    m_wantLast = keepLast;
    if (b.isValid())
        return b.blockNumber();
    // Blocks behind the pass may have gone pending again while it ran.
    for (QTextBlock p = document()->firstBlock(); p.isValid(); p = p.next()) {
        if (isPending(p))
            return p.blockNumber();
    }
    m_lazy = false;
    return -1;
}

void MarkdownHighlighter::highlightBlock(const QString &text)
{
    const int number = currentBlock().blockNumber();
    int previous = previousBlockState();
    if (previous > 0)
        previous &= kStateMask;
    if (m_lazy && (number < m_wantFirst || number > m_wantLast)) {
        const int state = stateAfter(text, number, previous);
        const int stored = currentBlockState();
        // A coloured block whose state holds is coloured again rather than dropped to pending;
        // the rest of the document after it is still right.
        if (m_bulk || stored < 0 || (stored & kPending) || (stored & kStateMask) != state) {
            setCurrentBlockState(state | kPending);
            return;
        }
    }
    m_inActiveBlock = number == m_activeBlock;
    if (number == 0 && isFrontMatterDelimiter(text)) {
        highlightFrontMatterLine(text, true);
        setCurrentBlockState(2);
        return;
    }
    if (previous == 2) {
        const bool d = isFrontMatterDelimiter(text);
        highlightFrontMatterLine(text, d);
        setCurrentBlockState(d ? 0 : 2);
        return;
    }
    if (isFence(text)) {
        setFormat(0, int(text.size()), codeFormat());
        setCurrentBlockState(previous == 1 ? 0 : 1);
        return;
    }
    if (previous == 1) {
        setFormat(0, int(text.size()), codeFormat());
        setCurrentBlockState(1);
        return;
    }
    setCurrentBlockState(0);

    static const RE heading(QStringLiteral(R"(^(#{1,6})(\s+)(.*)$)"));
    static const RE quote(QStringLiteral(R"(^(\s*>+\s?)(.*)$)"));
    static const RE list(QStringLiteral(R"(^(\s*)([-*+]|\d+\.)(\s+))"));
    Ranges skip;
    if (text.startsWith(QLatin1Char('#'))) {
        const QRegularExpressionMatch m = heading.match(text);
        if (m.hasMatch()) {
            const QTextCharFormat hf = headingFormat(int(m.capturedLength(1)));
            setFormat(0, int(text.size()), hf);
            markupFormat(0, int(m.capturedEnd(2)), hf);
            highlightTemplateFields(text);
            skip.append({0, int(m.capturedEnd(2))});
            addSkipRanges(text, skip);
            markMisspelledWords(text, skip);
            return;
        }
    }
    const QRegularExpressionMatch q
        = text.contains(QLatin1Char('>')) ? quote.match(text) : QRegularExpressionMatch();
    if (q.hasMatch()) {
        const MarkdownColors c = currentColors();
        QTextCharFormat qf;
        qf.setFontItalic(true);
        qf.setForeground(c.quote);
        const int bodyStart = int(q.capturedStart(2));
        setFormat(bodyStart, int(q.capturedLength(2)), qf);
        skip.append({0, int(q.capturedLength(1))});
        const callout::Header h = callout::parseHeader(q.captured(2));
        if (h.matched) {
            QTextCharFormat hf;
            hf.setFontWeight(700);
            hf.setForeground(callout::accentColor(callout::kindOf(h.type), darkPalette()));
            setFormat(bodyStart, int(h.text.size()), hf);
            int markerEnd = int(h.text.indexOf(QLatin1Char(']'))) + 1;
            if (markerEnd < h.text.size()
                && (h.text[markerEnd] == u'-' || h.text[markerEnd] == u'+'))
                ++markerEnd;
            skip.append({bodyStart, bodyStart + markerEnd});
        }
        markupFormat(0, int(q.capturedLength(1)), QTextCharFormat());
    } else {
        const QRegularExpressionMatch l = list.match(text);
        if (l.hasMatch()) {
            markupFormat(int(l.capturedStart(2)), int(l.capturedLength(2)), QTextCharFormat());
            skip.append({0, int(l.capturedEnd(3))});
        }
    }
    highlightInline(text, skip);
    markMisspelledWords(text, skip);
}

void MarkdownHighlighter::highlightFrontMatterLine(const QString &text, bool delimiter)
{
    const MarkdownColors c = currentColors();
    QTextCharFormat base;
    base.setFontFamilies(fonts::monospaceFamilies());
    if (delimiter) {
        if (m_dimMarkup) {
            markupFormat(0, int(text.size()), base);
        } else {
            QTextCharFormat f = base;
            f.setForeground(c.markupDim);
            setFormat(0, int(text.size()), f);
        }
        return;
    }
    static const RE keyLine(QStringLiteral(R"(^(\s*)([^:\s][^:]*?)(\s*:)(\s*)(.*)$)"));
    const QRegularExpressionMatch m = keyLine.match(text);
    if (m.hasMatch()) {
        setFormat(0, int(text.size()), base);
        QTextCharFormat key = base;
        key.setForeground(c.link);
        setFormat(int(m.capturedStart(2)), int(m.capturedLength(2)), key);
        QTextCharFormat value = base;
        value.setForeground(c.quote);
        setFormat(int(m.capturedStart(5)), int(m.capturedLength(5)), value);
        markupFormat(int(m.capturedStart(3)), int(m.capturedLength(3)), base);
    } else {
        QTextCharFormat f = base;
        f.setForeground(c.quote);
        setFormat(0, int(text.size()), f);
    }
    highlightTemplateFields(text);
}

void MarkdownHighlighter::highlightInline(const QString &text, Ranges &skip)
{
    const MarkdownColors c = currentColors();
    Ranges codeRanges;
    if (text.contains(QLatin1Char('`'))) {
        static const RE code(QStringLiteral("`([^`]+)`"));
        const QTextCharFormat cf = codeFormat();
        auto it = code.globalMatch(text);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            const int s = int(m.capturedStart());
            const int e = int(m.capturedEnd());
            setFormat(s, e - s, cf);
            markupFormat(s, 1, cf);
            markupFormat(e - 1, 1, cf);
            codeRanges.append({s, e});
            skip.append({s, e});
        }
    }

    struct Emphasis
    {
        const RE &re;
        int group;
        int delimiter;
        QTextCharFormat format;
    };
    static const RE bold(QStringLiteral(R"((\*\*|__)(.+?)\1)"));
    static const RE italic(
        QStringLiteral(R"((?<![\*_])([\*_])(?![\*_])(.+?)(?<![\*_])\1(?![\*_]))"));
    static const RE strike(QStringLiteral("~~(.+?)~~"));
    static const RE highlight(QStringLiteral("==(.+?)=="));
    QTextCharFormat boldF;
    boldF.setFontWeight(700);
    boldF.setForeground(c.text);
    QTextCharFormat italicF;
    italicF.setFontItalic(true);
    italicF.setForeground(c.text);
    QTextCharFormat strikeF;
    strikeF.setFontStrikeOut(true);
    strikeF.setForeground(c.text);
    QTextCharFormat highlightF;
    highlightF.setBackground(QColor(253, 224, 71));
    highlightF.setForeground(QColor(26, 26, 26));
    const Emphasis rules[] = {{bold, 2, 2, boldF},
                              {italic, 2, 1, italicF},
                              {strike, 1, 2, strikeF},
                              {highlight, 1, 2, highlightF}};
    for (const Emphasis &rule : rules) {
        auto it = rule.re.globalMatch(text);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            const int s = int(m.capturedStart());
            const int e = int(m.capturedEnd());
            if (inRanges(codeRanges, s) || inRanges(codeRanges, e - 1))
                continue;
            setFormat(
                int(m.capturedStart(rule.group)), int(m.capturedLength(rule.group)), rule.format);
            markupFormat(s, rule.delimiter, rule.format);
            markupFormat(e - rule.delimiter, rule.delimiter, rule.format);
        }
    }

    QTextCharFormat linkF;
    linkF.setForeground(c.link);
    linkF.setFontUnderline(true);
    if (text.contains(QLatin1String("[["))) {
        static const RE wiki(QStringLiteral(R"(\[\[([^\]\[]+)\]\])"));
        auto it = wiki.globalMatch(text);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            const int s = int(m.capturedStart());
            const int e = int(m.capturedEnd());
            setFormat(int(m.capturedStart(1)), int(m.capturedLength(1)), linkF);
            markupFormat(s, 2, QTextCharFormat());
            markupFormat(e - 2, 2, QTextCharFormat());
            skip.append({s, e});
        }
    }
    if (text.contains(QLatin1Char('#'))) {
        static const RE tag(notetags::pattern(), RE::UseUnicodePropertiesOption);
        QTextCharFormat tagF;
        tagF.setForeground(c.link);
        auto it = tag.globalMatch(text);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            const int s = int(m.capturedStart());
            if (inRanges(skip, s))
                continue;
            setFormat(s, int(m.capturedLength()), tagF);
            skip.append({s, int(m.capturedEnd())});
        }
    }
    highlightTemplateFields(text);
    if (text.contains(QLatin1String("]("))) {
        static const RE link(QStringLiteral(R"(\[([^\]]+)\]\(([^)]+)\))"));
        auto it = link.globalMatch(text);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            const int g1s = int(m.capturedStart(1));
            const int g1e = int(m.capturedEnd(1));
            const int g2s = int(m.capturedStart(2));
            const int g2e = int(m.capturedEnd(2));
            setFormat(g1s, g1e - g1s, linkF);
            markupFormat(g1s - 1, 1, QTextCharFormat());
            markupFormat(g1e, g2s - g1e, QTextCharFormat());
            markupFormat(g2s, g2e - g2s, QTextCharFormat());
            markupFormat(g2e, 1, QTextCharFormat());
            skip.append({g1e, int(m.capturedEnd())});
        }
    }
    addSkipRanges(text, skip);
}

void MarkdownHighlighter::addSkipRanges(const QString &text, Ranges &skip) const
{
    skip.append(notetemplate::findDatePlaceholders(text));
    for (const mdext::Span &s : mdext::scanSpans(text)) {
        switch (mdext::SpanKind(s.kind)) {
        case mdext::SpanKind::Math:
        case mdext::SpanKind::Emoji:
        case mdext::SpanKind::FootnoteRef:
        case mdext::SpanKind::CrossRef:
        case mdext::SpanKind::Citation:
        case mdext::SpanKind::TemplateQuestion:
            skip.append({s.start, s.start + s.length});
            break;
        default:
            break;
        }
    }
}

void MarkdownHighlighter::highlightTemplateFields(const QString &text)
{
    if (!text.contains(QLatin1String("{{")))
        return;
    const MarkdownColors c = currentColors();
    const QColor accent = darkPalette() ? QColor(45, 212, 191) : QColor(17, 94, 89);
    auto paint = [&](int start, int length, auto accentParts) {
        QTextCharFormat base = format(start);
        base.setBackground(QColor(20, 184, 166, 64));
        base.setForeground(c.text);
        QTextCharFormat accentF = base;
        accentF.setForeground(accent);
        setFormat(start, length, base);
        accentParts(accentF);
    };
    for (const mdext::Span &s : mdext::scanSpans(text)) {
        if (s.kind != int(mdext::SpanKind::TemplateQuestion))
            continue;
        paint(s.start, s.length, [&](const QTextCharFormat &accentF) {
            const int i = int(s.text.lastIndexOf(s.inner));
            if (i > 0) {
                setFormat(s.start, i, accentF);
                const int after = i + int(s.inner.size());
                setFormat(s.start + after, s.length - after, accentF);
            } else {
                setFormat(s.start, s.length, accentF);
            }
        });
    }
    if (!m_templateFields)
        return;
    for (const auto &r : notetemplate::findDatePlaceholders(text)) {
        const int length = r.second - r.first;
        paint(r.first, length, [&](const QTextCharFormat &accentF) {
            const QString field = text.mid(r.first, length);
            const int colon = int(field.indexOf(QLatin1Char(':'), 1));
            setFormat(r.first, colon > 0 ? colon + 1 : 2, accentF);
            setFormat(r.second - 2, 2, accentF);
        });
    }
}

void MarkdownHighlighter::markMisspelledWords(const QString &text, const Ranges &skip)
{
    MarkdownHost &host = MarkdownHost::instance();
    if (!host.spellEnabled() || text.isEmpty())
        return;
    Ranges ranges = skip;
    static const RE urls(QStringLiteral(R"(\b[a-z][a-z0-9+.-]*://\S+|\bwww\.\S+)"));
    auto it = urls.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        ranges.append({int(m.capturedStart()), int(m.capturedEnd())});
    }
    auto isWordChar = [](QChar ch) {
        return ch.isLetter() || ch.isMark();
    };
    for (int i = 0; i < text.size();) {
        if (!isWordChar(text[i])) {
            ++i;
            continue;
        }
        int end = i;
        while (end < text.size() && isWordChar(text[end]))
            ++end;
        const int length = end - i;
        if (!inRanges(ranges, i) && length > 2 && !host.isCorrect(text.mid(i, length))) {
            QTextCharFormat f = format(i);
            f.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
            f.setUnderlineColor(QColor(217, 83, 79));
            setFormat(i, length, f);
        }
        i = end;
    }
}
