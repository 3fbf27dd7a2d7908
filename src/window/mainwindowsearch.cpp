#include "window/mainwindow.h"

#include "editors/code/codeeditor.h"
#include "editors/markdown/editor/markdowneditor.h"
#include "editors/markdown/notetab/markdownview.h"
#include "window/codeintel/codeintelcontroller.h"
#include "window/fileops/memorycontroller.h"
#include "window/tabs/lazytab.h"
#include "window/tree/filelist.h"

#include <QStackedWidget>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

// ---- the search page: the workspace text search and its replacement in open tabs

QWidget *MainWindow::createSearchPanel()
{
    auto *panel = new SearchPanel(m_sidebarStack);
    m_searchPanel = panel;
    panel->setRoot(rootPath());
    connect(panel, &SearchPanel::openLocation, this, &MainWindow::openFileAtLine);
    connect(panel, &SearchPanel::openAnchor, this, &MainWindow::openAnchor);
    panel->setBufferEditHook([this](const QString &path, const SearchPanel::Transform &transform) {
        return searchBufferEdit(path, transform);
    });
    panel->setPathMenuFiller([](QMenu *menu, const QString &path, const QString &root) {
        filelist::fillCopyPathMenu(filelist::addCopyPathMenu(menu), path, {}, root);
        filelist::addRevealInExplorer(menu, path);
    });
    panel->setGlobFilter(m_searchGlobs);
    emit searchPanelCreated();
    return panel;
}

SearchPanel *MainWindow::showSearchPage()
{
    openSidebarPage(1);
    return m_searchPanel;
}

QString MainWindow::searchGlobs() const
{
    return m_searchPanel ? m_searchPanel->globFilter() : m_searchGlobs;
}

void MainWindow::setSearchGlobs(const QString &globs)
{
    m_searchGlobs = globs;
    if (m_searchPanel)
        m_searchPanel->setGlobFilter(globs);
}

void MainWindow::setSearchRoot(const QString &folder)
{
    // The results stay; the next search runs in the new folder.
    if (m_searchPanel)
        m_searchPanel->setRoot(folder);
}

SearchPanel::BufferEdit MainWindow::searchBufferEdit(const QString &path,
                                                     const SearchPanel::Transform &transform)
{
    MemoryController *memory = memoryController();
    QWidget *page = memory ? memory->findOpenTab(path, nullptr, true) : nullptr;
    // A tab not loaded yet reads the file when it opens: the disk is the place to change.
    if (!page || qobject_cast<LazyTab *>(page))
        return SearchPanel::NotOpen;

    CodeEditor *editor = codeEditorOfPage(page);
    if (editor && !editor->isReadOnly()) {
        const QString before = editor->allText();
        const QString after = transform(before);
        if (after == before)
            return SearchPanel::Unchanged;
        editor->replaceTextKeepView(after);
        return SearchPanel::Edited;
    }
    auto *note = qobject_cast<MarkdownView *>(page);
    // A note with an open block bar is busy: reading its text would close the bar.
    if (note && !note->isReadOnlyLocked() && !note->isEditingBlock()) {
        const QString before = note->markdownText();
        const QString after = transform(before);
        if (after == before)
            return SearchPanel::Unchanged;
        MarkdownEditor *source = note->sourceEditor();
        const int caret = source ? source->textCursor().position() : 0;
        note->replaceText(after);
        if (source) {
            QTextCursor cursor = source->textCursor();
            cursor.setPosition(std::min(caret, source->document()->characterCount() - 1));
            source->setTextCursor(cursor);
        }
        return SearchPanel::Edited;
    }
    IFileTab *tab = fileTabOf(page);
    if ((tab && tab->isModified()) || editor || note)
        return SearchPanel::Refused;
    return SearchPanel::NotOpen;
}

void MainWindow::findUsagesOf(const QString &symbol)
{
    codeIntel()->findUsages(symbol);
}
