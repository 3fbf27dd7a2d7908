#include "window/fileops/tools/filetools.h"

#include "app/files/pathutil.h"
#include "window/fileops/tools/renameoccurrencesdialog.h"
#include "window/mainwindow.h"

#include <QTabWidget>

namespace filetools {

namespace {

template<typename Visit>
void forEachPageOf(MainWindow *window, const QString &path, Visit visit)
{
    for (QTabWidget *tabs : window->allTabWidgets()) {
        for (int i = 0; i < tabs->count(); ++i) {
            QWidget *page = tabs->widget(i);
            if (pathutil::samePath(window->filePathOf(page), path))
                visit(page);
        }
    }
}

} // namespace

void openRenameOccurrences(MainWindow *window, const QString &word)
{
    if (!window || word.isEmpty() || window->workspaceRoot().isEmpty())
        return;
    RenameOccurrencesDialog dialog(word, window->workspaceRoot(), window);
    dialog.hasUnsavedChanges = [window](const QString &path) {
        bool modified = false;
        // An open block bar holds text the note has not taken yet.
        forEachPageOf(window, path, [&](QWidget *page) {
            modified |= window->isModified(page) || window->isBlockEditing(page);
        });
        return modified;
    };
    dialog.fileRewritten = [window](const QString &path) {
        forEachPageOf(window, path, [&](QWidget *page) { window->reloadFromDisk(page); });
    };
    dialog.exec();
}

} // namespace filetools
