#include "window/views/viewopener.h"

#include "editors/code/codeeditor.h"
#include "window/mainwindow.h"
#include "window/tabs/editortab.h"
#include "window/tabs/tesseltabwidget.h"
#include "window/views/viewfactory.h"

#include <QFileInfo>

ViewOpener::ViewOpener(MainWindow *window)
    : QObject(window)
    , m_window(window)
{
    setObjectName(QStringLiteral("viewOpener"));
}

ViewOpener *ViewOpener::of(MainWindow *window)
{
    if (auto *opener
        = window->findChild<ViewOpener *>(QStringLiteral("viewOpener"), Qt::FindDirectChildrenOnly))
        return opener;
    return new ViewOpener(window);
}

void ViewOpener::openAsText(const QString &path)
{
    TesselTabWidget *pane = m_window->mainTabWidget();
    for (int i = 0; i < pane->count(); ++i) {
        auto *editor = qobject_cast<CodeEditor *>(EditorTab::codeEditorOf(pane->widget(i)));
        if (editor && editor->filePath() == path) {
            pane->setCurrentIndex(i);
            return;
        }
    }
    // A file too large for the code editor opens in the light editor.
    if (QFileInfo(path).size() > ViewFactory::kLargeFileBytes) {
        m_window->openInLargeEditor(path);
        return;
    }
    auto *editor = new CodeEditor(pane);
    editor->setWorkspaceRoot(m_window->rootPath());
    if (!editor->loadFile(path)) {
        delete editor;
        // The failure says why (permission, not a regular file, ...).
        m_window->showOpenFailure(path);
        return;
    }
    if (QFileInfo(path).size() > kMaxColouredBytes)
        editor->setLanguage(QString());
    connect(editor, &CodeEditor::modificationChanged, m_window, &MainWindow::refreshTabModified);
    m_window->trackOpenedPath(path);
    EditorTab *tab = m_window->makeEditorTab(editor);
    const int index = pane->addTab(tab, editor->displayName());
    pane->setTabPath(index, path);
    tab->setProperty("zuTabPath", path);
    pane->setCurrentIndex(index);
}
