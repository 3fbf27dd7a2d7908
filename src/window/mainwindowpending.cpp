#include "window/mainwindow.h"

#include "tasks/agendaservice.h"
#include "workspace/pending/pendingpanel.h"

#include <QStackedWidget>

// ---- the pending page (sidebar page 4)

PendingPanel *MainWindow::pendingPanel() const
{
    return m_pendingPanel;
}

QWidget *MainWindow::createPendingPanel()
{
    auto *panel = new PendingPanel(m_sidebarStack);
    m_pendingPanel = panel;
    panel->setRoot(rootPath());
    connect(panel, &PendingPanel::openRequested, this, &MainWindow::openFileAtLine);
    connect(panel, &PendingPanel::dailyNoteRequested, this, &MainWindow::requestDailyNoteForDay);
    if (m_agenda)
        panel->setAgendaService(m_agenda);
    return panel;
}

void MainWindow::onPendingPageShown()
{
    if (!m_pendingPanel)
        return;
    m_pendingPanel->setRoot(rootPath());
    m_pendingPanel->refresh();
}

void MainWindow::setAgendaService(AgendaService *agenda)
{
    m_agenda = agenda;
    if (m_pendingPanel)
        m_pendingPanel->setAgendaService(agenda);
}
