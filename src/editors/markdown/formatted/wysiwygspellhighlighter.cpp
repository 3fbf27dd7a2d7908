#include "editors/markdown/formatted/wysiwygspellhighlighter.h"

#include "academic/templates/templateplaceholders.h"
#include "app/config/spellservice.h"
#include "editors/code/codecolors.h"
#include "editors/code/codehighlight.h"
#include "editors/markdown/formatted/wysiwygeditor.h"
#include "editors/markdown/richtext/mdproperty.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>

namespace {

bool isCodeBlock(const QTextBlock &block)
{
    return block.isValid() && block.blockFormat().hasProperty(QTextFormat::BlockCodeFence);
}

const QRegularExpression &webAddress()
{
    static const QRegularExpression pattern(
        QStringLiteral("\\b[a-z][a-z0-9+.-]*://\\S+|\\bwww\\.\\S+"));
    return pattern;
}

struct Span
{
    int start;
    int end;
};

bool inside(const QList<Span> &spans, int position)
{
    for (const Span &span : spans) {
        if (position >= span.start && position < span.end)
            return true;
    }
    return false;
}

bool isWordChar(QChar c)
{
    return c.isLetter() || c.isMark();
}

} // namespace

WysiwygSpellHighlighter::WysiwygSpellHighlighter(QTextDocument *document, QObject *parent)
    : QSyntaxHighlighter(parent)
{
    setDocument(document);
}

WysiwygSpellHighlighter::~WysiwygSpellHighlighter() = default;

void WysiwygSpellHighlighter::highlightBlock(const QString &text)
{
    if (isCodeBlock(currentBlock())) {
        highlightCode(text);
        return;
    }
    setCurrentBlockState(-1);
    highlightWords(text);
}

void WysiwygSpellHighlighter::highlightCode(const QString &text)
{
    if (!m_editor)
        return;
    const QTextBlock block = currentBlock();
    const QTextBlock previous = block.previous();
    int offset = 0;
    if (isCodeBlock(previous)) {
        const int state = previous.userState();
        if (state >= 0) {
            offset = state + previous.text().size() + 1;
        } else {
            for (QTextBlock walk = previous; isCodeBlock(walk); walk = walk.previous())
                offset += walk.text().size() + 1;
        }
    }
    setCurrentBlockState(offset);
    const int fenceStart = block.position() - offset;
    const QTextBlock first = document()->findBlock(fenceStart);
    const QString language = codehighlight::languageKey(
        first.blockFormat().stringProperty(QTextFormat::BlockCodeLanguage));
    if (language.isEmpty())
        return;
    const int revision = document()->revision();
    if (revision != m_cachedRevision || fenceStart != m_cachedFenceStart
        || language != m_cachedLanguage) {
        QStringList lines;
        for (QTextBlock walk = first; isCodeBlock(walk); walk = walk.next())
            lines << walk.text();
        m_cachedRuns.clear();
        for (const StyleRun &run :
             codehighlight::styleRuns(lines.join(QLatin1Char('\n')), language))
            m_cachedRuns << run.start << run.length << run.kind;
        m_cachedRevision = revision;
        m_cachedFenceStart = fenceStart;
        m_cachedLanguage = language;
    }
    const QList<QColor> palette = m_editor->syntaxColors();
    for (int i = 0; i + 2 < m_cachedRuns.size(); i += 3) {
        const int from = std::max(m_cachedRuns[i], offset);
        const int to = std::min(m_cachedRuns[i] + m_cachedRuns[i + 1], offset + int(text.size()));
        if (to <= from)
            continue;
        const QColor colour = codecolors::colorOf(m_cachedRuns[i + 2], palette);
        if (colour.isValid())
            setFormat(from - offset, to - from, colour);
    }
}

void WysiwygSpellHighlighter::highlightWords(const QString &text)
{
    SpellService &spell = SpellService::instance();
    if (!spell.enabled || text.isEmpty())
        return;
    if (m_editor && !m_editor->spellCheckingEnabled())
        return;
    QList<Span> excluded;
    const QTextBlock block = currentBlock();
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat format = fragment.charFormat();
        const bool inlineSource
            = format.hasProperty(wysiwyg::RawSource) && !format.hasProperty(wysiwyg::DisplayText);
        if (format.fontFixedPitch() || format.isAnchor() || inlineSource) {
            const int start = fragment.position() - block.position();
            excluded.append({start, start + fragment.length()});
        }
    }
    for (auto match = webAddress().globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        excluded.append({int(m.capturedStart()), int(m.capturedEnd())});
    }
    for (const auto &placeholder : notetemplate::findDatePlaceholders(text))
        excluded.append({placeholder.first, placeholder.second});

    const int size = int(text.size());
    for (int i = 0; i < size;) {
        if (!isWordChar(text.at(i))) {
            ++i;
            continue;
        }
        int end = i;
        while (end < size && isWordChar(text.at(end)))
            ++end;
        const int length = end - i;
        if (length > 2 && !inside(excluded, i) && !spell.isCorrect(text.mid(i, length))) {
            QTextCharFormat format = this->format(i);
            format.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
            format.setUnderlineColor(QColor(217, 83, 79));
            setFormat(i, length, format);
        }
        i = end;
    }
}
