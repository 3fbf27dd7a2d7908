#include "window/mainwindow.h"

#include "editors/code/codeeditor.h"
#include "terminal/widget/terminalwidget.h"
#include "window/icons/icons.h"
#include "window/menus/mainwindowmenus.h"
#include "window/terminal/terminalcontroller.h"
#include "window/toolbar/editortoolbar.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

// ---- terminal area and runs: the window's side; the controller does the work.

TerminalController *MainWindow::terminalController()
{
    if (!m_terminalController)
        m_terminalController = new TerminalController(this);
    return m_terminalController;
}

QMenu *MainWindow::editorRunMenu()
{
    if (!m_editorRunMenu) {
        m_editorRunMenu = new QMenu(this);
        m_editorRunMenu->setObjectName(QStringLiteral("editorRunMenu"));
        QMenu *menu = m_editorRunMenu;
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { fillRunMenu(menu); });
    }
    return m_editorRunMenu;
}

void MainWindow::fillRunMenu(QMenu *menu)
{
    if (!menu)
        return;
    // The entries' group of the last showing goes with them.
    qDeleteAll(menu->findChildren<QActionGroup *>(Qt::FindDirectChildrenOnly));
    menu->clear();
    QAction *run
        = menu->addAction(icons::icon(QStringLiteral("control")), tr("Executar arquivo (F5)"));
    run->setObjectName(QStringLiteral("runMenuRunFile"));
    connect(run, &QAction::triggered, this, &MainWindow::runCurrentFile);
    menu->addSeparator();
    TerminalController *terminals = terminalController();
    auto *group = new QActionGroup(menu);
    QAction *automatic = menu->addAction(tr("Automático (terminal atual)"));
    automatic->setObjectName(QStringLiteral("runTargetAuto"));
    automatic->setCheckable(true);
    automatic->setChecked(!terminals->targetTerminal());
    group->addAction(automatic);
    connect(automatic, &QAction::triggered, terminals, [terminals] {
        terminals->setTargetTerminal(nullptr);
    });
    const QList<TerminalWidget *> open = terminals->sendableTerminals();
    menu->addSeparator();
    if (open.isEmpty()) {
        QAction *none = menu->addAction(tr("(nenhum terminal aberto)"));
        none->setObjectName(QStringLiteral("runTargetNone"));
        none->setEnabled(false);
        return;
    }
    for (TerminalWidget *terminal : open) {
        QAction *entry = menu->addAction(terminals->terminalTitle(terminal));
        entry->setCheckable(true);
        entry->setChecked(terminals->targetTerminal() == terminal);
        group->addAction(entry);
        QPointer<TerminalWidget> guarded(terminal);
        connect(entry, &QAction::triggered, terminals, [terminals, guarded] {
            if (guarded)
                terminals->setTargetTerminal(guarded);
        });
    }
}

void MainWindow::refreshEditorToolActions(
    CodeEditor *editor, QAction *run, QAction *runInPanel, QAction *format, QAction *lint)
{
    editortoolbar::refresh(editor, run, runInPanel, format, lint);
}

void MainWindow::runCurrentFile()
{
    terminalController()->runCurrentFile();
}

void MainWindow::runCurrentFileInPanel()
{
    terminalController()->runCurrentFileInPanel();
}

void MainWindow::runSelectionInPanel()
{
    terminalController()->runSelectionInPanel();
}

void MainWindow::showProblems(const QString &path, const QList<lint::Diagnostic> &diagnostics)
{
    terminalController()->showProblems(path, diagnostics);
}

void MainWindow::sendFileToTerminal()
{
    terminalController()->sendFileToTerminal();
}

void MainWindow::sendSelectionToTerminal()
{
    terminalController()->sendSelectionToTerminal();
}

void MainWindow::sendTextToTerminal(const QString &command, int flag)
{
    terminalController()->sendToTerminal(command, flag != 0);
}

void MainWindow::fillShellMenu()
{
    fillTerminalMenu(m_menus->menus.terminalMenu);
}

void MainWindow::fillTerminalMenu(QMenu *menu)
{
    terminalController()->fillShellMenu(menu);
}

void MainWindow::refreshAiCliEntries(QMenu *menu, QAction *before)
{
    for (const QPointer<QAction> &action : std::as_const(m_aiCliActions))
        delete action.data();
    m_aiCliActions.clear();
    for (QAction *action : terminalController()->populateAiCliActions(menu, before))
        m_aiCliActions.append(action);
}

void MainWindow::toggleTerminal()
{
    terminalController()->toggleTerminal();
}

void MainWindow::focusLastTerminal()
{
    if (m_terminalController)
        m_terminalController->focusLastTerminal();
}

TerminalWidget *MainWindow::lastTerminal() const
{
    return m_terminalController ? m_terminalController->lastTerminal() : nullptr;
}

// The run and terminal commands are always offered; the menus hide the terminal ones while
// the terminal feature is off.
bool MainWindow::hasTerminalCommand(WindowCommand command) const
{
    switch (command) {
    case WindowCommand::RunCurrentFile:
    case WindowCommand::RunCurrentFileInPanel:
    case WindowCommand::RunSelectionInPanel:
    case WindowCommand::SendSelectionToTerminal:
    case WindowCommand::SendFileToTerminal:
    case WindowCommand::ToggleTerminal:
    case WindowCommand::TerminalMenu:
    case WindowCommand::AiCliEntries:
        return true;
    default:
        return false;
    }
}

bool MainWindow::runTerminalCommand(WindowCommand command)
{
    switch (command) {
    case WindowCommand::RunCurrentFile:
        runCurrentFile();
        return true;
    case WindowCommand::RunCurrentFileInPanel:
        runCurrentFileInPanel();
        return true;
    case WindowCommand::RunSelectionInPanel:
        runSelectionInPanel();
        return true;
    case WindowCommand::SendSelectionToTerminal:
        sendSelectionToTerminal();
        return true;
    case WindowCommand::SendFileToTerminal:
        sendFileToTerminal();
        return true;
    case WindowCommand::ToggleTerminal:
        toggleTerminal();
        return true;
    default:
        return false;
    }
}

QString MainWindow::sessionTerminalsJson()
{
    return m_terminalController
               ? termsession::toJson(m_terminalController->collectSessionTerminals())
               : QString();
}

void MainWindow::restoreSessionTerminals(const QString &json)
{
    const QList<termsession::Entry> entries = termsession::fromJson(json);
    if (!entries.isEmpty())
        terminalController()->restoreSessionTerminals(entries);
}
