// Theme, fonts, code colouring and the look of each block of the formatted editor.
#include "editors/markdown/formatted/wysiwygeditor.h"

#include "app/config/fontconfig.h"
#include "app/config/fonts.h"
#include "app/themes/markdownstyle.h"
#include "diagrams/paint/colorutil.h"
#include "editors/code/codecolors.h"
#include "editors/code/codehighlight.h"
#include "editors/markdown/calendar/calendartable.h"
#include "editors/markdown/formatted/wysiwygspellhighlighter.h"
#include "editors/markdown/model/documentimages.h"
#include "editors/markdown/richtext/mdproperty.h"
#include "editors/markdown/services/admonition.h"
#include "editors/markdown/services/callout.h"

#include <QHash>
#include <QPointer>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kBoxReach = 64;
constexpr int kKeepsLook = QTextFormat::UserProperty + 133;

// Callout colours of one restyle pass or paint, per block number and theme brightness.
struct CalloutMemo
{
    const QTextDocument *document = nullptr;
    QHash<int, QColor> maps[2];
    CalloutMemo *outer = nullptr;
};

thread_local CalloutMemo *g_memo = nullptr;

class CalloutMemoScope
{
public:
    explicit CalloutMemoScope(const QTextDocument *document)
    {
        m_memo.document = document;
        m_memo.outer = g_memo;
        g_memo = &m_memo;
    }
    ~CalloutMemoScope() { g_memo = m_memo.outer; }
    CalloutMemoScope(const CalloutMemoScope &) = delete;
    CalloutMemoScope &operator=(const CalloutMemoScope &) = delete;

private:
    CalloutMemo m_memo;
};

CalloutMemo *memoFor(const QTextDocument *document)
{
    return g_memo && g_memo->document == document ? g_memo : nullptr;
}

QColor calloutColor(int kind, bool dark)
{
    switch (kind) {
    case callout::Tip:
        return dark ? QColor(63, 185, 80) : QColor(25, 115, 53);
    case callout::Important:
        return dark ? QColor(171, 125, 248) : QColor(111, 66, 193);
    case callout::Warning:
        return dark ? QColor(210, 153, 34) : QColor(138, 90, 0);
    case callout::Caution:
    case callout::Danger:
        return dark ? QColor(248, 81, 73) : QColor(207, 34, 46);
    default:
        return dark ? QColor(68, 147, 248) : QColor(9, 105, 218);
    }
}

int kindOf(const QTextCharFormat &format)
{
    return format.hasProperty(wysiwyg::SpanKind) ? format.intProperty(wysiwyg::SpanKind) : -1;
}

bool isCode(const QTextBlock &block)
{
    return block.isValid() && block.blockFormat().hasProperty(QTextFormat::BlockCodeFence);
}

QColor backgroundFor(const QColor &text)
{
    return colorutil::textColorFor(text);
}

QString colourName(const QColor &colour)
{
    return colour.name(QColor::HexRgb).toLower();
}

bool sameFont(const QFont &a, const QFont &b)
{
    return a == b && a.pointSizeF() == b.pointSizeF();
}

} // namespace

// ---- theme

QTextDocument *WysiwygEditor::styledDocument() const
{
    return m_styleTarget ? m_styleTarget : document();
}

QFont WysiwygEditor::zoomedFont() const
{
    QFont font = m_font;
    if (std::abs(m_zoom - 1.0) * 1e12 > std::min(std::abs(m_zoom), 1.0)) {
        if (font.pointSizeF() > 0)
            font.setPointSizeF(std::max(font.pointSizeF() * m_zoom, 1.0));
        else if (font.pixelSize() > 0)
            font.setPixelSize(std::max(1, int(std::lround(font.pixelSize() * m_zoom))));
    }
    return font;
}

QList<QColor> WysiwygEditor::syntaxColors() const
{
    QList<QColor> palette = m_ownSyntax;
    if (!m_ownSyntaxSet) {
        palette.clear();
        const SyntaxColors set = FontConfig::instance().syntaxColors(2);
        for (const QColor &colour : set.colors)
            palette << colour;
    }
    return codecolors::readablePalette(palette, m_colors.codeBg);
}

void WysiwygEditor::applyTheme(QTextDocument *target)
{
    QTextDocument *doc = target ? target : document();
    if (!doc)
        return;
    const MarkdownStyle &style = MarkdownStyle::instance();
    m_colors = m_ownColorsSet ? m_ownColors : style.colors(2);
    m_font = m_ownColorsSet ? m_ownFont : style.font;
    const QFont effective = zoomedFont();
    const QList<QColor> syntax = syntaxColors();

    const QPointer<QTextDocument> guard(doc);
    m_styleTarget = target;
    const bool wasModified = doc->isModified();
    if (m_styleApplied && m_colors.sameEightColors(m_lastColors) && m_colors == m_lastColors
        && sameFont(effective, m_lastFont)) {
        if (syntax != m_lastSyntax) {
            m_lastSyntax = syntax;
            QTextCursor batch(doc);
            batch.beginEditBlock();
            highlightCodeBlocks(0, doc->characterCount());
            batch.endEditBlock();
            doc->setModified(wasModified);
            if (m_spell && m_spell->document() == doc) {
                for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
                    if (isCode(block))
                        m_spell->rehighlightBlock(block);
                }
            }
        }
        m_styleTarget = nullptr;
        return;
    }
    m_lastColors = m_colors;
    m_lastFont = effective;
    m_lastSyntax = syntax;
    m_styleApplied = true;

    const QColor background = backgroundFor(m_colors.text);
    QPalette palette = this->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setBrush(group, QPalette::HighlightedText, QBrush(Qt::NoBrush));
    setPalette(palette);
    const QColor selection
        = background.lightness() >= 128 ? QColor(168, 205, 250) : QColor(38, 79, 120);
    setStyleSheet(
        QStringLiteral(
            "QTextEdit { color:%1; background-color:%2; selection-background-color:%3; }")
            .arg(colourName(m_colors.text), colourName(background), colourName(selection)));
    setFont(effective);
    doc->setDefaultFont(effective);
    if (m_readingMode) {
        QTextFrameFormat root = doc->rootFrame()->frameFormat();
        if (root.background().style() != Qt::SolidPattern
            || root.background().color() != background) {
            root.setBackground(background);
            doc->rootFrame()->setFrameFormat(root);
        }
    }

    const int redrawn = wysiwyg::rerenderFenceImages(doc, fenceRedrawer(0))
                        + wysiwyg::rerenderMathImages(doc, mathRenderer(0));
    QTextCursor batch(doc);
    batch.beginEditBlock();
    restyleRange(0, doc->characterCount());
    const calendartable::Colors calendarColors = calendartable::colorsFrom(m_colors);
    for (QTextFrame *frame : doc->rootFrame()->childFrames()) {
        auto *table = qobject_cast<QTextTable *>(frame);
        if (table && calendartable::isCalendarTable(table))
            calendartable::restyle(table, calendarColors);
    }
    batch.endEditBlock();
    if (guard)
        doc->setModified(wasModified);
    m_styleTarget = nullptr;
    if (redrawn > 0 && !target)
        viewport()->update();
}

void WysiwygEditor::restyleRange(int first, int last)
{
    QTextDocument *doc = styledDocument();
    if (!doc)
        return;
    CalloutMemoScope scope(doc);
    const bool dark = isDarkTheme();
    QTextBlock block = doc->findBlock(std::max(0, first));
    if (!block.isValid())
        block = doc->lastBlock();

    // The tint of a box opened above the range.
    QColor tint;
    int count = 0;
    const BoxMarkers own = boxMarkersIn(block, dark);
    if (!own.opens) {
        QTextBlock above = block.previous();
        for (int i = 1; above.isValid() && i <= kBoxReach; ++i, above = above.previous()) {
            const BoxMarkers markers = boxMarkersIn(above, dark);
            if (markers.endsClosed)
                break;
            if (markers.opens) {
                tint = markers.color;
                count = i;
                break;
            }
        }
    }
    const QTextBlock end = doc->findBlock(std::max(0, last));
    for (; block.isValid(); block = block.next()) {
        if (!block.blockFormat().boolProperty(kKeepsLook)) {
            const BoxMarkers markers = boxMarkersIn(block, dark);
            QColor blockTint;
            if (markers.opens)
                blockTint = markers.color;
            else if (tint.isValid() && count <= kBoxReach)
                blockTint = tint;
            restyleBlock(block, blockTint);
            if (markers.opens || markers.closes) {
                tint = markers.endsClosed ? QColor() : markers.color;
                count = 1;
            } else if (tint.isValid()) {
                ++count;
            }
        }
        if (end.isValid() && block == end)
            break;
    }
    highlightCodeBlocks(first, last);
}

void WysiwygEditor::highlightCodeBlocks(int first, int last)
{
    QTextDocument *doc = styledDocument();
    if (!doc)
        return;
    QTextBlock block = doc->findBlock(std::max(0, first));
    while (isCode(block) && isCode(block.previous()))
        block = block.previous();
    const QList<QColor> palette = syntaxColors();
    struct Range
    {
        int start;
        int length;
        QColor colour;
    };
    QList<Range> ranges;
    while (block.isValid() && block.position() <= last) {
        if (!isCode(block)) {
            block = block.next();
            continue;
        }
        QList<QTextBlock> run;
        for (; isCode(block); block = block.next())
            run << block;
        if (run.isEmpty())
            continue;
        const QString language = codehighlight::languageKey(
            run.first().blockFormat().stringProperty(QTextFormat::BlockCodeLanguage));
        QStringList lines;
        for (const QTextBlock &line : std::as_const(run))
            lines << line.text();
        const QString code = lines.join(QLatin1Char('\n'));
        if (language.isEmpty() || code.isEmpty())
            continue;
        const QList<StyleRun> runs = codehighlight::styleRuns(code, language);
        for (const StyleRun &styled : runs) {
            const QColor colour = codecolors::colorOf(styled.kind, palette);
            if (!colour.isValid())
                continue;
            int offset = 0;
            for (const QTextBlock &line : std::as_const(run)) {
                const int length = line.text().size();
                const int from = std::max(styled.start, offset);
                const int to = std::min(styled.start + styled.length, offset + length);
                if (to > from)
                    ranges.append({line.position() + from - offset, to - from, colour});
                offset += length + 1;
            }
        }
    }
    for (const Range &range : std::as_const(ranges)) {
        QTextCursor cursor(doc);
        cursor.setPosition(range.start);
        cursor.setPosition(range.start + range.length, QTextCursor::KeepAnchor);
        QTextCharFormat format;
        format.setForeground(range.colour);
        cursor.mergeCharFormat(format);
    }
}

void WysiwygEditor::setCodeBlockLanguage(const QTextBlock &first, const QString &languageId)
{
    if (!isCode(first) || isCode(first.previous()))
        return;
    QTextBlock last = first;
    while (isCode(last.next()))
        last = last.next();
    QTextCursor cursor(first);
    cursor.beginEditBlock();
    QTextBlockFormat format = first.blockFormat();
    if (languageId.isEmpty()) {
        format.clearProperty(QTextFormat::BlockCodeLanguage);
    } else {
        // The id is a fence word the preview and the code colouring both read.
        format.setProperty(QTextFormat::BlockCodeLanguage, languageId);
    }
    cursor.setBlockFormat(format);
    restyleRange(first.position(), last.position());
    cursor.endEditBlock();
}

// ---- restyling

bool WysiwygEditor::isDarkTheme() const
{
    return backgroundFor(m_colors.text).lightness() < 128;
}

int WysiwygEditor::quoteLevelOf(const QTextBlock &block)
{
    return block.isValid() ? block.blockFormat().intProperty(QTextFormat::BlockQuoteLevel) : 0;
}

QTextFragment WysiwygEditor::fragmentAt(const QTextBlock &block, int position)
{
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.contains(position))
            return fragment;
    }
    return {};
}

QColor WysiwygEditor::calloutTitleColor(const QTextBlock &block, bool dark)
{
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat format = it.fragment().charFormat();
        if (kindOf(format) != int(wysiwyg::RunKind::CalloutHeader))
            continue;
        const callout::Header header
            = callout::parseHeader(format.stringProperty(wysiwyg::RawSource));
        if (header.matched)
            return calloutColor(callout::kindOf(header.type), dark);
    }
    return {};
}

QColor WysiwygEditor::calloutColorOf(const QTextBlock &block, bool dark)
{
    if (quoteLevelOf(block) < 1)
        return {};
    CalloutMemo *memo = memoFor(block.document());
    QList<int> noted;
    QColor found;
    for (QTextBlock walk = block; walk.isValid(); walk = walk.previous()) {
        if (memo) {
            const auto hit = memo->maps[dark ? 1 : 0].constFind(walk.blockNumber());
            if (hit != memo->maps[dark ? 1 : 0].constEnd()) {
                found = hit.value();
                break;
            }
            noted << walk.blockNumber();
        }
        const QColor title = calloutTitleColor(walk, dark);
        if (title.isValid()) {
            found = title;
            break;
        }
        if (walk.blockFormat().boolProperty(wysiwyg::QuoteStart)
            || quoteLevelOf(walk.previous()) < 1)
            break;
    }
    if (memo) {
        for (int number : std::as_const(noted))
            memo->maps[dark ? 1 : 0].insert(number, found);
    }
    return found;
}

QColor WysiwygEditor::boxColorOf(const QString &line, bool dark)
{
    const admonition::Opening opening = admonition::parseOpening(line);
    if (!opening.matched)
        return {};
    if (opening.isDetails)
        return dark ? QColor(68, 147, 248) : QColor(9, 105, 218);
    return calloutColor(callout::kindOf(opening.type), dark);
}

WysiwygEditor::BoxMarkers WysiwygEditor::boxMarkersIn(const QTextBlock &block, bool dark)
{
    BoxMarkers markers;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat format = it.fragment().charFormat();
        const int kind = kindOf(format);
        if (kind == int(wysiwyg::RunKind::ContainerOpen)) {
            if (!markers.opens)
                markers.color = boxColorOf(format.stringProperty(wysiwyg::RawSource), dark);
            markers.opens = true;
            markers.endsClosed = false;
        } else if (kind == int(wysiwyg::RunKind::ContainerClose)) {
            markers.closes = true;
            markers.endsClosed = true;
        }
    }
    return markers;
}

QColor WysiwygEditor::boxColorAt(const QTextBlock &block, bool dark)
{
    const BoxMarkers own = boxMarkersIn(block, dark);
    if (own.opens)
        return own.color;
    QTextBlock above = block.previous();
    for (int i = 0; above.isValid() && i < kBoxReach; ++i, above = above.previous()) {
        const BoxMarkers markers = boxMarkersIn(above, dark);
        if (markers.endsClosed)
            return {};
        if (markers.opens)
            return markers.color;
    }
    return {};
}

bool WysiwygEditor::continuesBox(bool code, const QTextBlock &neighbour)
{
    if (!neighbour.isValid())
        return false;
    if (code)
        return isCode(neighbour);
    // The theme brightness does not change whether a callout colour exists.
    return !isCode(neighbour) && calloutColorOf(neighbour, false).isValid();
}

bool WysiwygEditor::sameLook(const QTextCharFormat &a, const QTextCharFormat &b)
{
    return a.foreground() == b.foreground() && a.background() == b.background()
           && a.property(QTextFormat::FontPointSize) == b.property(QTextFormat::FontPointSize)
           && a.property(QTextFormat::FontFamilies) == b.property(QTextFormat::FontFamilies)
           && a.fontUnderline() == b.fontUnderline()
           && a.verticalAlignment() == b.verticalAlignment();
}

QTextCharFormat WysiwygEditor::headingCharFormat(int level) const
{
    const QTextDocument *doc = styledDocument();
    double f = doc ? doc->defaultFont().pointSizeF() : 0;
    if (f <= 0)
        f = 11;
    static const double scale[] = {1.8, 1.5, 1.3, 1.15, 1.05, 1.0};
    QTextCharFormat format;
    format.setForeground(m_colors.heading);
    format.setFontPointSize(f * (level >= 1 && level <= 6 ? scale[level - 1] : 1.0));
    return format;
}

void WysiwygEditor::styleInlineKind(QTextCharFormat &format, int kind) const
{
    const bool dark = isDarkTheme();
    format.setVerticalAlignment(QTextCharFormat::AlignNormal);
    const QString source = format.stringProperty(wysiwyg::RawSource);
    switch (kind) {
    case 1:
    case 2:
        format.setForeground(m_colors.link);
        break;
    case 3:
        format.setBackground(QColor(253, 224, 71));
        format.setForeground(QColor(26, 26, 26));
        break;
    case 4:
        format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        break;
    case 5:
        format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        break;
    case 7:
    case 17:
        format.setForeground(m_colors.markupDim);
        break;
    case 8: {
        const callout::Header header = callout::parseHeader(source);
        format.setForeground(calloutColor(header.matched ? callout::kindOf(header.type) : 0, dark));
        format.setFontWeight(700);
        break;
    }
    case 9: {
        format.setForeground(m_colors.link);
        QColor tagBack(128, 128, 128);
        tagBack.setAlpha(71);
        format.setBackground(tagBack);
        break;
    }
    case 10:
        format.setForeground(m_colors.link);
        format.setFontUnderline(true);
        break;
    case 12:
        format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        format.setForeground(m_colors.link);
        break;
    case 13:
        if (m_readingMode) {
            format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
            format.setForeground(m_colors.link);
        } else {
            format.setForeground(m_colors.markupActive);
        }
        break;
    case 16: {
        const QColor colour = boxColorOf(source, dark);
        format.setForeground(colour.isValid() ? colour : m_colors.text);
        format.setFontWeight(700);
        break;
    }
    case 18:
        format.setForeground(m_colors.markupActive);
        break;
    case 19: {
        QString tag = source.mid(1, source.indexOf(QLatin1Char('>')) - 1);
        tag = tag.section(QLatin1Char(' '), 0, 0).toLower();
        if (tag == QLatin1String("kbd")) {
            format.setFontFamilies(fonts::monospaceFamilies());
            format.setBackground(m_colors.codeBg);
        } else if (tag == QLatin1String("mark")) {
            format.setBackground(QColor(253, 224, 71));
            format.setForeground(QColor(26, 26, 26));
        } else if (tag == QLatin1String("sub")) {
            format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        } else if (tag == QLatin1String("sup")) {
            format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        }
        break;
    }
    case 21: {
        QColor back(20, 184, 166);
        back.setAlpha(64);
        format.setBackground(back);
        break;
    }
    default:
        format.setForeground(m_colors.text);
        break;
    }
}

void WysiwygEditor::restyleBlock(const QTextBlock &block, const QColor &boxColor)
{
    if (!block.isValid())
        return;
    QTextDocument *doc = const_cast<QTextDocument *>(block.document());
    const bool dark = isDarkTheme();
    const int level = block.blockFormat().headingLevel();
    const bool code = isCode(block);
    const int quote = quoteLevelOf(block);
    const QTextBlockFormat old = block.blockFormat();
    QTextBlockFormat format = old;
    format.clearBackground();
    double f = doc->defaultFont().pointSizeF();
    if (f <= 0)
        f = 11;

    const QColor box = boxColor.isValid() ? boxColor : boxColorAt(block, dark);
    bool definition = false;
    for (auto it = block.begin(); !it.atEnd() && !definition; ++it)
        definition = kindOf(it.fragment().charFormat()) == int(wysiwyg::RunKind::DefinitionMarker);
    double left = quote * 16;
    if (quote < 1)
        left = box.isValid() ? 16 : 0;
    if (definition)
        left += 24;
    format.setTextIndent(definition ? -24 : 0);
    if (code)
        left += 6;
    format.setLeftMargin(left);

    QColor tint = calloutColorOf(block, dark);
    const bool boxApplies = !code && !tint.isValid() && box.isValid();
    const bool calloutTint = tint.isValid();
    if (!tint.isValid())
        tint = box;
    const bool inBox = code || calloutTint;
    bool first = false;
    bool last = false;
    if (boxApplies) {
        const BoxMarkers markers = boxMarkersIn(block, dark);
        first = markers.opens;
        last = markers.closes;
    } else if (inBox) {
        first = block.blockFormat().boolProperty(wysiwyg::QuoteStart)
                || !continuesBox(code, block.previous());
        last = block.next().blockFormat().boolProperty(wysiwyg::QuoteStart)
               || !continuesBox(code, block.next());
    }
    const double t = f * 0.35;
    double top = 0;
    if (!inBox || first)
        top = (level < 1 ? t : f * 0.9) + (code ? t + 6 : 0);
    double bottom = 0;
    if (!inBox || last)
        bottom = (code ? 6 : 0) + t;
    if (!inBox && block.length() > 1 && block.previous().isValid() && !isCode(block.previous())
        && calloutColorOf(block.previous(), dark).isValid())
        top = f * 96 / 72 * 1.5 + 2 * t;
    format.setTopMargin(top);
    format.setBottomMargin(bottom);

    if (code) {
        format.setBackground(m_colors.codeBg);
    } else if (tint.isValid() && (calloutTint || boxApplies)) {
        QColor back = tint;
        back.setAlpha(20);
        format.setBackground(back);
    }
    QTextCursor probe(block);
    if (level > 0 || probe.currentTable()) {
        format.clearProperty(QTextFormat::LineHeight);
        format.clearProperty(QTextFormat::LineHeightType);
    } else {
        format.setLineHeight(f * 96 / 72 * (code ? 1.3 : 1.5), QTextBlockFormat::MinimumHeight);
    }
    if (format != old) {
        QTextCursor cursor(block);
        cursor.setBlockFormat(format);
    }
    if (block.charFormat().hasProperty(QTextFormat::ForegroundBrush)) {
        QTextCursor cursor(block);
        QTextCharFormat blockChar = block.charFormat();
        blockChar.clearForeground();
        cursor.setBlockCharFormat(blockChar);
    }

    struct Change
    {
        int position;
        int length;
        QTextCharFormat format;
    };
    QList<Change> changes;
    const QStringList mono = fonts::monospaceFamilies();
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat current = fragment.charFormat();
        if (fragment.length() <= 0 || current.isImageFormat())
            continue;
        QTextCharFormat look = current;
        look.clearForeground();
        look.clearBackground();
        look.clearProperty(QTextFormat::FontPointSize);
        look.clearProperty(QTextFormat::FontFamilies);
        look.clearProperty(QTextFormat::FontFamily);
        look.setFontUnderline(false);
        look.clearProperty(QTextFormat::FontUnderline);
        look.clearProperty(QTextFormat::TextUnderlineStyle);
        if (level > 0) {
            const QTextCharFormat heading = headingCharFormat(level);
            look.setForeground(heading.foreground());
            look.setFontPointSize(heading.fontPointSize());
        } else if (code) {
            look.setFontFamilies(mono);
            look.setForeground(m_colors.code);
        } else if (current.fontFixedPitch()) {
            look.setFontFamilies(mono);
            look.setForeground(m_colors.code);
            look.setBackground(m_colors.codeBg);
        } else if (quote < 1 || calloutTint) {
            look.setForeground(m_colors.text);
        } else {
            look.setForeground(m_colors.quote);
        }
        if (current.hasProperty(wysiwyg::SpanKind) && level < 1 && !code)
            styleInlineKind(look, current.intProperty(wysiwyg::SpanKind));
        if (current.isAnchor() && !current.anchorHref().isEmpty()) {
            look.setForeground(m_colors.link);
            look.setFontUnderline(true);
        }
        if (current.hasProperty(wysiwyg::RenderNote))
            look.setForeground(dark ? QColor(248, 81, 73) : QColor(207, 34, 46));
        if (!sameLook(look, current))
            changes.append({fragment.position(), fragment.length(), look});
    }
    for (const Change &change : std::as_const(changes)) {
        QTextCursor cursor(doc);
        cursor.setPosition(change.position);
        cursor.setPosition(change.position + change.length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(change.format);
    }
}

void WysiwygEditor::syncTypingFormat(const QTextBlock &block)
{
    QTextCharFormat format = currentCharFormat();
    format.clearProperty(QTextFormat::FontPointSize);
    format.clearProperty(QTextFormat::FontFamilies);
    format.clearProperty(QTextFormat::FontFamily);
    format.clearForeground();
    format.clearBackground();
    format.clearProperty(QTextFormat::FontFixedPitch);
    const int level = block.blockFormat().headingLevel();
    if (level > 0) {
        const QTextCharFormat heading = headingCharFormat(level);
        format.setForeground(heading.foreground());
        format.setFontPointSize(heading.fontPointSize());
        format.setFontWeight(700);
    } else {
        format.setFontWeight(400);
        if (isCode(block)) {
            format.setForeground(m_colors.code);
            format.setFontFamilies(fonts::monospaceFamilies());
        } else if (quoteLevelOf(block) < 1 || calloutColorOf(block, isDarkTheme()).isValid()) {
            format.setForeground(m_colors.text);
        } else {
            format.setForeground(m_colors.quote);
        }
    }
    setCurrentCharFormat(format);
}
