#include "window/views/viewopener.h"

#include "editors/code/codeeditor.h"
#include "window/mainwindow.h"
#include "window/tabs/editortab.h"
#include "window/tabs/tesseltabwidget.h"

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
    // Until the large-file editor exists, a big file opens in the code editor too, without
    // colouring, as the files above the colouring limit do.
    auto *editor = new CodeEditor(pane);
    editor->setWorkspaceRoot(m_window->rootPath());
    if (!editor->loadFile(path)) {
        delete editor;
        m_window->showStatus(MainWindow::tr("Falha ao abrir: %1").arg(path), MainWindow::kStatusMs);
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
