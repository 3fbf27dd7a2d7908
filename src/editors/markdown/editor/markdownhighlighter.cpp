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
    rehighlight();
}

void MarkdownHighlighter::setTemplateFields(bool on)
{
    if (on == m_templateFields)
        return;
    m_templateFields = on;
    rehighlight();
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

void MarkdownHighlighter::highlightBlock(const QString &text)
{
    m_inActiveBlock = currentBlock().blockNumber() == m_activeBlock;
    if (currentBlock().blockNumber() == 0 && isFrontMatterDelimiter(text)) {
        highlightFrontMatterLine(text, true);
        setCurrentBlockState(2);
        return;
    }
    const int previous = previousBlockState();
    if (previous == 2) {
        const bool d = isFrontMatterDelimiter(text);
        highlightFrontMatterLine(text, d);
        setCurrentBlockState(d ? 0 : 2);
        return;
    }
    static const RE fence(QStringLiteral(R"(^\s*(```|~~~))"));
    if (fence.match(text).hasMatch()) {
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
