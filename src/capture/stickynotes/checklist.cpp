#include "capture/stickynotes/checklist.h"

#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextListFormat>

namespace checklist {

bool isItem(const QTextBlock &block)
{
    return block.isValid() && block.textList()
           && block.blockFormat().marker() != QTextBlockFormat::MarkerType::NoMarker;
}

bool isChecked(const QTextBlock &block)
{
    return isItem(block) && block.blockFormat().marker() == QTextBlockFormat::MarkerType::Checked;
}

void makeItem(QTextCursor &cursor, bool checked)
{
    QTextBlock block = cursor.block();
    if (!block.textList()) {
        const QTextBlock previous = block.previous();
        if (isItem(previous)) {
            previous.textList()->add(block);
        } else {
            QTextListFormat list;
            list.setStyle(QTextListFormat::ListDisc);
            list.setIndent(0);
            cursor.createList(list);
        }
    }
    QTextBlockFormat format = cursor.blockFormat();
    format.setMarker(checked ? QTextBlockFormat::MarkerType::Checked
                             : QTextBlockFormat::MarkerType::Unchecked);
    format.setLeftMargin(kItemMargin);
    cursor.setBlockFormat(format);
}

void clearItem(QTextCursor &cursor)
{
    const QTextBlock block = cursor.block();
    if (QTextList *list = block.textList())
        list->remove(block);
    // Cleared rather than zeroed, so the line's format is a plain paragraph's again (the
    // editor's own Enter treats any other format on an empty line as one to reset first).
    QTextBlockFormat format = cursor.blockFormat();
    format.clearProperty(QTextFormat::BlockMarker);
    format.clearProperty(QTextFormat::BlockLeftMargin);
    format.clearProperty(QTextFormat::BlockIndent);
    format.setObjectIndex(-1);
    cursor.setBlockFormat(format);
}

QList<QTextBlock> blocksInSelection(const QTextCursor &cursor)
{
    QTextDocument *doc = cursor.document();
    QTextBlock first = doc->findBlock(cursor.selectionStart());
    const QTextBlock last = doc->findBlock(cursor.selectionEnd());
    QList<QTextBlock> out;
    for (QTextBlock b = first; b.isValid(); b = b.next()) {
        out.append(b);
        if (b == last)
            break;
    }
    return out;
}

} // namespace checklist
