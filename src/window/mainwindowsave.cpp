#include "window/mainwindow.h"

#include "academic/creation/notecreationcontroller.h"
#include "app/config/features.h"
#include "app/files/filekind.h"
#include "app/files/pathutil.h"
#include "editors/code/codeeditor.h"
#include "editors/code/largefile/largefileeditor.h"
#include "editors/markdown/editor/markdowneditor.h"
#include "editors/markdown/notetab/markdownview.h"
#include "platform/pathcase.h"
#include "window/fileops/memorycontroller.h"
#include "window/history/localhistory.h"
#include "window/menus/mainwindowmenus.h"
#include "window/scratch/scratchpadview.h"
#include "window/session/sessioncontroller.h"
#include "window/tabs/breadcrumbbar.h"
#include "window/tabs/editortab.h"
#include "window/tabs/lazytab.h"
#include "window/tabs/panemanager.h"
#include "window/tabs/tesseltabbar.h"
#include "window/tabs/tesseltabwidget.h"
#include "window/tree/filetreecontroller.h"
#include "window/viewapi/ifiletab.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

// ---- saving and local history

bool MainWindow::saveCurrent()
{
    QWidget *page = currentTabPage();
    // A scratchpad is saved by becoming a file: done once its tab is gone.
    if (auto *scratchpad = qobject_cast<ScratchpadView *>(page)) {
        QPointer<ScratchpadView> guarded(scratchpad);
        saveScratchpad(scratchpad);
        return !guarded || !paneOf(guarded);
    }
    IFileTab *tab = fileTabOf(page);
    if (!tab)
        return false;
    if (tab->canSaveAs() && tab->filePath().isEmpty())
        return saveCurrentAs();
    applyOpenBlock(page);
    const QString before = tab->filePath();
    if (isTextPage(page) && !before.isEmpty()) {
        if (!memoryController()->checkFileBeforeWrite(before))
            return false;
        memoryController()->ensureFirstSnapshot(before);
    }
    runCommand(WindowCommand::FormatOnSave);
    QString error;
    if (!save(page, &error)) {
        showStatusAlert(error.isEmpty() ? tr("Falha ao salvar")
                                        : tr("Falha ao salvar: %1").arg(error),
                        kStatusMs,
                        tr("Falha ao salvar"));
        return false;
    }
    const QString path = tab->filePath();
    page->setProperty(kDiskText, QVariant());
    memoryController()->rememberAfterSave(page);
    m_bornFiles.remove(pathutil::cleanAbsolute(path));
    showStatus(path.isEmpty() ? tr("Salvo") : tr("Salvo: %1").arg(path), kStatusMs);
    afterSave(path, true);
    recordLocalHistory(path);
    runCommand(WindowCommand::LintOnSave);
    return true;
}

bool MainWindow::saveCurrentAs()
{
    QWidget *page = currentTabPage();
    IFileTab *tab = fileTabOf(page);
    if (!tab || !tab->canSaveAs())
        return false;
    const QString path = askSavePath(tr("Salvar como"), QString(), tab->defaultSuffix());
    if (path.isEmpty())
        return false;
    // Two editors on one file would overwrite each other's edits on the next save.
    if (isPathOpenElsewhere(path, page)) {
        showStatusAlert(tr("\"%1\" está aberto em outra aba; feche-a antes de salvar por cima.")
                            .arg(QFileInfo(path).fileName()),
                        kStatusMs,
                        tr("Já aberto em outra aba"));
        return false;
    }
    runCommand(WindowCommand::FormatOnSave);
    if (!tab->saveTo(path)) {
        showStatus(tr("Falha ao salvar"), kStatusMs);
        return false;
    }
    page->setProperty(kDiskText, QVariant());
    memoryController()->rememberAfterSave(page);
    memoryController()->watch(path);
    if (QTabWidget *tabs = paneOf(page)) {
        const int index = tabs->indexOf(page);
        if (auto *tessel = qobject_cast<TesselTabWidget *>(tabs))
            tessel->setTabPath(index, path);
        tabs->setTabText(index, tab->title());
    }
    page->setProperty(kTabPath, path);
    if (auto *editorTab = qobject_cast<EditorTab *>(page))
        editorTab->refreshBreadcrumbs();
    showStatus(tr("Salvo: %1").arg(path), kStatusMs);
    recordLocalHistory(path);
    updateTitle();
    runCommand(WindowCommand::LintOnSave);
    return true;
}

QString
MainWindow::askSavePath(const QString &title, const QString &suggestedName, const QString &suffix)
{
    QString dir = newItemTargetFolder();
    if (!suggestedName.isEmpty() && !dir.isEmpty())
        dir += QLatin1Char('/') + suggestedName;
    const QString filter = suffix.isEmpty() ? QString() : tr("Arquivo (*%1)").arg(suffix);
    QString name = askSaveFileName ? askSaveFileName(title, dir, filter) : QString();
    if (name.isEmpty())
        return {};
    const QString chosen = name;
    if (!suffix.isEmpty() && !name.endsWith(suffix, Qt::CaseInsensitive))
        name += suffix;
    // The suffix is added before the question, so that the file that would really be
    // replaced is the one asked about.
    if (QFileInfo::exists(name) && confirmOverwrite && !confirmOverwrite(name))
        return {};
    Q_UNUSED(chosen);
    return name;
}

void MainWindow::recordLocalHistory(const QString &path)
{
    if (path.isEmpty() || !isTextPage(currentTabPage()))
        return;
    snapshotBeforeSave(path);
}

// The local history registers its dialog as a window command.
void MainWindow::showLocalHistory()
{
    runCommand(WindowCommand::ShowLocalHistory);
}

void MainWindow::afterSave(const QString &path, bool byUser)
{
    Q_UNUSED(byUser);
    Q_UNUSED(path);
    // The saved file may hold other symbols now; the rescan reads only files that changed.
    m_symbolIndex.markStale();
    m_symbolIndex.warm({});
    emit fileSaved();
}

bool MainWindow::snapshotBeforeSave(const QString &path)
{
    return memoryController()->snapshotBeforeSave(path);
}

void MainWindow::snapshotIfNoHistory(const QString &path)
{
    memoryController()->ensureFirstSnapshot(path);
}

bool MainWindow::snapshotDiskVersion(const QString &path)
{
    return memoryController()->preserveDiskVersion(path);
}

bool MainWindow::checkSaveAllowed(const QString &path)
{
    return memoryController()->checkFileBeforeWrite(path);
}

bool MainWindow::saveViewNow(QWidget *page, bool force)
{
    const bool saved = memoryController()->saveView(page, force);
    if (saved && page)
        m_bornFiles.remove(pathutil::cleanAbsolute(filePathOf(page)));
    return saved;
}

// One road with the menus' "Salvar tudo", which names the tabs whose save failed.
void MainWindow::saveAll()
{
    m_menus->actions.saveAllAction->trigger();
}

void MainWindow::autosaveCurrent()
{
    for (QTabWidget *tabs : allTabWidgets())
        memoryController()->saveView(tabs->currentWidget(), false);
}

// ---- closing and reopening tabs

bool MainWindow::confirmCloseTab(QWidget *page)
{
    if (!page || m_skipSavePrompts)
        return true;
    if (auto *scratchpad = qobject_cast<ScratchpadView *>(page)) {
        if (m_skipScratchpadPrompt || scratchpad->isEmpty())
            return true;
        QMessageBox box(QMessageBox::Warning,
                        tr("Descartar rascunho"),
                        tr("Fechar esta aba descarta o conteúdo do rascunho. Continuar?"),
                        QMessageBox::Discard | QMessageBox::Cancel,
                        this);
        box.setObjectName(QStringLiteral("discardScratchpadBox"));
        box.setDefaultButton(QMessageBox::Cancel);
        return box.exec() == QMessageBox::Discard;
    }
    IFileTab *tab = fileTabOf(page);
    if (!tab)
        return true;
    if (!tab->prepareClose())
        return false;
    if (!tab->isModified())
        return true;
    // After the session-end copy, a tab whose text is still what went into local history
    // closes without a question; any other modified tab still asks.
    const auto copied = m_sessionEndCopies.constFind(page);
    if (copied != m_sessionEndCopies.constEnd() && *copied == currentText(page))
        return true;
    QPointer<QWidget> guarded(page);
    const int answer = askSaveChanges ? askSaveChanges(page, tab->title()) : QMessageBox::Cancel;
    if (!guarded || answer == QMessageBox::Cancel)
        return false;
    if (answer == QMessageBox::Discard)
        return true;
    if (QTabWidget *tabs = paneOf(page)) {
        tabs->setCurrentWidget(page);
        activatePane(tabs);
        if (currentTabPage() == page)
            return saveCurrent();
    }
    if (tab->canSaveAs() && tab->filePath().isEmpty())
        return saveCurrentAs();
    return tab->save();
}

bool MainWindow::confirmCloseTabAt(int index)
{
    return confirmCloseTab(m_mainTabs->widget(index));
}

bool MainWindow::closeTabAt(QTabWidget *tabs, int index)
{
    QPointer<QTabWidget> guardedTabs(tabs);
    QPointer<QWidget> page(tabs ? tabs->widget(index) : nullptr);
    if (!page)
        return false;
    if (!confirmClosePage(page) || !guardedTabs || !page)
        return false;
    index = tabs->indexOf(page);
    if (index < 0)
        return false;

    const QString key = tabDocumentPath(page);
    IFileTab *tab = fileTabOf(page);
    const QString file = tab ? pathutil::cleanAbsolute(tab->filePath()) : QString();
    QByteArray createdBytes;
    const bool fresh = !file.isEmpty() && m_bornFiles.contains(file);
    if (fresh)
        createdBytes = m_bornFiles.take(file);
    if (!fresh && !key.isEmpty()) {
        TesselTabBar *bar = TesselTabWidget::barOf(tabs);
        ClosedTab closed;
        closed.key = key;
        closed.viewState = tab ? tab->fileTabViewState() : QJsonObject();
        closed.color = bar ? bar->tabColor(index) : QColor();
        closed.pinned = bar && bar->isPinned(index);
        m_closedTabs.append(closed);
        while (m_closedTabs.size() > kMaxClosedTabs)
            m_closedTabs.removeFirst();
    }
    memoryController()->forgetView(page);
    m_sessionEndCopies.remove(page);
    tabs->removeTab(index);
    if (!key.isEmpty())
        onTabClosed(key);
    m_fileTreeController->rebuildTabColors();
    page->deleteLater();
    if (fresh) {
        // A new file goes only while nobody else shows it (and, as note creation checks,
        // while its bytes are still the ones it was created with).
        if (isPathOpenElsewhere(file, page))
            m_bornFiles.insert(file, createdBytes);
        else
            noteCreation()->discardBornFile(file, createdBytes);
    }
    // A split pane that lost its last tab goes once the close has finished.
    if (auto *pane = qobject_cast<TesselTabWidget *>(tabs); pane && pane->count() == 0) {
        QPointer<TesselTabWidget> emptied(pane);
        QTimer::singleShot(0, this, [this, emptied] {
            if (emptied && emptied->count() == 0 && !m_closing)
                paneManager()->collapseIfEmpty(emptied);
        });
    }
    updateActionStates();
    updateTitle();
    return true;
}

bool MainWindow::closeTabAt(TesselTabWidget *pane, int index)
{
    return closeTabAt(static_cast<QTabWidget *>(pane), index);
}

// While the session controller closes in bulk, every page has already agreed.
bool MainWindow::confirmClosePage(QWidget *page)
{
    if (bulkClosing())
        return true;
    return confirmCloseTab(page);
}

void MainWindow::closeCurrentTab()
{
    if (QTabWidget *tabs = activeTabWidget())
        closeTabAt(tabs, tabs->currentIndex());
}

bool MainWindow::autosaveTab(QWidget *page, bool force)
{
    return !page || saveViewNow(page, force);
}

void MainWindow::onTabClosed(const QString &key)
{
    if (m_memory)
        m_memory->forgetPath(key);
}

bool MainWindow::closeAllTabs(bool skipScratchpadQuestion)
{
    const bool saved = m_skipScratchpadPrompt;
    m_skipScratchpadPrompt = skipScratchpadQuestion;
    for (int i = m_mainTabs->count() - 1; i >= 0; --i) {
        if (!closeTabAt(m_mainTabs, i)) {
            m_skipScratchpadPrompt = saved;
            return false;
        }
    }
    m_skipScratchpadPrompt = saved;
    return true;
}

void MainWindow::reopenClosedTab()
{
    while (true) {
        if (m_closedTabs.isEmpty()) {
            showStatus(tr("Nenhuma aba fechada para reabrir"), kStatusMs);
            return;
        }
        const ClosedTab entry = m_closedTabs.takeLast();
        const QFileInfo info(entry.key);
        if (entry.key.isEmpty() || (!info.exists() && !filekind::isGraphPath(entry.key)))
            continue;
        if (info.isDir() && !features::isEnabledByName(entry.key))
            continue;
        if (activateTabWhere([this, &entry](QWidget *p) {
                return pathutil::samePath(tabDocumentPath(p), entry.key);
            }))
            return;
        const int index = addLazyTab(entry.key);
        if (auto *lazy = qobject_cast<LazyTab *>(m_mainTabs->widget(index)))
            lazy->setViewState(entry.viewState);
        if (TesselTabBar *bar = TesselTabWidget::barOf(m_mainTabs)) {
            if (entry.color.isValid())
                bar->setTabColor(index, entry.color);
            if (entry.pinned)
                bar->setPinned(index, true);
        }
        m_mainTabs->setCurrentIndex(index);
        return;
    }
}

// ---- what the external-change tracker asks of the window

void MainWindow::notifyReloaded(const QString &path)
{
    Q_UNUSED(path);
}

void MainWindow::runAfterSaveHooks(const QString &path, bool explicitSave)
{
    // Autosave and save-all end here: the file is the user's now, no longer fresh.
    m_bornFiles.remove(pathutil::cleanAbsolute(path));
    afterSave(path, explicitSave);
}

void MainWindow::closeTabsUnder(const QString &path)
{
    const QString prefix = pathutil::cleanAbsolute(path) + QLatin1Char('/');
    for (QTabWidget *tabs : allTabWidgets()) {
        for (int i = tabs->count() - 1; i >= 0; --i) {
            QWidget *page = tabs->widget(i);
            const QString file = filePathOf(page);
            if (file.isEmpty()
                || !(pathutil::samePath(file, path)
                     || pathutil::cleanAbsolute(file).startsWith(prefix, pathcase::sensitivity())))
                continue;
            memoryController()->forgetView(page);
            tabs->removeTab(i);
            page->deleteLater();
        }
    }
}

bool MainWindow::isPinned(QTabWidget *tabs, int index)
{
    TesselTabBar *bar = TesselTabWidget::barOf(tabs);
    return bar && bar->isPinned(index);
}

QString MainWindow::documentPathOf(QWidget *page)
{
    return tabDocumentPath(page);
}

bool MainWindow::featureEnabledFor(const QString &path)
{
    return features::isEnabledByName(path);
}

QWidget *MainWindow::releasePage(QTabWidget *tabs,
                                 int index,
                                 const QString &key,
                                 const QJsonObject &viewState)
{
    if (!tabs || index < 0 || index >= tabs->count())
        return nullptr;
    auto *lazy = new LazyTab(key, tabs);
    lazy->setViewState(viewState);
    TesselTabBar *bar = TesselTabWidget::barOf(tabs);
    QWidget *current = tabs->currentWidget();
    const QString text = tabs->tabText(index);
    const QString tip = tabs->tabToolTip(index);
    const bool preview = bar && bar->isPreview(index);
    const bool pinned = bar && bar->isPinned(index);
    const QColor colour = bar ? bar->tabColor(index) : QColor();
    QWidget *old = tabs->widget(index);
    const bool blocked = tabs->blockSignals(true);
    tabs->removeTab(index);
    tabs->insertTab(index, lazy, text);
    if (auto *tessel = qobject_cast<TesselTabWidget *>(tabs))
        tessel->setTabPath(index, key, tip == QDir::toNativeSeparators(key) ? QString() : tip);
    lazy->setProperty(kTabPath, key);
    if (bar) {
        bar->setPreview(index, preview);
        bar->setPinned(index, pinned);
        bar->setTabColor(index, colour);
    }
    tabs->setCurrentWidget(current == old ? lazy : current);
    tabs->blockSignals(blocked);
    return lazy;
}

MemoryHost::PageKind MainWindow::kindOf(QWidget *page)
{
    if (!page)
        return PageKind::Other;
    if (qobject_cast<LazyTab *>(page))
        return PageKind::Placeholder;
    if (codeEditorOfPage(page))
        return PageKind::Code;
    if (qobject_cast<MarkdownView *>(page))
        return PageKind::Note;
    if (qobject_cast<LargeFileEditor *>(page))
        return PageKind::LargeFile;
    return PageKind::Other;
}

QString MainWindow::filePathOf(QWidget *page)
{
    IFileTab *tab = fileTabOf(page);
    return tab ? tab->filePath() : QString();
}

bool MainWindow::isModified(QWidget *page)
{
    IFileTab *tab = fileTabOf(page);
    return tab && tab->isModified();
}

void MainWindow::setModified(QWidget *page, bool modified)
{
    if (CodeEditor *editor = codeEditorOfPage(page))
        editor->setModified(modified);
    else if (auto *note = qobject_cast<MarkdownView *>(page))
        note->setModified(modified);
}

bool MainWindow::save(QWidget *page, QString *error)
{
    if (CodeEditor *editor = codeEditorOfPage(page)) {
        if (!editor->save(error))
            return false;
    } else if (auto *note = qobject_cast<MarkdownView *>(page)) {
        if (!note->save()) {
            if (error)
                *error = note->saveError().isEmpty() ? tr("Falha ao salvar") : note->saveError();
            return false;
        }
    } else if (IFileTab *tab = fileTabOf(page)) {
        if (!tab->save()) {
            if (error)
                *error = tr("Falha ao salvar");
            return false;
        }
    } else {
        return false;
    }
    page->setProperty(kDiskText, QVariant());
    return true;
}

bool MainWindow::keepLoaded(QWidget *page)
{
    IFileTab *tab = fileTabOf(page);
    return tab && tab->keepLoaded();
}

QJsonObject MainWindow::viewState(QWidget *page)
{
    IFileTab *tab = fileTabOf(page);
    return tab ? tab->fileTabViewState() : QJsonObject();
}

void MainWindow::applyViewState(QWidget *page, const QJsonObject &state)
{
    if (IFileTab *tab = fileTabOf(page))
        tab->fileTabApplyViewState(state);
}

QWidget *MainWindow::editorWidgetOf(QWidget *page)
{
    if (auto *tab = qobject_cast<EditorTab *>(page))
        return tab->breadcrumbs();
    if (auto *note = qobject_cast<MarkdownView *>(page))
        return note->toolbar();
    return nullptr;
}

QString MainWindow::currentText(QWidget *page)
{
    if (CodeEditor *editor = codeEditorOfPage(page))
        return editor->allText();
    if (auto *note = qobject_cast<MarkdownView *>(page))
        return note->markdownText();
    return {};
}

QString MainWindow::diskText(QWidget *page)
{
    QString saved;
    if (CodeEditor *editor = codeEditorOfPage(page))
        saved = editor->savedText();
    else if (auto *note = qobject_cast<MarkdownView *>(page))
        saved = note->sourceEditor()->savedText();
    // A text set from outside holds while the editor's own saved text is unchanged.
    const QVariant set = page ? page->property(kDiskText) : QVariant();
    if (set.isValid() && page->property(kDiskTextBase).toString() == saved)
        return set.toString();
    return saved;
}

void MainWindow::setDiskText(QWidget *page, const QString &text)
{
    if (!page)
        return;
    QString saved;
    if (CodeEditor *editor = codeEditorOfPage(page))
        saved = editor->savedText();
    else if (auto *note = qobject_cast<MarkdownView *>(page))
        saved = note->sourceEditor()->savedText();
    page->setProperty(kDiskText, text);
    page->setProperty(kDiskTextBase, saved);
}

int MainWindow::encodingOf(QWidget *page)
{
    if (CodeEditor *editor = codeEditorOfPage(page))
        return int(editor->encoding());
    if (auto *note = qobject_cast<MarkdownView *>(page))
        return int(note->sourceEditor()->encoding());
    return int(QStringConverter::Utf8);
}

bool MainWindow::reloadFromDisk(QWidget *page)
{
    const QString path = filePathOf(page);
    if (path.isEmpty())
        return false;
    bool loaded = false;
    if (CodeEditor *editor = codeEditorOfPage(page))
        loaded = editor->loadFile(path);
    else if (auto *note = qobject_cast<MarkdownView *>(page))
        loaded = note->load(path);
    if (loaded)
        page->setProperty(kDiskText, QVariant());
    return loaded;
}

void MainWindow::applyMergedText(QWidget *page, const QString &text)
{
    if (CodeEditor *editor = codeEditorOfPage(page))
        editor->replaceTextKeepView(text);
    else if (auto *note = qobject_cast<MarkdownView *>(page))
        note->replaceText(text);
}

bool MainWindow::isMonitoring(QWidget *page)
{
    CodeEditor *editor = codeEditorOfPage(page);
    return editor && editor->isFollowMode();
}
