#include "window/mainwindow.h"

#include "app/files/fileio.h"
#include "editors/code/codeeditor.h"
#include "window/codeintel/codeintelcontroller.h"
#include "window/scratch/scratchpadview.h"
#include "window/seams/windowcommand.h"
#include "window/tabs/tesseltabwidget.h"

#include <QAction>
#include <QToolBar>

// ---- scratchpads

ScratchpadView *MainWindow::createScratchpad(const QString &text, bool activate)
{
    auto *view = new ScratchpadView(m_mainTabs);
    view->setWorkspaceRoot(rootPath());
    // A scratchpad has no file to run: the run entries wait for a save.
    for (const char *name : {"editorRunAct", "editorRunPanelAct"}) {
        for (QAction *action : view->findChildren<QAction *>(QLatin1String(name))) {
            action->setEnabled(false);
            action->setToolTip(tr("Salve o rascunho em disco para executar."));
        }
    }
    codeIntel()->wireCodeIntelligence(view->codeEditor());
    if (!text.isEmpty())
        view->setText(text);
    QPointer<ScratchpadView> guarded(view);
    connect(view, &ScratchpadView::saveToDiskRequested, this, [this, guarded] {
        saveScratchpad(guarded);
    });
    connect(view, &ScratchpadView::wikilinkActivated, this, [this](const QString &link) {
        openWikilink(link);
    });
    if (hasCommand(WindowCommand::AiInlineAssist) && hasCommand(WindowCommand::AiInlineEdit)) {
        auto inlineAi = [this, guarded](int mode) {
            if (!guarded)
                return;
            m_mainTabs->setCurrentWidget(guarded);
            runCommand(mode == 0 ? WindowCommand::AiInlineAssist : WindowCommand::AiInlineEdit);
        };
        connect(view, &ScratchpadView::aiAssistRequested, this, inlineAi);
        connect(view->codeEditor(), &CodeEditor::aiAssistRequested, this, inlineAi);
    }
    connect(view, &ScratchpadView::tagActivated, this, &MainWindow::showTagsPage);
    connect(view, &ScratchpadView::modeChanged, this, [this] { updateActionStates(); });
    const int index = m_mainTabs->addTab(view, tr("Rascunho"));
    if (activate)
        m_mainTabs->setCurrentIndex(index);
    return view;
}

void MainWindow::newScratchpad()
{
    createScratchpad(QString(), true);
}

void MainWindow::saveScratchpad(ScratchpadView *view)
{
    if (!view)
        return;
    const QString path = askSavePath(tr("Salvar rascunho como"), QString(), QString());
    if (path.isEmpty())
        return;
    writeScratchpad(view, path);
}

bool MainWindow::writeScratchpad(QWidget *page, const QString &path)
{
    auto *view = qobject_cast<ScratchpadView *>(page);
    if (!view)
        return false;
    QString error;
    if (!fileio::saveAtomically(path, view->text().toUtf8(), &error)) {
        showStatus(tr("Falha ao salvar: %1 (%2)").arg(path, error), kStatusMs);
        return false;
    }
    if (QTabWidget *tabs = paneOf(view)) {
        tabs->removeTab(tabs->indexOf(view));
        view->deleteLater();
    }
    openInTab(path, false);
    showStatus(tr("Rascunho salvo: %1").arg(path), kStatusMs);
    return true;
}

QWidget *MainWindow::openScratchpad(const QString &text, bool makeCurrent)
{
    return createScratchpad(text, makeCurrent);
}

bool MainWindow::isScratchpad(QWidget *page) const
{
    return qobject_cast<ScratchpadView *>(page) != nullptr;
}

QString MainWindow::scratchpadText(QWidget *page) const
{
    auto *view = qobject_cast<ScratchpadView *>(page);
    return view ? view->text() : QString();
}
