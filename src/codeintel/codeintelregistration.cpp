#include "codeintel/codeintelregistration.h"

#include "codeintel/commands/editorcommands.h"
#include "codeintel/problems/problemspanel.h"
#include "editors/code/codeeditor.h"
#include "window/seams/iseamhost.h"
#include "window/seams/sidebarpages.h"
#include "window/seams/windowcommands.h"
#include "window/viewapi/iapphost.h"

#include <QFileInfo>
#include <QPointer>

namespace codeintelregistration {

namespace {

const char kPageId[] = "problems";

// The code editor a tab page shows: the page itself, or the visible editor inside it.
CodeEditor *codeEditorOf(QWidget *page)
{
    if (!page)
        return nullptr;
    if (auto *editor = qobject_cast<CodeEditor *>(page))
        return editor;
    for (CodeEditor *editor : page->findChildren<CodeEditor *>()) {
        if (editor->isVisibleTo(page) || !page->isVisible())
            return editor;
    }
    return nullptr;
}

void openAt(QWidget *window, ISeamHost &host, const QString &path, int line, int column)
{
    auto *app = dynamic_cast<IAppHost *>(window);
    if (!app)
        return;
    app->openInTab(path, false);
    CodeEditor *editor = codeEditorOf(host.currentTabPage());
    if (!editor || QFileInfo(editor->filePath()) != QFileInfo(path))
        return;
    editor->goToLineColumn(qMax(0, line - 1), qMax(0, column - 1));
    editor->setFocus();
}

} // namespace

void registerAll()
{
    EditorCommands::registerCommands();

    sidebarpages::Page page;
    page.id = QLatin1String(kPageId);
    page.order = 80;
    page.context = "ProblemsPanel";
    page.tip = QT_TRANSLATE_NOOP("ProblemsPanel", "Problemas (linter)");
    page.title = QT_TRANSLATE_NOOP("ProblemsPanel", "PROBLEMAS");
    page.icon = QStringLiteral("bug");
    page.inExplorerWindow = true;
    page.create = [](QWidget *parent, ISeamHost &host) -> QWidget * {
        auto *panel = new ProblemsPanel(parent);
        panel->setObjectName(QStringLiteral("problemsPanel"));
        QPointer<QWidget> window(parent->window());
        ISeamHost *seams = &host;
        QObject::connect(panel,
                         &ProblemsPanel::diagnosticActivated,
                         panel,
                         [window, seams](const QString &path, int line, int column) {
                             if (window)
                                 openAt(window, *seams, path, line, column);
                         });
        return panel;
    };
    sidebarpages::add(page);
}

} // namespace codeintelregistration
