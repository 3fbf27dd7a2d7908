#include "window/mainwindow.h"

#include "window/codeintel/codeintelcontroller.h"
#include "window/menus/mainwindowmenus.h"
#include "window/palette/commandpalettecontroller.h"
#include "window/seams/windowcommands.h"
#include "window/status/statusbarcontroller.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

// ---- the command palette and code navigation

CommandPaletteController *MainWindow::commandPalette()
{
    if (!m_commandPalette)
        m_commandPalette = new CommandPaletteController(this);
    return m_commandPalette;
}

CodeIntelController *MainWindow::codeIntel()
{
    if (!m_codeIntel)
        m_codeIntel = new CodeIntelController(this);
    return m_codeIntel;
}

void MainWindow::showCommandPalette()
{
    commandPalette()->showCommandPalette();
}

void MainWindow::showQuickOpen()
{
    commandPalette()->showQuickOpen();
}

void MainWindow::showTaskPalette()
{
    commandPalette()->showTaskPalette();
}

void MainWindow::showProjectSymbols()
{
    commandPalette()->showProjectSymbols();
}

void MainWindow::showHelpTopics()
{
    commandPalette()->showHelpTopics();
}

void MainWindow::recordNavigation()
{
    codeIntel()->recordLocation();
}

void MainWindow::refreshDynamicMenus()
{
    if (hasCommand(WindowCommand::ProjectTasks))
        runCommand(WindowCommand::ProjectTasks);
    if (auto *lsp = findChild<QAction *>(QStringLiteral("lspMenu")); lsp && lsp->menu())
        emit lsp->menu()->aboutToShow();
    if (!m_menus)
        return;
    if (m_menus->menus.layoutMenu)
        m_menus->refreshLayoutMenu();
    if (m_menus->menus.terminalMenu)
        emit m_menus->menus.terminalMenu->aboutToShow();
}

QMenu *MainWindow::languageMenu() const
{
    return m_status && m_status->viewTypeButton ? m_status->viewTypeButton->menu() : nullptr;
}

QMenu *MainWindow::lineEndingMenu() const
{
    return m_status && m_status->lineEndingButton ? m_status->lineEndingButton->menu() : nullptr;
}
