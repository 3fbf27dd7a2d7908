#include "window/mainwindow.h"

#include "window/codeintel/codeintelcontroller.h"

#include "academic/binders/binder.h"
#include "app/config/appconfig.h"
#include "app/files/filekind.h"
#include "app/files/pathutil.h"
#include "app/store/store.h"
#include "editors/code/codeeditor.h"
#include "editors/code/iedittarget.h"
#include "editors/markdown/notetab/markdownview.h"
#include "window/fileops/explorernavcontroller.h"
#include "window/fileops/fileopscontroller.h"
#include "window/fileops/memorycontroller.h"
#include "window/find/findbar.h"
#include "window/menus/mainwindowmenus.h"
#include "window/menus/tabcontextmenu.h"
#include "window/status/statusbarcontroller.h"
#include "window/tabs/codehostededitor.h"
#include "window/tabs/editortab.h"
#include "window/tabs/lazytab.h"
#include "window/tabs/panemanager.h"
#include "window/tabs/siblingfiles.h"
#include "window/tabs/tabmruswitcher.h"
#include "window/tabs/tesseltabbar.h"
#include "window/tabs/tesseltabwidget.h"
#include "window/toolbar/editortoolbar.h"
#include "window/tree/filetreecontroller.h"
#include "window/viewapi/ifiletab.h"
#include "window/viewapi/iplainfindtarget.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QSplitter>
#include <QTimer>

// ---- tabs and panes

QTabWidget *MainWindow::activeTabWidget() const
{
    return m_activePane ? static_cast<QTabWidget *>(m_activePane.data()) : m_mainTabs;
}

void MainWindow::activatePane(QObject *pane)
{
    auto *tabs = qobject_cast<TesselTabWidget *>(pane);
    if (!tabs || tabs == m_activePane)
        return;
    m_activePane = tabs;
    updateActionStates();
    refreshStatusForTab();
}

TesselTabWidget *MainWindow::activePane()
{
    return m_activePane;
}

void MainWindow::setActivePane(TesselTabWidget *pane)
{
    m_activePane = pane;
}

int MainWindow::sideBarWidth() const
{
    return m_sidebar && m_sidebar->isVisible() ? m_sidebar->width() : 0;
}

void MainWindow::watchPaneTabs(TesselTabWidget *pane)
{
    if (!m_tabSwitcher) {
        m_tabSwitcher = new TabMruSwitcher(
            this, [this]() -> QTabWidget * { return m_closing ? nullptr : activeTabWidget(); });
    }
    m_tabSwitcher->watch(pane);
    connect(pane, &TesselTabWidget::tabRemovedFromPane, this, &MainWindow::queueFavoriteRecents);
}

void MainWindow::connectTabBar(TesselTabWidget *pane)
{
    if (TesselTabBar *bar = TesselTabWidget::barOf(pane))
        connect(bar, &TesselTabBar::tabDoubleClicked, this, [this] { setZenMode(!m_zenMode); });
}

TabContextMenu *MainWindow::tabContextMenu()
{
    if (!m_tabContextMenu)
        m_tabContextMenu = new TabContextMenu(this);
    return m_tabContextMenu;
}

void MainWindow::showTabBarContextMenu(TesselTabBar *bar, const QPoint &pos)
{
    tabContextMenu()->show(bar, pos);
}

void MainWindow::wirePane(TesselTabWidget *pane)
{
    paneManager()->wirePane(pane);
}

QList<QTabWidget *> MainWindow::bottomPanes() const
{
    QList<QTabWidget *> out;
    for (TesselTabWidget *pane : PaneManager::panesOf(m_terminalArea))
        out << pane;
    return out;
}

// The bottom panel: a row of panes under the grid. The terminal controller puts its
// terminals there; tabs can be moved into it like into any pane.
TesselTabWidget *MainWindow::showTerminalArea()
{
    if (!m_terminalArea) {
        m_terminalArea = new QSplitter(Qt::Horizontal, m_editorSplitter);
        m_terminalArea->setObjectName(QStringLiteral("terminalArea"));
        m_terminalArea->hide();
        m_editorSplitter->addWidget(m_terminalArea);
        m_editorSplitter->setStretchFactor(m_editorSplitter->indexOf(m_terminalArea), 0);
        m_terminalTabs = new TesselTabWidget;
        m_terminalTabs->setObjectName(QStringLiteral("terminalTabs"));
        watchPaneTabs(m_terminalTabs);
        m_terminalTabs->setTabsClosable(true);
        m_terminalTabs->setMovable(true);
        m_terminalTabs->setDocumentMode(true);
        m_terminalTabs->setUsesScrollButtons(false);
        m_terminalTabs->tabBar()->setDrawBase(false);
        TesselTabWidget *bottom = m_terminalTabs;
        connect(bottom, &QTabWidget::tabCloseRequested, this, [this, bottom](int index) {
            closeTabAt(bottom, index);
        });
        wirePane(m_terminalTabs);
        connectTabBar(m_terminalTabs);
        m_terminalArea->addWidget(m_terminalTabs);
    }
    if (m_terminalArea->isHidden()) {
        // The panel takes 30% of the height; the rows above share the rest as they were.
        QList<int> sizes = m_editorSplitter->sizes();
        const int at = m_editorSplitter->indexOf(m_terminalArea);
        int total = 0;
        for (int i = 0; i < sizes.size(); ++i)
            total += i == at ? 0 : sizes.at(i);
        m_terminalArea->show();
        if (total > 0 && at >= 0) {
            const int panel = total * 3 / 10;
            for (int i = 0; i < sizes.size(); ++i) {
                if (i != at)
                    sizes[i] = int(qint64(sizes.at(i)) * (total - panel) / total);
            }
            sizes[at] = panel;
            m_editorSplitter->setSizes(sizes);
        }
    }
    return m_terminalTabs;
}

void MainWindow::splitRight()
{
    paneManager()->splitRight();
}

void MainWindow::splitDown()
{
    paneManager()->splitDown();
}

void MainWindow::unsplit()
{
    paneManager()->unsplit();
}

QWidget *MainWindow::currentTabPage() const
{
    QTabWidget *tabs = activeTabWidget();
    return tabs ? tabs->currentWidget() : nullptr;
}

QWidget *MainWindow::currentPageLoaded()
{
    QTabWidget *tabs = activeTabWidget();
    if (!tabs)
        return nullptr;
    const int index = tabs->currentIndex();
    if (index >= 0 && qobject_cast<LazyTab *>(tabs->widget(index))) {
        materializeLazyTab(tabs, index);
        if (tabs == m_mainTabs)
            finishTabActivation(index);
    }
    return tabs->currentWidget();
}

CodeEditor *MainWindow::currentCodeEditor() const
{
    return codeEditorOfPage(currentTabPage());
}

MarkdownView *MainWindow::currentMarkdownView() const
{
    return qobject_cast<MarkdownView *>(currentTabPage());
}

QString MainWindow::currentFilePath() const
{
    IFileTab *tab = fileTabOf(currentTabPage());
    return tab ? tab->filePath() : QString();
}

QList<QTabWidget *> MainWindow::allTabWidgets()
{
    QList<QTabWidget *> out;
    if (!m_editorSplitter)
        return m_mainTabs ? QList<QTabWidget *>{m_mainTabs} : out;
    std::function<void(QWidget *)> walk = [&](QWidget *widget) {
        if (auto *tabs = qobject_cast<TesselTabWidget *>(widget)) {
            out << tabs;
            return;
        }
        if (auto *splitter = qobject_cast<QSplitter *>(widget)) {
            for (int i = 0; i < splitter->count(); ++i)
                walk(splitter->widget(i));
        }
    };
    walk(m_editorSplitter);
    if (!out.contains(m_mainTabs))
        out.prepend(m_mainTabs);
    return out;
}

QList<QTabWidget *> MainWindow::editorPanes() const
{
    QList<QTabWidget *> panes = const_cast<MainWindow *>(this)->allTabWidgets();
    for (QTabWidget *bottom : bottomPanes())
        panes.removeAll(bottom);
    return panes;
}

QTabWidget *MainWindow::paneOf(QWidget *view) const
{
    if (!view)
        return nullptr;
    for (QTabWidget *tabs : const_cast<MainWindow *>(this)->allTabWidgets()) {
        if (tabs->indexOf(view) >= 0)
            return tabs;
    }
    return nullptr;
}

QString MainWindow::tabDocumentPath(QWidget *page) const
{
    IFileTab *tab = fileTabOf(page);
    if (!tab)
        return {};
    const QString document = tab->documentPath();
    const QString file = tab->filePath();
    if (!document.isEmpty() && document != file)
        return document;
    return tab->hasFile() ? file : QString();
}

QString MainWindow::tabDocumentPath(QWidget *page)
{
    return std::as_const(*this).tabDocumentPath(page);
}

QTabWidget *MainWindow::paneOf(QWidget *page)
{
    return std::as_const(*this).paneOf(page);
}

QWidget *MainWindow::tabForPath(const QString &path)
{
    return m_memory ? m_memory->findOpenTab(path) : nullptr;
}

bool MainWindow::isPathOpenElsewhere(const QString &path, QWidget *except)
{
    for (QTabWidget *tabs : allTabWidgets()) {
        for (int i = 0; i < tabs->count(); ++i) {
            QWidget *page = tabs->widget(i);
            if (page != except && pathutil::samePath(tabDocumentPath(page), path))
                return true;
        }
    }
    return false;
}

EditorTab *MainWindow::makeEditorTab(CodeEditor *editor)
{
    auto *tab = new EditorTab(CodeHostedEditor::of(editor), m_mainTabs);
    editortoolbar::fill(tab->toolbar(), m_menus, this);
    editortoolbar::follow(tab->toolbar(), editor);
    codeIntel()->wireCodeIntelligence(editor);
    connect(tab, &EditorTab::folderSegmentClicked, this, [this](const QString &path) {
        if (!path.isEmpty() && QFileInfo(path).isDir())
            m_fileTreeController->revealPath(path);
    });
    connect(tab, &EditorTab::siblingMenuRequested, this, [this](QMenu *menu, const QString &path) {
        siblingfiles::fill(menu,
                           path,
                           m_fileTreeController->showHidden(),
                           [this](const QString &p) { openInTab(p, false); });
    });
    return tab;
}

CodeEditor *MainWindow::codeEditorAt(int index) const
{
    return codeEditorOfPage(m_mainTabs->widget(index));
}

int MainWindow::addLazyTab(const QString &path)
{
    return paneManager()->addLazyTab(m_mainTabs, path);
}

void MainWindow::materializeLazyTab(int index)
{
    materializeLazyTab(m_mainTabs, index);
}

void MainWindow::materializeLazyTab(QTabWidget *tabs, int index)
{
    if (!tabs)
        return;
    auto *lazy = qobject_cast<LazyTab *>(tabs->widget(index));
    if (!lazy)
        return;
    const QString path = filekind::upgradeLegacyFile(lazy->filePath());
    QWidget *view = createViewFor(path);
    if (!view) {
        showOpenFailure(path);
        return;
    }
    TesselTabBar *bar = TesselTabWidget::barOf(tabs);
    auto *tessel = qobject_cast<TesselTabWidget *>(tabs);
    const QString text = tabs->tabText(index);
    const QString tip = tabs->tabToolTip(index);
    const bool preview = bar && bar->isPreview(index);
    const bool pinned = bar && bar->isPinned(index);
    const QColor colour = bar ? bar->tabColor(index) : QColor();
    const QJsonObject state = lazy->fileTabViewState();

    m_lazySwap = true;
    const bool blocked = tabs->blockSignals(true);
    tabs->removeTab(index);
    tabs->insertTab(index, view, text);
    if (tessel)
        tessel->setTabPath(index, path, tip == QDir::toNativeSeparators(path) ? QString() : tip);
    view->setProperty(kTabPath, path);
    if (bar) {
        bar->setPreview(index, preview);
        bar->setPinned(index, pinned);
        bar->setTabColor(index, colour);
    }
    tabs->setCurrentIndex(index);
    tabs->blockSignals(blocked);
    m_lazySwap = false;

    if (!state.isEmpty()) {
        if (IFileTab *tab = fileTabOf(view))
            tab->fileTabApplyViewState(state);
    }
    memoryController()->forgetView(lazy);
    lazy->deleteLater();
}

void MainWindow::onCurrentTabChanged(int index)
{
    if (m_lazySwap)
        return;
    memoryController()->onCurrentTabChanged(m_mainTabs->widget(index));
    if (index < 0) {
        finishTabActivation(index);
        return;
    }
    if (qobject_cast<LazyTab *>(m_mainTabs->widget(index))) {
        queueLazyRealise(m_mainTabs, index);
        return;
    }
    finishTabActivation(index);
}

// Builds the view of a lazy tab one event-loop turn later, and only when the tab is still
// current then: a burst of tab changes builds one view.
void MainWindow::queueLazyRealise(QTabWidget *tabs, int index)
{
    QPointer<MainWindow> self(this);
    QPointer<QTabWidget> pane(tabs);
    QTimer::singleShot(0, this, [self, pane, index] {
        if (!self || !pane || self->m_closing || index >= pane->count()
            || pane->currentIndex() != index || !qobject_cast<LazyTab *>(pane->widget(index)))
            return;
        self->materializeLazyTab(pane, index);
        if (pane == self->m_mainTabs)
            self->finishTabActivation(index);
        self->updateActionStates();
        self->refreshStatusForTab();
        self->updateTitle();
        self->refreshScrollSync();
    });
}

void MainWindow::onPaneCurrentChanged(QTabWidget *pane, int index)
{
    if (m_lazySwap || m_closing || !pane || index < 0)
        return;
    if (qobject_cast<LazyTab *>(pane->widget(index)))
        queueLazyRealise(pane, index);
}

void MainWindow::noteCurrentView(QWidget *page)
{
    memoryController()->setCurrentView(page);
}

void MainWindow::forgetIdleTracking(QWidget *page)
{
    memoryController()->forgetView(page);
}

void MainWindow::refreshTreeOpenMarks()
{
    m_fileTreeController->rebuildTabColors();
}

void MainWindow::finishTabActivation(int index)
{
    QWidget *page = index >= 0 && index < m_mainTabs->count() ? m_mainTabs->widget(index) : nullptr;
    memoryController()->onTabActivated(page);
}

void MainWindow::onFocusChanged(QWidget *old, QWidget *now)
{
    Q_UNUSED(old);
    if (m_closing || !now)
        return;
    for (QWidget *walk = now; walk; walk = walk->parentWidget()) {
        auto *tabs = qobject_cast<TesselTabWidget *>(walk);
        if (!tabs)
            continue;
        auto *splitter = qobject_cast<QSplitter *>(tabs->parentWidget());
        if (splitter && splitter->parentWidget() == m_editorSplitter)
            activatePane(tabs);
        return;
    }
}

void MainWindow::closeMainTab(int index)
{
    closeTabAt(m_mainTabs, index);
}

bool MainWindow::closeTab(int index)
{
    return closeTabAt(m_mainTabs, index);
}

void MainWindow::followCurrentTabInExplorer()
{
    if (!m_closing)
        explorerNav()->followCurrentTab();
}

// ---- the current tab: title, action states and status

QString MainWindow::workspaceSpaceName() const
{
    if (m_mode == Explorer)
        return QCoreApplication::translate("QObject", "Arquivos avulsos");
    const QString root = rootPath();
    return root.isEmpty() ? QString() : QFileInfo(root).fileName();
}

void MainWindow::updateTitle()
{
    QString file;
    QString path;
    if (QWidget *page = m_mainTabs ? m_mainTabs->currentWidget() : nullptr) {
        if (IFileTab *tab = fileTabOf(page)) {
            file = tab->title();
            path = tab->filePath();
        } else {
            file = m_mainTabs->tabText(m_mainTabs->currentIndex()).remove(QStringLiteral(" •"));
        }
    }
    QString title = formatTitle(AppConfig::instance().windowTitleFormat,
                                workspaceSpaceName(),
                                file,
                                path,
                                QStringLiteral("Orvelle"));
    if (Store::instance().isReadOnly())
        title += tr(" — somente leitura");
    setWindowTitle(title);
}

QString MainWindow::formatTitle(const QString &format,
                                const QString &space,
                                const QString &file,
                                const QString &path,
                                const QString &product)
{
    static const QString separators = QStringLiteral(" \t-\u2014\u2013\u00b7|:");
    auto isSeparator = [](QChar c) {
        return c.isSpace() || separators.contains(c);
    };
    QString text = format.trimmed().isEmpty()
                       ? QCoreApplication::translate("titlefmt", "[ {espaço} ] {arquivo} — ")
                       : format;
    QString separator = QStringLiteral(" ");
    int cut = int(text.size());
    while (cut > 0 && isSeparator(text.at(cut - 1)))
        --cut;
    if (cut < text.size()) {
        separator = text.mid(cut);
        text.truncate(cut);
    }
    const auto replace = [&text](const QStringList &names, const QString &value) {
        for (const QString &name : names)
            text.replace(name, value, Qt::CaseInsensitive);
    };
    replace({QStringLiteral("{espaço}"), QStringLiteral("{espaco}"), QStringLiteral("{workspace}")},
            space);
    replace({QStringLiteral("{arquivo}"), QStringLiteral("{file}")}, file);
    replace({QStringLiteral("{caminho}"), QStringLiteral("{path}")}, path);
    static const QRegularExpression emptyPairs(QStringLiteral("\\[\\s*\\]|\\(\\s*\\)"));
    text.remove(emptyPairs);
    text = text.simplified();
    int start = 0;
    while (start < text.size() && isSeparator(text.at(start)))
        ++start;
    int end = int(text.size());
    while (end > start && isSeparator(text.at(end - 1)))
        --end;
    text = text.mid(start, end - start).trimmed();
    if (text.isEmpty())
        return product;
    if (text.endsWith(QLatin1Char(')')) || text.endsWith(QLatin1Char(']'))
        || text.endsWith(QLatin1Char('}')))
        return text + QLatin1Char(' ') + product;
    return text + separator + product;
}

bool MainWindow::isTextPage(QWidget *page) const
{
    return codeEditorOfPage(page) || qobject_cast<MarkdownView *>(page);
}

void MainWindow::updateActionStates()
{
    if (!m_menus)
        return;
    const WindowActions &a = m_menus->actions;
    QWidget *page = currentTabPage();
    CodeEditor *editor = codeEditorOfPage(page);
    MainWindowMenus::setGroupEnabled(a.codeEditorActions, editor != nullptr);
    MainWindowMenus::setGroupEnabled(a.textTargetActions, isTextPage(page));
    // The light editor is searched by the find bar; it has no replace or advanced search.
    if (dynamic_cast<IPlainFindTarget *>(page)) {
        for (QAction *find : {a.findAction, a.findNextAction, a.findPrevAction})
            find->setEnabled(true);
    }
    // The checks follow the editor; no toggled signal may fire for it.
    const bool wrap = editor && editor->SendScintilla(QsciScintillaBase::SCI_GETWRAPMODE) != 0;
    const bool spaces = editor && editor->SendScintilla(QsciScintillaBase::SCI_GETVIEWWS) != 0;
    for (auto [check, on] :
         {std::pair{a.wrapAction, wrap}, std::pair{a.whitespaceAction, spaces}}) {
        const QSignalBlocker blocker(check);
        check->setChecked(on);
    }
    const bool guides
        = editor && editor->SendScintilla(QsciScintillaBase::SCI_GETINDENTATIONGUIDES) != 0;
    {
        const QSignalBlocker blocker(a.indentGuidesAction);
        a.indentGuidesAction->setChecked(guides);
    }
    IFileTab *tab = fileTabOf(page);
    a.saveAction->setEnabled(tab != nullptr);
    a.saveAsAction->setEnabled(tab && tab->canSaveAs());
    a.closeTabAction->setEnabled(page != nullptr);
    updatePrintAction();
    aimFindBar();
    if (m_status && !m_closing) {
        m_status->refreshZoomBindings();
        m_status->refreshImageBindings();
    }
    m_menus->refreshSplitButton();
}

IEditTarget *MainWindow::currentEditTarget()
{
    QWidget *page = currentTabPage();
    if (auto *note = qobject_cast<MarkdownView *>(page))
        return note->editTarget();
    if (CodeEditor *editor = codeEditorOfPage(page))
        return editor;
    return dynamic_cast<IEditTarget *>(page);
}

QString MainWindow::workspaceConfigRoot() const
{
    return m_mode == Explorer ? QString() : rootPath();
}
