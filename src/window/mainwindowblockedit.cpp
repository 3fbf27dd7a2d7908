// The window's side of a note's block bar: while a block is open the note waits for it, so
// that an autosave does not close the bar under the user's hands; a save the user asks for
// applies the block first.
#include "window/mainwindow.h"

#include "editors/markdown/notetab/markdownview.h"

bool MainWindow::isBlockEditing(QWidget *page)
{
    const auto *view = qobject_cast<MarkdownView *>(page);
    return view && view->isEditingBlock();
}

void MainWindow::applyOpenBlock(QWidget *page)
{
    if (auto *view = qobject_cast<MarkdownView *>(page); view && view->isEditingBlock())
        view->finishBlockEdit();
}
