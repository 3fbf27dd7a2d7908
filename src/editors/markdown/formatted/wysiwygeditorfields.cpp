// Question and choice fields of note templates in the formatted editor: stepping through them
// with Tab, the hint for the field at the caret, the choices of a choice field, and the
// highlighted date placeholders of a template.

#include "academic/templates/templateplaceholders.h"
#include "editors/markdown/formatted/wysiwygeditor.h"
#include "editors/markdown/richtext/mdproperty.h"

#include <QAbstractTextDocumentLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

namespace {

bool isTemplateField(const QTextFormat &format)
{
    return format.hasProperty(wysiwyg::RawSource)
           && format.intProperty(wysiwyg::SpanKind) == int(wysiwyg::RunKind::TemplateQuestion);
}

// The rectangles a character range of a block covers, line by line.
void rangeLineRects(
    const QTextLayout *layout, int start, int end, const QPointF &origin, QList<QRectF> *out)
{
    for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        const int lineStart = line.textStart();
        const int lineEnd = lineStart + line.textLength();
        if (end <= lineStart || start >= lineEnd)
            continue;
        const qreal x1 = line.cursorToX(std::max(start, lineStart));
        const qreal x2 = line.cursorToX(std::min(end, lineEnd));
        out->append(QRectF(std::min(x1, x2) + origin.x() - 2,
                           line.y() + origin.y() + 1,
                           std::abs(x2 - x1) + 4,
                           line.height() - 2));
    }
}

} // namespace

QList<QTextCursor> WysiwygEditor::templateFields() const
{
    QList<QTextCursor> out;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!isTemplateField(fragment.charFormat()))
                continue;
            QTextCursor cursor(document());
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            out.append(cursor);
        }
    }
    return out;
}

QStringList WysiwygEditor::templateFieldOptions(const QTextCursor &field) const
{
    if (field.isNull())
        return {};
    QTextCursor probe = field;
    if (probe.hasSelection())
        probe.setPosition(field.selectionStart() + 1);
    const QString source = probe.charFormat().stringProperty(wysiwyg::RawSource);
    const QList<notetemplate::Prompt> prompts = notetemplate::findPrompts(source);
    if (prompts.isEmpty())
        return {};
    QStringList options;
    for (const QString &option : prompts.first().options) {
        if (!option.trimmed().isEmpty())
            options << option.trimmed();
    }
    return options;
}

void WysiwygEditor::selectTemplateField(const QTextCursor &field, int number, int count)
{
    if (field.isNull())
        return;
    m_editHintPlacing = true;
    setTextCursor(field);
    m_editHintPlacing = false;
    setFocus(Qt::OtherFocusReason);
    ensureCursorVisible();
    if (m_readingMode || isReadOnly())
        return;
    m_editHintActive = true;
    m_editHintBlock = field.blockNumber();
    if (number < 0) {
        const QList<QTextCursor> fields = templateFields();
        count = int(fields.size());
        number = 0;
        for (int i = 0; i < fields.size(); ++i) {
            if (fields.at(i).selectionStart() == field.selectionStart())
                number = i + 1;
        }
    }
    if (number == 0)
        return;
    const bool options = !templateFieldOptions(field).isEmpty();
    emit editHintChanged(
        (options ? tr("Campo %1 de %2 — Tab: próximo · Shift+Tab: anterior · Alt+↓: opções · "
                      "Esc: sair")
                 : tr("Campo %1 de %2 — Tab: próximo · Shift+Tab: anterior · Esc: sair"))
            .arg(number)
            .arg(count));
}

QTextCursor WysiwygEditor::templateFieldAt(const QPoint &point) const
{
    int p = cursorForPosition(point).position();
    QTextCursor probe(document());
    probe.setPosition(p);
    if (!isTemplateField(probe.charFormat())) {
        if (p + 1 >= document()->characterCount())
            return {};
        probe.setPosition(p + 1);
        if (!isTemplateField(probe.charFormat()))
            return {};
        ++p;
    }
    const QTextBlock block = document()->findBlock(p);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!isTemplateField(fragment.charFormat()))
            continue;
        if (fragment.position() < p && p <= fragment.position() + fragment.length()) {
            QTextCursor field(document());
            field.setPosition(fragment.position());
            field.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            return field;
        }
    }
    return {};
}

void WysiwygEditor::mouseReleaseEvent(QMouseEvent *event)
{
    QTextEdit::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || m_readingMode || m_templateSyntaxShown
        || (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))
        || textCursor().hasSelection())
        return;
    const QPoint point = event->position().toPoint();
    const QTextCursor field = templateFieldAt(point);
    if (field.isNull())
        return;
    focusTemplateField(field);
    showTemplateFieldOptions(field, QTextEdit::viewport()->mapToGlobal(point));
}

bool WysiwygEditor::gotoTemplateField(bool forward)
{
    const QList<QTextCursor> fields = templateFields();
    QList<QPair<qint32, qint32>> ranges;
    for (const QTextCursor &field : fields)
        ranges.append({field.selectionStart(), field.selectionEnd()});
    const QTextCursor caret = textCursor();
    const int index = notetemplate::nextFieldIndex(
        ranges, caret.selectionStart(), caret.selectionEnd(), forward);
    if (index < 0 || index >= fields.size()) {
        m_editHintActive = false;
        return false;
    }
    selectTemplateField(fields.at(index), index + 1, int(fields.size()));
    return true;
}

bool WysiwygEditor::showTemplateFieldOptions(const QTextCursor &field, const QPoint &globalPoint)
{
    if (isReadOnly())
        return false;
    const QStringList options = templateFieldOptions(field);
    if (options.isEmpty())
        return false;
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("templateFieldOptionsMenu"));
    QTextCursor target = field;
    if (!target.hasSelection()) {
        // The caret sits in the field: take the whole fragment.
        const QTextFragment fragment = fragmentAt(target.block(), target.position());
        if (fragment.isValid()) {
            target.setPosition(fragment.position());
            target.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
        }
    }
    for (const QString &option : options) {
        QAction *action = menu->addAction(option);
        connect(action, &QAction::triggered, this, [this, target, option]() mutable {
            if (target.isNull() || option.isEmpty() || isReadOnly())
                return;
            target.beginEditBlock();
            target.insertText(option, QTextCharFormat());
            target.endEditBlock();
            setTextCursor(target);
        });
    }
    menu->exec(globalPoint);
    delete menu;
    return true;
}

void WysiwygEditor::paintFieldOutlines(QPainter *painter,
                                       const QTextBlock &first,
                                       const QPointF &offset,
                                       const QRectF &visible) const
{
    QAbstractTextDocumentLayout *layout = document()->documentLayout();
    QList<QRectF> fields;
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        const QRectF box = layout->blockBoundingRect(block).translated(offset);
        if (box.top() > visible.bottom())
            break;
        if (box.bottom() < visible.top() || !block.layout() || block.layout()->lineCount() == 0)
            continue;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!isTemplateField(fragment.charFormat()))
                continue;
            const int start = fragment.position() - block.position();
            rangeLineRects(
                block.layout(), start, start + fragment.length(), box.topLeft(), &fields);
        }
    }
    QList<QRectF> placeholders;
    for (const QTextEdit::ExtraSelection &selection : m_baseSelections) {
        const QTextBlock block = document()->findBlock(selection.cursor.selectionStart());
        if (!block.isValid() || block.blockNumber() < first.blockNumber() || !block.layout()
            || block.layout()->lineCount() == 0)
            continue;
        const QRectF box = layout->blockBoundingRect(block).translated(offset);
        if (!box.intersects(visible))
            continue;
        rangeLineRects(block.layout(),
                       selection.cursor.selectionStart() - block.position(),
                       selection.cursor.selectionEnd() - block.position(),
                       box.topLeft(),
                       &placeholders);
    }
    if (fields.isEmpty() && placeholders.isEmpty())
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(Qt::NoBrush);
    const QColor colour(13, 148, 136);
    QPen solid(colour, 1);
    QPen dashed = solid;
    dashed.setDashPattern({3, 2});
    painter->setPen(!m_readingMode && m_templateSyntaxShown ? solid : dashed);
    for (const QRectF &rect : std::as_const(fields))
        painter->drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    painter->setPen(solid);
    for (const QRectF &rect : std::as_const(placeholders))
        painter->drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    painter->restore();
}

void WysiwygEditor::setTemplateFieldHighlighting(bool on)
{
    if (on == m_templateFields)
        return;
    m_templateFields = on;
    if (!m_templateTimer) {
        m_templateTimer = new QTimer(this);
        m_templateTimer->setSingleShot(true);
        m_templateTimer->setInterval(120);
        connect(m_templateTimer, &QTimer::timeout, this, &WysiwygEditor::refreshDatePlaceholders);
        connect(this, &QTextEdit::textChanged, this, [this] {
            if (m_templateFields)
                m_templateTimer->start();
        });
    }
    refreshDatePlaceholders();
}

void WysiwygEditor::refreshDatePlaceholders()
{
    m_baseSelections.clear();
    if (m_templateFields) {
        for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
            if (block.blockFormat().hasProperty(QTextFormat::BlockCodeFence)
                || !block.text().contains(QStringLiteral("{{")))
                continue;
            for (const auto &range : notetemplate::findDatePlaceholders(block.text())) {
                QTextCursor cursor(document());
                cursor.setPosition(block.position() + range.first + 1);
                if (cursor.charFormat().fontFixedPitch())
                    continue;
                cursor.setPosition(block.position() + range.first);
                cursor.setPosition(block.position() + range.second, QTextCursor::KeepAnchor);
                QTextEdit::ExtraSelection selection;
                selection.cursor = cursor;
                selection.format.setBackground(QColor(20, 184, 166, 64));
                m_baseSelections.append(selection);
            }
        }
    }
    refreshExtraSelections();
    QTextEdit::viewport()->update();
}
