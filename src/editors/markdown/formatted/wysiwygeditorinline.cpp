// Inline markup of the formatted editor: bold, italic, strike-out and inline code as character
// formats, the delimited marks as inline items, and the ways back from a formatted look to
// Markdown source.

#include "editors/markdown/formatted/wysiwygeditor.h"
#include "editors/markdown/richtext/mdproperty.h"

#include <QTextBlock>
#include <QTextTable>

namespace {

int kindOfMarker(const QString &marker)
{
    if (marker == QLatin1String("=="))
        return int(wysiwyg::RunKind::Highlight);
    if (marker == QLatin1String("^"))
        return int(wysiwyg::RunKind::Superscript);
    if (marker == QLatin1String("~"))
        return int(wysiwyg::RunKind::Subscript);
    return 0;
}

QString kindMarker(int kind)
{
    switch (kind) {
    case int(wysiwyg::RunKind::Highlight):
        return QStringLiteral("==");
    case int(wysiwyg::RunKind::Superscript):
        return QStringLiteral("^");
    case int(wysiwyg::RunKind::Subscript):
        return QStringLiteral("~");
    default:
        return QString();
    }
}

// The single emphasis delimiter of a format; empty when none or more than one applies.
QString emphasisMarker(const QTextCharFormat &format, bool boldIsNatural)
{
    QStringList found;
    if (format.fontFixedPitch())
        found << QStringLiteral("`");
    if (!boldIsNatural && format.fontWeight() >= 700)
        found << QStringLiteral("**");
    if (format.fontItalic())
        found << QStringLiteral("*");
    if (format.fontStrikeOut())
        found << QStringLiteral("~~");
    if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript
        || format.verticalAlignment() == QTextCharFormat::AlignSubScript)
        found << QString();
    return found.size() == 1 ? found.first() : QString();
}

bool isCodeBlock(const QTextBlock &block)
{
    return block.blockFormat().hasProperty(QTextFormat::BlockCodeFence);
}

bool inHeaderRow(const QTextCursor &cursor)
{
    QTextTable *table = cursor.currentTable();
    return table && table->cellAt(cursor).row() == 0;
}

// Position of the item the caret stands on: the selection start, or the character before it.
int itemPosition(const QTextCursor &cursor)
{
    if (cursor.hasSelection())
        return cursor.selectionStart();
    return std::max(cursor.block().position(), cursor.position() - 1);
}

} // namespace

QTextCharFormat WysiwygEditor::plainCharFormat(const QTextCharFormat &format)
{
    QTextCharFormat plain = format;
    plain.clearProperty(wysiwyg::RawSource);
    plain.clearProperty(wysiwyg::SpanKind);
    plain.clearProperty(wysiwyg::DisplayText);
    plain.clearProperty(wysiwyg::MathSource);
    plain.setAnchor(false);
    plain.setAnchorHref(QString());
    plain.setFontFixedPitch(false);
    plain.clearProperty(QTextFormat::FontFamilies);
    plain.clearProperty(QTextFormat::FontFamily);
    plain.clearProperty(QTextFormat::ImageName);
    plain.clearProperty(QTextFormat::ImageWidth);
    plain.clearProperty(QTextFormat::ImageHeight);
    plain.clearBackground();
    plain.clearForeground();
    plain.setFontUnderline(false);
    plain.setUnderlineStyle(QTextCharFormat::NoUnderline);
    plain.setVerticalAlignment(QTextCharFormat::AlignNormal);
    if (plain.objectType() != QTextFormat::NoObject)
        plain.setObjectType(QTextFormat::NoObject);
    return plain;
}

bool WysiwygEditor::refuseInlineMarkup(bool bold)
{
    const QTextCursor cursor = textCursor();
    if (isCodeBlock(cursor.block())) {
        emit gestureRefused(tr("Dentro de um bloco de código a marcação é conteúdo: o arquivo "
                               "guarda a linha como está."));
        return true;
    }
    if (bold && inHeaderRow(cursor)) {
        emit gestureRefused(tr("O cabeçalho da tabela já é negrito por natureza."));
        return true;
    }
    return false;
}

void WysiwygEditor::toggleBold()
{
    if (isReadOnly() || refuseInlineMarkup(true))
        return;
    QTextCharFormat format;
    format.setFontWeight(fontWeight() < 700 ? 700 : 400);
    QTextCursor cursor = textCursor();
    if (cursor.hasSelection()) {
        cursor.beginEditBlock();
        cursor.mergeCharFormat(format);
        restyleBlock(cursor.block());
        cursor.endEditBlock();
    }
    mergeCurrentCharFormat(format);
}

void WysiwygEditor::toggleItalic()
{
    if (isReadOnly() || refuseInlineMarkup(false))
        return;
    QTextCharFormat format;
    format.setFontItalic(!fontItalic());
    QTextCursor cursor = textCursor();
    if (cursor.hasSelection()) {
        cursor.beginEditBlock();
        cursor.mergeCharFormat(format);
        restyleBlock(cursor.block());
        cursor.endEditBlock();
    }
    mergeCurrentCharFormat(format);
}

void WysiwygEditor::toggleStrikeOut()
{
    if (isReadOnly() || refuseInlineMarkup(false))
        return;
    QTextCharFormat format;
    format.setFontStrikeOut(!currentCharFormat().fontStrikeOut());
    QTextCursor cursor = textCursor();
    if (cursor.hasSelection()) {
        cursor.beginEditBlock();
        cursor.mergeCharFormat(format);
        restyleBlock(cursor.block());
        cursor.endEditBlock();
    }
    mergeCurrentCharFormat(format);
}

void WysiwygEditor::toggleInlineCode()
{
    if (isReadOnly() || refuseInlineMarkup(false))
        return;
    QTextCharFormat format;
    format.setFontFixedPitch(!currentCharFormat().fontFixedPitch());
    QTextCursor cursor = textCursor();
    if (cursor.hasSelection()) {
        cursor.beginEditBlock();
        cursor.mergeCharFormat(format);
        restyleBlock(cursor.block());
        cursor.endEditBlock();
    }
    mergeCurrentCharFormat(format);
}

int WysiwygEditor::inlineKindAtCaret() const
{
    const QTextCursor cursor = textCursor();
    const QTextFragment fragment = fragmentAt(cursor.block(), itemPosition(cursor));
    if (!fragment.isValid())
        return 0;
    const QTextCharFormat format = fragment.charFormat();
    return format.hasProperty(wysiwyg::RawSource) ? format.intProperty(wysiwyg::SpanKind) : 0;
}

void WysiwygEditor::toggleMark(const QString &marker)
{
    if (isReadOnly() || refuseInlineMarkup(false))
        return;
    const int kind = kindOfMarker(marker);
    if (kind != 0 && kind == inlineKindAtCaret()) {
        QTextCursor cursor = textCursor();
        const QTextBlock block = cursor.block();
        const QTextFragment fragment = fragmentAt(block, itemPosition(cursor));
        if (!fragment.isValid())
            return;
        const QTextCharFormat format = fragment.charFormat();
        const QString shown = format.hasProperty(wysiwyg::DisplayText)
                                  ? format.stringProperty(wysiwyg::DisplayText)
                                  : fragment.text();
        QTextCursor edit(document());
        edit.setPosition(fragment.position());
        edit.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
        edit.beginEditBlock();
        edit.insertText(shown, plainCharFormat(format));
        restyleBlock(edit.block());
        edit.endEditBlock();
        setTextCursor(edit);
        setCurrentCharFormat(plainCharFormat(currentCharFormat()));
        return;
    }
    wrapSelectionInMarker(marker);
}

void WysiwygEditor::wrapSelectionInMarker(const QString &marker)
{
    QString text = textCursor().selectedText();
    if (text.contains(QChar::ParagraphSeparator)) {
        emit inlineMarkupNeedsOneBlock();
        return;
    }
    if (text.isEmpty())
        text = tr("texto");
    insertMarkdown(marker + text + marker);
}

bool WysiwygEditor::atFormattedSpanEnd(const QTextCursor &cursor) const
{
    if (cursor.hasSelection())
        return false;
    const QTextCharFormat f = cursor.charFormat();
    const bool link = f.isAnchor() && !f.anchorHref().isEmpty();
    const bool code = f.fontFixedPitch() && !isCodeBlock(cursor.block());
    const bool shown = f.hasProperty(wysiwyg::DisplayText);
    const bool question
        = f.hasProperty(wysiwyg::RawSource) && !shown
          && f.intProperty(wysiwyg::SpanKind) == int(wysiwyg::RunKind::TemplateQuestion);
    if (!link && !code && !shown && !question)
        return false;
    if (cursor.atEnd())
        return true;
    QTextCursor next(cursor.document());
    next.setPosition(cursor.position() + 1);
    const QTextCharFormat n = next.charFormat();
    // A block end has no character after the caret within the span.
    if (cursor.atBlockEnd())
        return true;
    if (shown || question)
        return n.stringProperty(wysiwyg::RawSource) != f.stringProperty(wysiwyg::RawSource);
    if (link)
        return n.anchorHref() != f.anchorHref();
    return !n.fontFixedPitch();
}

bool WysiwygEditor::unwrapFormulaBeforeCaret()
{
    QTextCursor cursor = textCursor();
    if (isReadOnly() || cursor.hasSelection() || cursor.atBlockStart())
        return false;
    const int at = cursor.position() - 1;
    const QString source = drawnBlockSourceAt(at);
    if (source.isEmpty())
        return false;
    QTextCursor image(document());
    image.setPosition(at);
    image.setPosition(at + 1, QTextCursor::KeepAnchor);
    QTextCharFormat format = plainCharFormat(image.charFormat());
    format.setProperty(wysiwyg::RawSource, source);
    format.setProperty(wysiwyg::SpanKind, int(wysiwyg::RunKind::Math));
    styleInlineKind(format, int(wysiwyg::RunKind::Math));
    image.beginEditBlock();
    image.insertText(source, format);
    image.endEditBlock();
    setTextCursor(image);
    setCurrentCharFormat(plainCharFormat(currentCharFormat()));
    return true;
}

bool WysiwygEditor::unwrapSpanBeforeCaret()
{
    QTextCursor cursor = textCursor();
    const QTextBlock block = cursor.block();
    if (isCodeBlock(block) || cursor.hasSelection() || cursor.atBlockStart())
        return false;
    const QTextFragment fragment = fragmentAt(block, cursor.position() - 1);
    if (!fragment.isValid() || fragment.position() + fragment.length() != cursor.position())
        return false;
    const QTextCharFormat format = fragment.charFormat();
    if (format.isImageFormat() || format.isAnchor())
        return false;
    QString marker;
    if (format.hasProperty(wysiwyg::RawSource)) {
        if (!format.hasProperty(wysiwyg::DisplayText))
            return false;
        marker = kindMarker(format.intProperty(wysiwyg::SpanKind));
    } else {
        const bool natural = block.blockFormat().headingLevel() > 0 || inHeaderRow(cursor);
        marker = emphasisMarker(format, natural);
    }
    if (marker.isEmpty())
        return false;
    QString text = marker + fragment.text() + marker;
    text.chop(1);
    QTextCharFormat plain = plainCharFormat(format);
    plain.setFontWeight(400);
    plain.setFontItalic(false);
    plain.setFontStrikeOut(false);
    plain.setFontFixedPitch(false);
    QTextCursor edit(document());
    edit.setPosition(fragment.position());
    edit.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
    edit.beginEditBlock();
    edit.insertText(text, plain);
    restyleBlock(edit.block());
    edit.endEditBlock();
    setTextCursor(edit);
    setCurrentCharFormat(plain);
    return true;
}
