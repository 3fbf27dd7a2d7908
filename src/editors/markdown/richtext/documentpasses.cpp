#include "editors/markdown/richtext/documentpasses.h"

#include "editors/markdown/dialect/mdext.h"
#include "editors/markdown/richtext/mdproperty.h"
#include "editors/markdown/services/admonition.h"
#include "editors/markdown/services/callout.h"

#include <QList>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace wysiwyg {

namespace {

// The character format in force at a block position, without the properties of a raw span,
// so that a marked range keeps the emphasis and link around it but nothing of another span.
QTextCharFormat plainFormatAt(const QTextBlock &block, int position)
{
    QTextCharFormat format;
    bool found = false;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid())
            continue;
        if (!found) {
            format = fragment.charFormat();
            found = true;
        }
        if (fragment.position() <= position && position < fragment.position() + fragment.length()) {
            format = fragment.charFormat();
            break;
        }
    }
    for (const int p : {int(RawSource), int(SpanKind), int(DisplayText), int(SpanToggle)})
        format.clearProperty(p);
    if (format.isImageFormat())
        format = QTextCharFormat();
    return format;
}

// Whether any text of the range is inline code, which no line marker may take over.
bool touchesCode(const QTextBlock &block, int start, int length)
{
    const int from = block.position() + start;
    const int to = from + length;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.isValid() && fragment.position() < to
            && fragment.position() + fragment.length() > from
            && fragment.charFormat().fontFixedPitch())
            return true;
    }
    return false;
}

void markRange(
    QTextDocument *document, const QTextBlock &block, int start, int length, RunKind kind)
{
    if (length <= 0 || touchesCode(block, start, length))
        return;
    QTextCharFormat f = plainFormatAt(block, block.position() + start);
    QTextCursor c(document);
    c.setPosition(block.position() + start);
    c.setPosition(block.position() + start + length, QTextCursor::KeepAnchor);
    f.setProperty(RawSource, c.selectedText());
    f.setProperty(SpanKind, int(kind));
    c.setCharFormat(f);
}

bool uniformContent(const QTextBlock &block, int from, int to, const QTextCharFormat &outside)
{
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid() || fragment.position() >= to
            || fragment.position() + fragment.length() <= from)
            continue;
        const QTextCharFormat f = fragment.charFormat();
        if (f.hasProperty(RawSource) || f.isAnchor() || f.fontFixedPitch() || f.isImageFormat()
            || f.fontWeight() != outside.fontWeight() || f.fontItalic() != outside.fontItalic()
            || f.fontStrikeOut() != outside.fontStrikeOut()
            || f.verticalAlignment() != outside.verticalAlignment())
            return false;
    }
    return true;
}

bool carriesFormatting(const QTextFragment &fragment)
{
    const QTextCharFormat f = fragment.charFormat();
    return f.hasProperty(RawSource) || f.hasProperty(SpanKind) || f.isAnchor() || f.fontFixedPitch()
           || f.fontItalic() || f.fontWeight() >= QFont::Bold || f.fontStrikeOut()
           || f.isImageFormat();
}

} // namespace

void markCalloutHeaders(QTextDocument *document)
{
    if (!document)
        return;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().intProperty(QTextFormat::BlockQuoteLevel) <= 0)
            continue;
        const QString firstLine = block.text().section(kLineBreak, 0, 0);
        const callout::Header header = callout::parseHeader(firstLine);
        if (!header.matched)
            continue;
        const int markerEnd = block.position() + int(header.type.size()) + 3;
        bool formatted = false;
        for (auto it = block.begin(); !it.atEnd() && !formatted; ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.isValid() && fragment.position() < markerEnd)
                formatted = carriesFormatting(fragment);
        }
        if (!formatted)
            markRange(document, block, 0, int(header.text.size()), RunKind::CalloutHeader);
    }
}

void markContainerLines(QTextDocument *document)
{
    if (!document)
        return;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().hasProperty(QTextFormat::BlockCodeFence))
            continue;
        const QStringList lines = block.text().split(kLineBreak);
        int offset = 0;
        for (const QString &line : lines) {
            const admonition::Opening opening = admonition::parseOpening(line);
            if (opening.matched) {
                markRange(
                    document, block, offset, int(opening.text.size()), RunKind::ContainerOpen);
            } else if (admonition::isClosing(line)) {
                markRange(document, block, offset, int(line.size()), RunKind::ContainerClose);
            } else {
                const int marker = mdext::definitionMarkerLength(line);
                if (marker > 0)
                    markRange(document, block, offset, marker, RunKind::DefinitionMarker);
            }
            offset += int(line.size()) + 1;
        }
    }
}

void foldInlineHtmlTags(QTextDocument *document)
{
    if (!document)
        return;
    static const QRegularExpression pair(QStringLiteral("<(kbd|mark|sub|sup)\\b[^>]*>(.*?)</\\1>"),
                                         QRegularExpression::CaseInsensitiveOption);
    struct Fold
    {
        int start;
        int length;
        QString content;
        QTextCharFormat format;
    };
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().hasProperty(QTextFormat::BlockCodeFence))
            continue;
        const QString text = block.text();
        if (!text.contains(u'<'))
            continue;
        QList<Fold> folds;
        auto it = pair.globalMatch(text);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            if (m.captured(2).isEmpty())
                continue;
            QTextCharFormat f = plainFormatAt(block, block.position() + int(m.capturedStart()));
            // Folding keeps only the text: content with code, links, spans or emphasis of its
            // own stays as it is.
            if (!uniformContent(block,
                                block.position() + int(m.capturedStart(2)),
                                block.position() + int(m.capturedEnd(2)),
                                f))
                continue;
            f.setProperty(RawSource, m.captured());
            f.setProperty(SpanKind, int(RunKind::HtmlTag));
            f.setProperty(DisplayText, m.captured(2));
            folds.append({block.position() + int(m.capturedStart()),
                          int(m.capturedLength()),
                          m.captured(2),
                          f});
        }
        for (int i = int(folds.size()) - 1; i >= 0; --i) {
            QTextCursor c(document);
            c.setPosition(folds[i].start);
            c.setPosition(folds[i].start + folds[i].length, QTextCursor::KeepAnchor);
            c.insertText(folds[i].content, folds[i].format);
        }
    }
}

} // namespace wysiwyg
