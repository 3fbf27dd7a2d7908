#pragma once

#include <QList>
#include <QTextBlock>

class QTextCursor;

// Checklist items of a sticky note's editor: blocks of a text list whose block format carries
// a check box marker, shown in place of the list's bullet.
namespace checklist {

inline constexpr int kItemMargin = 18;

bool isItem(const QTextBlock &block);
bool isChecked(const QTextBlock &block);
// Makes the cursor's block an item; it joins the list of an item just above it.
void makeItem(QTextCursor &cursor, bool checked);
// Makes the cursor's block a plain line again.
void clearItem(QTextCursor &cursor);
// The blocks from the selection start to its end, both included.
QList<QTextBlock> blocksInSelection(const QTextCursor &cursor);

} // namespace checklist
