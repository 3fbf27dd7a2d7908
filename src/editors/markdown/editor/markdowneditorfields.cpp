// Template-field navigation of the Markdown source editor.

#include "academic/templates/templateplaceholders.h"
#include "editors/markdown/editor/markdowneditor.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextCursor>

namespace {

QList<QPair<qint32, qint32>> fieldRanges(const QString &text)
{
    QList<QPair<qint32, qint32>> ranges;
    for (const notetemplate::Prompt &prompt : notetemplate::findPrompts(text))
        ranges.append({prompt.start, prompt.start + prompt.length});
    return ranges;
}

} // namespace

void MarkdownEditor::startFieldNavigation(int start, int length)
{
    const QList<QPair<qint32, qint32>> ranges = fieldRanges(rawText());
    int index = 0;
    for (int i = 0; i < ranges.size(); ++i) {
        if (ranges.at(i).first == start) {
            index = i + 1;
            break;
        }
    }
    selectField(start, length, index, int(ranges.size()));
}

void MarkdownEditor::selectField(int start, int length, int index, int count)
{
    QTextCursor cursor(document());
    cursor.setPosition(start);
    cursor.setPosition(start + length, QTextCursor::KeepAnchor);
    m_selectingField = true;
    setTextCursor(cursor);
    m_selectingField = false;
    m_fieldNavigation = true;
    m_fieldBlock = cursor.blockNumber();
    setFocus(Qt::OtherFocusReason);
    ensureCursorVisible();
    if (index != 0)
        emit fieldHintChanged(
            QCoreApplication::translate(
                "WysiwygEditor", "Campo %1 de %2 — Tab: próximo · Shift+Tab: anterior · Esc: sair")
                .arg(index)
                .arg(count));
}

bool MarkdownEditor::moveToField(bool forward)
{
    const QList<QPair<qint32, qint32>> ranges = fieldRanges(rawText());
    const QTextCursor cursor = textCursor();
    const int i = notetemplate::nextFieldIndex(
        ranges, cursor.selectionStart(), cursor.selectionEnd(), forward);
    if (i < 0) {
        endFieldNavigation();
        return false;
    }
    const auto &range = ranges.at(i);
    selectField(range.first, range.second - range.first, i + 1, int(ranges.size()));
    return true;
}

void MarkdownEditor::endFieldNavigation()
{
    m_fieldNavigation = false;
    emit fieldHintChanged(QString());
}

bool MarkdownEditor::handleFieldKey(QKeyEvent *event)
{
    if (!m_fieldNavigation || isReadOnly())
        return false;
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_Escape) {
        endFieldNavigation();
        return false; // Escape goes on to the ordinary handling
    }
    if (event->key() == Qt::Key_Tab && mods == Qt::NoModifier)
        return moveToField(true);
    if (event->key() == Qt::Key_Backtab
        || (event->key() == Qt::Key_Tab && mods == Qt::ShiftModifier))
        return moveToField(false);
    return false;
}

void MarkdownEditor::leaveFieldNavigationOnClick()
{
    if (m_fieldNavigation)
        endFieldNavigation();
}
