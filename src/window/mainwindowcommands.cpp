#include "window/mainwindow.h"

#include "app/config/appconfig.h"
#include "app/files/pathutil.h"
#include "codeintel/commands/editorcommands.h"
#include "diagnostics/notice/crashreports.h"
#include "editors/code/codeeditor.h"
#include "editors/code/textsurface.h"
#include "editors/markdown/editor/markdowneditor.h"
#include "editors/markdown/mdoutline.h"
#include "editors/markdown/notetab/markdownview.h"
#include "window/appearance/windowchrome.h"
#include "window/codeintel/codeintelcontroller.h"
#include "window/fileops/memorycontroller.h"
#include "window/menus/mainwindowmenus.h"
#include "window/palette/commandpalettecontroller.h"
#include "window/seams/palettesources.h"
#include "window/seams/windowcommands.h"
#include "window/session/sessioncontroller.h"
#include "window/status/statusbarcontroller.h"
#include "window/status/zustatusbar.h"
#include "window/tabs/editortab.h"
#include "window/tabs/panemanager.h"
#include "window/tabs/tesseltabbar.h"
#include "window/tabs/tesseltabwidget.h"
#include "window/tree/filetreecontroller.h"
#include "window/viewapi/ifiletab.h"
#include "window/viewapi/zoomstate.h"

#include <QMenu>
#include <QScrollBar>

// ---- what the menus run

// The window's own operations; the subsystems add theirs through the seams.
bool MainWindow::hasCommand(WindowCommand command) const
{
    if (hasTerminalCommand(command))
        return true;
    switch (command) {
    case WindowCommand::NewWindow:
    case WindowCommand::NewNote:
    case WindowCommand::NewFile:
    case WindowCommand::NewCodeFile:
    case WindowCommand::CreateNewFolder:
    case WindowCommand::OpenFile:
    case WindowCommand::OpenFolderNewWindow:
    case WindowCommand::OpenStandalone:
    case WindowCommand::OpenLargeFile:
    case WindowCommand::RecentMenus:
    case WindowCommand::GoToLine:
    case WindowCommand::FoldAllHeadings:
    case WindowCommand::UnfoldAllHeadings:
    case WindowCommand::SplitRight:
    case WindowCommand::Unsplit:
    case WindowCommand::ShowExplorerPanel:
    case WindowCommand::ShowPendingPanel:
    case WindowCommand::OpenExplorerWindow:
    case WindowCommand::ShowAbout:
    case WindowCommand::OpenFolder:
    case WindowCommand::ExportNote:
    case WindowCommand::CrashReports:
    case WindowCommand::NewScratchpad:
    case WindowCommand::NewCanvas:
    case WindowCommand::NewHttpTest:
    case WindowCommand::ShowCommandPalette:
    case WindowCommand::ShowQuickOpen:
    case WindowCommand::ShowProjectSymbols:
    case WindowCommand::NavigateBack:
    case WindowCommand::NavigateForward:
    case WindowCommand::ConvertMenu:
        return true;
    // Offered once the task boards can be read.
    case WindowCommand::ShowTaskPalette:
        return bool(palettesources::taskReader());
    case WindowCommand::ShowHelpTopics:
        return bool(palettesources::helpTopics()) || windowcommands::find(command) != nullptr;
    // Only a workspace window has a folder of its own to search, copy or move.
    case WindowCommand::ToggleSearchPanel:
    case WindowCommand::ExportWorkspaceZip:
    case WindowCommand::MoveWorkspaceFolder:
    case WindowCommand::GenerateAgentContextFile:
        return m_mode != Explorer;
    default:
        return windowcommands::find(command) != nullptr;
    }
}

void MainWindow::runCommand(WindowCommand command)
{
    if (m_closing || !hasCommand(command) || runTerminalCommand(command))
        return;
    switch (command) {
    case WindowCommand::NewWindow:
        emit requestNewWindow();
        break;
    case WindowCommand::NewNote:
        newNote();
        break;
    case WindowCommand::NewFile:
        newFile();
        break;
    case WindowCommand::NewScratchpad:
        newScratchpad();
        break;
    case WindowCommand::NewCanvas:
        newCanvas();
        break;
    case WindowCommand::NewHttpTest:
        newHttpTest();
        break;
    case WindowCommand::CreateNewFolder:
        m_fileTreeController->newFolder();
        break;
    case WindowCommand::OpenFile:
        openFile();
        break;
    case WindowCommand::OpenFolderNewWindow:
        emit requestOpenWorkspace();
        break;
    case WindowCommand::OpenFolder:
        openFolder();
        break;
    case WindowCommand::OpenStandalone:
        emit requestStandaloneFile();
        break;
    case WindowCommand::OpenLargeFile:
        openLargeFile();
        break;
    case WindowCommand::RecentMenus:
        session()->rebuildRecentFilesMenu();
        session()->rebuildRecentFoldersMenu();
        break;
    case WindowCommand::GoToLine:
        if (m_status)
            m_status->goToLine();
        break;
    case WindowCommand::FoldAllHeadings:
    case WindowCommand::UnfoldAllHeadings:
        if (MarkdownView *note = currentMarkdownView())
            note->setAllFolded(command == WindowCommand::FoldAllHeadings);
        break;
    case WindowCommand::SplitRight:
        splitRight();
        break;
    case WindowCommand::Unsplit:
        unsplit();
        break;
    case WindowCommand::ShowExplorerPanel:
        showExplorerPanel();
        break;
    case WindowCommand::ShowPendingPanel:
        showPendingPanel();
        break;
    case WindowCommand::ToggleSearchPanel:
        toggleSearchPanel();
        break;
    case WindowCommand::OpenExplorerWindow:
        emit requestExplorerWindow();
        break;
    case WindowCommand::ShowAbout:
        showAbout();
        break;
    case WindowCommand::CrashReports:
        crashreports::showList(this);
        break;
    case WindowCommand::ExportWorkspaceZip:
        exportWorkspaceZip();
        break;
    case WindowCommand::MoveWorkspaceFolder:
        moveWorkspaceFolder();
        break;
    case WindowCommand::GenerateAgentContextFile:
        generateAgentContextFile();
        break;
    case WindowCommand::ShowCommandPalette:
        showCommandPalette();
        break;
    case WindowCommand::ShowQuickOpen:
        showQuickOpen();
        break;
    case WindowCommand::ShowTaskPalette:
        showTaskPalette();
        break;
    case WindowCommand::ShowProjectSymbols:
        showProjectSymbols();
        break;
    case WindowCommand::NavigateBack:
        codeIntel()->navigateBack();
        break;
    case WindowCommand::NavigateForward:
        codeIntel()->navigateForward();
        break;
    case WindowCommand::ShowHelpTopics:
        if (palettesources::helpTopics())
            showHelpTopics();
        else if (const windowcommands::Handler *handler = windowcommands::find(command))
            (*handler)(this, *this);
        break;
    default:
        if (const windowcommands::Handler *handler = windowcommands::find(command))
            (*handler)(this, *this);
        break;
    }
}

void MainWindow::fillRecentFoldersMenu(QMenu *menu)
{
    if (menu && m_recentFoldersMenu != menu)
        m_recentFoldersMenu = menu;
    session()->rebuildRecentFoldersMenu();
}

void MainWindow::fillRecentFilesMenu(QMenu *menu)
{
    if (menu && m_recentFilesMenu != menu)
        m_recentFilesMenu = menu;
    session()->rebuildRecentFilesMenu();
}

// The editor commands keep the recording flag; a window that never used them records nothing.
bool MainWindow::macroRecording() const
{
    const auto *commands = findChild<EditorCommands *>(QString(), Qt::FindDirectChildrenOnly);
    return commands && commands->isRecording();
}

bool MainWindow::canFoldHeadings()
{
    MarkdownView *note = currentMarkdownView();
    return note && note->canFold();
}

TextSurface *MainWindow::currentTextSurface()
{
    if (MarkdownView *note = currentMarkdownView())
        return note->textSurface();
    return IWindowCommands::currentTextSurface();
}

QString MainWindow::currentKindLabel()
{
    IFileTab *tab = fileTabOf(currentTabPage());
    if (!tab)
        return QString();
    if (CodeEditor *editor = currentCodeEditor()) {
        const QString language = editor->languageName();
        return language.isEmpty() ? tr("Texto") : language;
    }
    return tab->kindLabel();
}

NoteText MainWindow::currentNoteText()
{
    NoteText out;
    MarkdownView *note = currentMarkdownView();
    if (!note)
        return out;
    out.isNote = true;
    out.hasSourceEditor = note->mode() != MarkdownView::ReadingMode;
    // Syncing would close an open block bar: its note is read as the source holds it.
    out.text = note->isEditingBlock() ? note->sourceEditor()->rawText() : note->markdownText();
    out.path = note->filePath();
    MarkdownEditor *source = note->sourceEditor();
    for (const mdoutline::Heading &entry : source->outlineHeadings()) {
        NoteHeading heading;
        heading.level = entry.level;
        heading.title = entry.title;
        heading.position = source->document()->findBlockByNumber(entry.line).position();
        out.headings.append(heading);
    }
    out.headingIndex = note->currentHeadingOrdinal();
    return out;
}

void MainWindow::showStatusAlert(const QString &text, int timeoutMs, const QString &shortText)
{
    if (auto *bar = qobject_cast<ZuStatusBar *>(statusBar()))
        bar->showAlert(text, timeoutMs, shortText);
    else
        showStatus(text, timeoutMs);
}

void MainWindow::zoomInCurrent()
{
    if (IZoomable *zoomable = EditorTab::zoomableOf(currentTabPage()))
        zoomable->zoomIn();
}

void MainWindow::zoomOutCurrent()
{
    if (IZoomable *zoomable = EditorTab::zoomableOf(currentTabPage()))
        zoomable->zoomOut();
}

void MainWindow::zoomResetCurrent()
{
    if (IZoomable *zoomable = EditorTab::zoomableOf(currentTabPage()))
        zoomable->setZoomPercent(100);
}

void MainWindow::toggleWrapCurrent(bool on)
{
    if (CodeEditor *editor = currentCodeEditor())
        editor->SendScintilla(QsciScintillaBase::SCI_SETWRAPMODE,
                              on ? QsciScintillaBase::SC_WRAP_WORD
                                 : QsciScintillaBase::SC_WRAP_NONE);
}

void MainWindow::toggleWhitespaceCurrent(bool on)
{
    if (CodeEditor *editor = currentCodeEditor()) {
        editor->SendScintilla(QsciScintillaBase::SCI_SETVIEWWS,
                              on ? QsciScintillaBase::SCWS_VISIBLEALWAYS
                                 : QsciScintillaBase::SCWS_INVISIBLE);
        editor->SendScintilla(QsciScintillaBase::SCI_SETVIEWEOL, on ? 1 : 0);
    }
}

void MainWindow::toggleIndentGuidesCurrent(bool on)
{
    if (CodeEditor *editor = currentCodeEditor())
        editor->SendScintilla(QsciScintillaBase::SCI_SETINDENTATIONGUIDES,
                              on ? QsciScintillaBase::SC_IV_LOOKBOTH
                                 : QsciScintillaBase::SC_IV_NONE);
}

void MainWindow::foldAllCurrent()
{
    if (CodeEditor *editor = currentCodeEditor())
        editor->SendScintilla(QsciScintillaBase::SCI_FOLDALL,
                              QsciScintillaBase::SC_FOLDACTION_CONTRACT);
}

void MainWindow::unfoldAllCurrent()
{
    if (CodeEditor *editor = currentCodeEditor())
        editor->SendScintilla(QsciScintillaBase::SCI_FOLDALL,
                              QsciScintillaBase::SC_FOLDACTION_EXPAND);
}

void MainWindow::toggleZenMode()
{
    setZenMode(!m_zenMode);
}

void MainWindow::setZenMode(bool on)
{
    if (on == m_zenMode || !m_menus)
        return;
    m_zenMode = on;
    QWidget *menu = menuWidget();
    if (on) {
        m_zenSidebarVisible = m_sidebar && !m_sidebar->isHidden();
        m_zenMenuBarVisible = menu && !menu->isHidden();
        if (menu)
            menu->hide();
        if (m_activityBar)
            m_activityBar->hide();
        setSidebarVisible(false);
    } else {
        if (menu)
            menu->setVisible(m_zenMenuBarVisible);
        if (m_activityBar)
            m_activityBar->show();
        setSidebarVisible(m_zenSidebarVisible);
    }
    for (QTabWidget *tabs : allTabWidgets())
        tabs->tabBar()->setVisible(!on);
    if (m_tabListButton)
        m_tabListButton->setVisible(!on);
    m_menus->actions.zenExitShortcut->setEnabled(on);
    if (on)
        statusBar()->showMessage(tr("Modo Zen ativo — pressione Esc ou F11 para sair"));
    else
        statusBar()->clearMessage();
    const QSignalBlocker blocker(m_menus->actions.zenModeAction);
    m_menus->actions.zenModeAction->setChecked(on);
}

void MainWindow::setScrollSync(bool on)
{
    m_scrollSyncV = on;
    refreshScrollSync();
}

void MainWindow::setHScrollSync(bool on)
{
    m_scrollSyncH = on;
    refreshScrollSync();
}

// The current editors of the active pane and of the second pane of the top row scroll
// together; the busy flag keeps one user scroll from bouncing back.
void MainWindow::refreshScrollSync()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_scrollSyncConnections))
        disconnect(connection);
    m_scrollSyncConnections.clear();
    if (m_closing || (!m_scrollSyncV && !m_scrollSyncH) || !m_paneManager)
        return;
    TesselTabWidget *partner = m_paneManager->findPane(m_paneSplitter, 1);
    if (!partner)
        return;
    CodeEditor *mine = codeEditorOfPage(currentTabPage());
    CodeEditor *theirs = codeEditorOfPage(partner->currentWidget());
    if (!mine || !theirs || mine == theirs)
        return;
    auto link = [this](QScrollBar *from, QScrollBar *to) {
        m_scrollSyncConnections << connect(
            from, &QScrollBar::valueChanged, this, [this, to](int v) {
                if (m_scrollSyncBusy)
                    return;
                m_scrollSyncBusy = true;
                to->setValue(v);
                m_scrollSyncBusy = false;
            });
    };
    if (m_scrollSyncV) {
        link(mine->verticalScrollBar(), theirs->verticalScrollBar());
        link(theirs->verticalScrollBar(), mine->verticalScrollBar());
    }
    if (m_scrollSyncH) {
        link(mine->horizontalScrollBar(), theirs->horizontalScrollBar());
        link(theirs->horizontalScrollBar(), mine->horizontalScrollBar());
    }
}

void MainWindow::refreshTabModified()
{
    QWidget *page = nullptr;
    if (auto *editor = qobject_cast<CodeEditor *>(sender()))
        page = EditorTab::pageOf(editor);
    else
        page = qobject_cast<QWidget *>(sender());
    applyTabText(page);
}

void MainWindow::applyTabText(QWidget *page)
{
    IFileTab *tab = fileTabOf(page);
    QTabWidget *tabs = paneOf(page);
    if (!tab || !tabs)
        return;
    const int index = tabs->indexOf(page);
    const bool modified = tab->isModified();
    if (modified) {
        if (TesselTabBar *bar = TesselTabWidget::barOf(tabs))
            bar->setPreview(index, false);
    }
    tabs->setTabText(index, modified ? tab->title() + QStringLiteral(" \u2022") : tab->title());
    if (auto *tessel = qobject_cast<TesselTabWidget *>(tabs))
        tessel->updateTabIcon(index);
    if (tabs == m_mainTabs && m_mainTabs->currentWidget() == page)
        updateTitle();
}

void MainWindow::refreshStatusForTab()
{
    if (m_status && !m_closing)
        m_status->refresh();
    if (m_statusMessageText.isEmpty())
        return;
    if (statusBar()->currentMessage() == m_statusMessageText) {
        const QString path = currentTabPath();
        if (path.isEmpty() || !pathutil::samePath(path, m_statusMessagePath)) {
            m_statusMessageText.clear();
            statusBar()->clearMessage();
        }
    } else {
        m_statusMessageText.clear();
    }
}

void MainWindow::showStatus(const QString &text, int timeoutMs)
{
    statusBar()->showMessage(text, timeoutMs);
}

void MainWindow::showStatusMessage(const QString &text, int milliseconds)
{
    showStatus(text, milliseconds);
}

void MainWindow::applyAppConfig()
{
    if (m_memory)
        m_memory->applyAutosaveSettings();
    updateTitle();
    if (m_chrome && !m_closing)
        m_chrome->applyLayout();
}
