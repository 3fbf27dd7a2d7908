#include "window/mainwindow.h"

#include "window/views/viewopener.h"

#include "app/config/features.h"
#include "app/files/filekind.h"
#include "app/files/pathutil.h"
#include "app/runtime/askaction.h"
#include "app/store/store.h"
#include "editors/code/codeeditor.h"
#include "editors/code/largefile/largefileeditor.h"
#include "editors/code/textsurface.h"
#include "editors/markdown/notetab/markdownview.h"
#include "platform/regularfile.h"
#include "platform/shell.h"
#include "window/fileops/explorernavcontroller.h"
#include "window/fileops/memorycontroller.h"
#include "window/fileops/pathdisplay.h"
#include "window/links/anchoropener.h"
#include "window/links/applinkhandler.h"
#include "window/links/linkopener.h"
#include "window/links/wikilinkopener.h"
#include "window/tabs/codehostededitor.h"
#include "window/tabs/editortab.h"
#include "window/tabs/panemanager.h"
#include "window/tabs/tesseltabbar.h"
#include "window/tabs/tesseltabwidget.h"
#include "window/tree/filetreecontroller.h"
#include "window/views/viewfactory.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLayout>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QSplitter>
#include <QStatusBar>
#include <QUrl>
#include <functional>

namespace {

constexpr int kTipMs = 12000;

} // namespace

// ---- opening paths

// The road of a path to a tab: the path is cleaned, looked up among the open tabs, classified,
// handed to the view factory (or to the preview tab of plain text) and placed in a pane.
void MainWindow::openInTab(const QString &rawPath, bool preview)
{
    if (rawPath == QLatin1String("orvelle://chat"))
        return; // the assistant's chat tab arrives with the AI subsystems
    if (rawPath.startsWith(QLatin1String("orvelle://dbobject?")))
        return; // database objects arrive with the database subsystems
    // A file of an older format opens under its current name.
    const QString path = filekind::upgradeLegacyFile(pathutil::cleanTarget(rawPath));
    // A FIFO, socket or device is never opened: reading one would block the window for good.
    if (const QFileInfo info(path); info.exists() && !info.isDir() && !info.isFile()) {
        showOpenFailure(path);
        return;
    }
    addRecentFile(path);

    // Already open: the same file, by the platform's case rule, never gets a second tab.
    if (QWidget *page = activateTabWhere(
            [this, &path](QWidget *p) { return pathutil::samePath(tabDocumentPath(p), path); })) {
        if (!preview) {
            if (QTabWidget *tabs = paneOf(page)) {
                if (TesselTabBar *bar = TesselTabWidget::barOf(tabs))
                    bar->setPreview(tabs->indexOf(page), false);
            }
        }
        return;
    }

    TesselTabWidget *target = nullptr;
    if (m_activePane && m_activePane != m_mainTabs && m_activePane->count() == 0
        && editorPanes().contains(m_activePane.data()))
        target = m_activePane;

    const filekind::Kind kind = filekind::classify(path);
    if (!target && preview && kind.plainText && reusePreviewTab(path, kind))
        return;

    QWidget *view = viewFactory()->create(path);
    if (!view) {
        showOpenFailure(path);
        return;
    }
    addViewTab(view, path, target ? target : m_mainTabs, kind.textLike, preview);
    announceOpenedPath(path);
    showOpeningTip(kind);
}

void MainWindow::showOpenFailure(const QString &path)
{
    QString reason = regularfile::openProblem(path);
    if (reason.isEmpty())
        reason = tr("o arquivo não pôde ser lido");
    showStatusAlert(tr("Falha ao abrir %1: %2").arg(QDir::toNativeSeparators(path), reason),
                    kStatusMs,
                    tr("Falha ao abrir"));
}

void MainWindow::addViewTab(
    QWidget *view, const QString &path, TesselTabWidget *tabs, bool textLike, bool preview)
{
    const int index = tabs->addTab(view, QFileInfo(path).fileName());
    tabs->setTabPath(index, path);
    view->setProperty(kTabPath, path);
    TesselTabBar *bar = TesselTabWidget::barOf(tabs);
    // Only a text tab of the main pane can be the reusable preview tab.
    if (textLike && tabs == m_mainTabs && bar)
        bar->setPreview(index, preview);
    const QColor colour = m_fileTreeController->fileColor(path);
    if (colour.isValid() && bar)
        bar->setTabColor(index, colour);
    tabs->setCurrentIndex(index);
    if (m_activePane != tabs) {
        m_activePane = tabs;
        updateActionStates();
        refreshStatusForTab();
    }
}

void MainWindow::showOpeningTip(const filekind::Kind &kind)
{
    if (kind.markdown && hasCommand(WindowCommand::AiInlineAssist)
        && hasCommand(WindowCommand::OpenNoteGraph)) {
        showTipOnce(QStringLiteral("markdownAi"),
                    tr("Dica: selecione um trecho e tecle Ctrl+K para pedir à IA; Ctrl+Alt+G abre "
                       "o grafo de conexões."));
    } else if (kind.textLike && kind.runnable && hasCommand(WindowCommand::RunCurrentFile)) {
        showTipOnce(QStringLiteral("codeRun"),
                    tr("Dica: tecle F5 para executar este arquivo no terminal."));
    }
}

bool MainWindow::reusePreviewTab(const QString &path, const filekind::Kind &kind)
{
    TesselTabBar *bar = TesselTabWidget::barOf(m_mainTabs);
    const int index = bar ? bar->previewIndex() : -1;
    if (index < 0)
        return false;
    QWidget *page = m_mainTabs->widget(index);
    CodeEditor *editor = codeEditorOfPage(page);
    if (!editor)
        return false;
    // Never throw away unsaved edits of the preview tab.
    if (editor->isModified())
        return false;
    const QString oldPath = editor->filePath();
    // A file that cannot be read goes the way of a new tab, which says so.
    if (!editor->loadFile(path))
        return false;
    if (!pathutil::samePath(oldPath, path)) {
        onTabClosed(oldPath);
        trackOpenedPath(path);
    }
    if (auto *tab = qobject_cast<EditorTab *>(page))
        tab->refreshBreadcrumbs();
    m_mainTabs->setTabText(index, editor->displayName());
    m_mainTabs->setTabPath(index, path);
    page->setProperty(kTabPath, path);
    bar->setTabColor(index, m_fileTreeController->fileColor(path));
    m_mainTabs->updateTabIcon(index);
    m_mainTabs->setCurrentIndex(index);
    // The same page now shows another file: its icon, language and line count change too.
    m_activePane = m_mainTabs;
    updateActionStates();
    refreshStatusForTab();
    updateTitle();
    announceOpenedPath(path);
    showOpeningTip(kind);
    return true;
}

QWidget *MainWindow::createViewFor(const QString &path)
{
    return viewFactory()->create(path);
}

bool MainWindow::activatePage(QWidget *page)
{
    return page && activateTabWhere([page](QWidget *p) { return p == page; });
}

QWidget *MainWindow::activateTabWhere(const std::function<bool(QWidget *)> &predicate)
{
    for (QTabWidget *tabs : allTabWidgets()) {
        for (int i = 0; i < tabs->count(); ++i) {
            QWidget *page = tabs->widget(i);
            if (!predicate(page))
                continue;
            tabs->setCurrentIndex(i);
            if (auto *pane = qobject_cast<TesselTabWidget *>(tabs); pane && pane != m_activePane) {
                m_activePane = pane;
                updateActionStates();
                refreshStatusForTab();
            }
            return page;
        }
    }
    return nullptr;
}

namespace {

// The status bar's width left of its segments: the widgets after the first stretch of its
// layout take their size hint plus the spacing (at least 4 pixels each), and 20 pixels more.
int freeStatusWidth(QStatusBar *bar)
{
    int taken = 0;
    bool afterStretch = false;
    std::function<void(QLayout *)> walk = [&](QLayout *layout) {
        if (!layout)
            return;
        const int spacing = std::max(4, layout->spacing());
        for (int i = 0; i < layout->count(); ++i) {
            QLayoutItem *item = layout->itemAt(i);
            if (QSpacerItem *spacer = item->spacerItem()) {
                if (spacer->expandingDirections() & Qt::Horizontal)
                    afterStretch = true;
            } else if (QLayout *inner = item->layout()) {
                walk(inner);
            } else if (QWidget *w = item->widget(); w && afterStretch && w->isVisible()) {
                taken += w->sizeHint().width() + spacing;
            }
        }
    };
    walk(bar->layout());
    return std::max(0, bar->width() - taken - 20);
}

} // namespace

void MainWindow::announceOpenedPath(const QString &path)
{
    m_lastOpenedPath = path;
    QString message = QDir::toNativeSeparators(path);
    if (isVisible()) {
        message = pathdisplay::elidePath(
            statusBar()->fontMetrics(), message, freeStatusWidth(statusBar()));
    }
    m_lastOpenMessage = message;
    m_statusMessagePath = path;
    m_statusMessageText = message;
    statusBar()->showMessage(message, kStatusMs);
}

void MainWindow::showTipOnce(const QString &name, const QString &text)
{
    const QString key = QStringLiteral("hint:") + name;
    Store &store = Store::instance();
    if (store.value(key).toBool())
        return;
    store.setValue(key, true);
    statusBar()->showMessage(text, kTipMs);
}

void MainWindow::trackOpenedPath(const QString &path)
{
    memoryController()->watch(path);
}

void MainWindow::previewFromTree(const QModelIndex &index)
{
    if (QApplication::keyboardModifiers() & (Qt::ControlModifier | Qt::ShiftModifier))
        return;
    const QFileInfo info = m_fileTreeController->fileInfoAt(index);
    if (info.isFile())
        openInTab(info.absoluteFilePath(), true);
}

void MainWindow::pinFromTree(const QModelIndex &index)
{
    const QFileInfo info = m_fileTreeController->fileInfoAt(index);
    if (info.isDir()) {
        if (features::isEnabledBundle(info.absoluteFilePath())) {
            openPinned(info.absoluteFilePath());
        } else if (m_mode == Explorer) {
            if (!m_closing)
                explorerNav()->navigateTo(info.absoluteFilePath());
        } else {
            const QString note = info.absoluteFilePath() + QStringLiteral("/index.md");
            if (QFileInfo::exists(note))
                openInTab(note, false);
        }
        return;
    }
    if (info.isFile())
        openPinned(info.absoluteFilePath());
}

void MainWindow::openPinned(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir()) {
        if (features::isEnabledBundle(path))
            openInTab(path, false);
        return;
    }
    if (filekind::isAudioSuffix(info.suffix())) {
        emit openAudioRequested(path);
        return;
    }
    openInTab(path, false);
}

void MainWindow::openPathsPinned(const QStringList &paths)
{
    if (paths.isEmpty())
        return;
    if (paths.size() > 10
        && askaction::ask(this,
                          tr("Abrir"),
                          tr("Abrir %n item(ns) em abas?", nullptr, int(paths.size())),
                          tr("Abrir"),
                          askaction::Ordinary,
                          QMessageBox::Question)
               != QMessageBox::Yes)
        return;
    for (const QString &path : paths)
        openPinned(path);
}

void MainWindow::openPath(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        showStatus(tr("Caminho não encontrado: %1").arg(path), kStatusMs);
        return;
    }
    const QString absolute = pathutil::cleanAbsolute(path);
    if (info.isDir()) {
        if (features::isEnabledBundle(absolute))
            openInTab(absolute, false);
        else
            switchWorkspace(absolute);
        return;
    }
    // Only a file outside the window's folder moves the window; a file in a subfolder of
    // the workspace opens where it is. The explorer window holds loose files anywhere.
    const QString root = rootPath();
    if (m_mode != Explorer && (root.isEmpty() || !pathutil::isSameOrInside(absolute, root))) {
        if (!switchWorkspace(info.absolutePath()))
            return;
    }
    openInTab(absolute, false);
}

void MainWindow::openFile(const QString &path)
{
    openPath(path);
}

void MainWindow::openFileAt(const QString &path, int line)
{
    openPath(path);
    moveCaretTo(line, 1);
}

void MainWindow::openFileAtLine(const QString &path, int line, int column)
{
    openInTab(path, false);
    moveCaretTo(line, column);
}

void MainWindow::moveCaretTo(int line, int column)
{
    if (line < 1)
        return;
    QWidget *page = currentPageLoaded();
    if (CodeEditor *editor = codeEditorOfPage(page)) {
        editor->goToLineColumn(line - 1, std::max(column - 1, 0));
        CodeHostedEditor::of(editor)->ensureLineVisible(line - 1);
        editor->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (auto *note = qobject_cast<MarkdownView *>(page)) {
        if (TextSurface *surface = note->textSurface())
            surface->goToLine(line - 1);
        note->focusEditor();
    }
}

void MainWindow::revealFolder(const QString &folder)
{
    if (!folder.isEmpty())
        m_fileTreeController->revealPath(folder);
}

void MainWindow::openFile()
{
    const QString path = QFileDialog::getOpenFileName(this, tr("Abrir arquivo"), rootPath());
    if (!path.isEmpty())
        openInTab(path, false);
}

void MainWindow::openLargeFile()
{
    const QString path = QFileDialog::getOpenFileName(this, tr("Abrir no editor leve"), rootPath());
    if (!path.isEmpty())
        openInLargeEditor(path);
}

// Any file, whatever its size, in the light editor; a tab of the main pane that already shows
// it there is made current instead.
void MainWindow::openInLargeEditor(const QString &rawPath)
{
    const QString path = pathutil::cleanTarget(rawPath);
    for (int i = 0; i < m_mainTabs->count(); ++i) {
        auto *editor = qobject_cast<LargeFileEditor *>(m_mainTabs->widget(i));
        if (editor && pathutil::samePath(editor->filePath(), path)) {
            m_mainTabs->setCurrentIndex(i);
            return;
        }
    }
    QWidget *view = viewfactory::largeFileView(this, path);
    if (!view) {
        showOpenFailure(path);
        return;
    }
    addViewTab(view, path, m_mainTabs, false, false);
    m_mainTabs->setTabToolTip(m_mainTabs->indexOf(view), QDir::toNativeSeparators(path));
    showStatus(tr("%1 (editor leve)").arg(QDir::toNativeSeparators(path)), kStatusMs);
}

void MainWindow::openFolder()
{
    const QString folder = QFileDialog::getExistingDirectory(
        this, tr("Abrir pasta"), rootPath(), QFileDialog::ShowDirsOnly);
    if (!folder.isEmpty())
        switchWorkspace(folder);
}

void MainWindow::openAsText(const QString &path)
{
    ViewOpener::of(this)->openAsText(path);
}

void MainWindow::openExternally(const QString &path)
{
    QPointer<MainWindow> self(this);
    shell::openDefault(path, [self, path](bool ok, const QString &error) {
        if (!ok && self) {
            self->showStatusAlert(tr("Não foi possível abrir %1 fora do Orvelle: %2")
                                      .arg(QFileInfo(path).fileName(), error),
                                  kStatusMs,
                                  tr("Não foi possível abrir"));
        }
    });
}

void MainWindow::revealInExplorer(const QString &path)
{
    shell::revealInExplorer(path);
}

void MainWindow::runExecutable(const QString &path, bool asAdmin)
{
    if (shell::run(winId(), path, asAdmin))
        return;
    const QFileInfo info(path);
    if (info.isFile() && !info.isExecutable())
        showStatus(tr("\"%1\" não tem permissão de execução (chmod +x).").arg(info.fileName()),
                   kStatusMs);
    else
        showStatus(tr("Não foi possível executar \"%1\".").arg(info.fileName()), kStatusMs);
}

void MainWindow::openLink(const QString &link, const QString &notePath)
{
    linkopener::open(this, link, notePath);
}

QString MainWindow::handleAppLink(const applinks::Link &link)
{
    return applinkhandler::handle(this, link);
}

void MainWindow::openAnchor(const QString &file, const QString &anchor)
{
    anchoropener::open(this, file, anchor);
}

void MainWindow::openWikilink(const QString &link, const QString &linkingNote)
{
    wikilinkopener::open(this, link, linkingNote);
}

void MainWindow::fillExportNoteMenu(QMenu *menu)
{
    // The entries act on the note current when one is triggered.
    const QPointer<MainWindow> self(this);
    MarkdownView::populateExportMenu(
        menu, [self]() -> MarkdownView * { return self ? self->currentMarkdownView() : nullptr; });
}

// A note asked for by a board or a Base opens in the second pane, next to its asker.
void MainWindow::openNoteBeside(const QString &path)
{
    if (!filekind::isMarkdownFile(path)) {
        openInTab(path, false);
        return;
    }
    addRecentFile(path);
    TesselTabWidget *pane = paneManager()->secondPane();
    for (int i = 0; i < pane->count(); ++i) {
        if (pathutil::samePath(tabDocumentPath(pane->widget(i)), path)) {
            pane->setCurrentIndex(i);
            return;
        }
    }
    TesselTabBar *bar = TesselTabWidget::barOf(pane);
    const int preview = bar ? bar->previewIndex() : -1;
    if (auto *note = qobject_cast<MarkdownView *>(preview >= 0 ? pane->widget(preview) : nullptr)) {
        const QString old = note->filePath();
        if (pathutil::samePath(old, path)) {
            pane->setCurrentIndex(preview);
            announceOpenedPath(path);
            return;
        }
        if (!note->isModified() && note->load(path)) {
            onTabClosed(old);
            trackOpenedPath(path);
            pane->setTabText(preview, note->title());
            pane->setTabPath(preview, path);
            pane->setCurrentIndex(preview);
            announceOpenedPath(path);
            return;
        }
    }
    QWidget *view = createViewFor(path);
    if (!view) {
        showOpenFailure(path);
        return;
    }
    const int index = pane->addTab(view, QFileInfo(path).fileName());
    pane->setTabPath(index, path);
    pane->setCurrentIndex(index);
    activatePane(pane);
    announceOpenedPath(path);
}

void MainWindow::showContextHelp() {}
void MainWindow::showShortcuts() {}
void MainWindow::openAiSettings() {}
void MainWindow::showHelpTopic(const QString &topic)
{
    Q_UNUSED(topic);
}

void MainWindow::showAbout()
{
    QMessageBox::about(
        this, tr("Sobre o %1").arg(QStringLiteral("Orvelle")), QStringLiteral("Orvelle"));
}

void MainWindow::openDiff(const QString &leftText,
                          const QString &leftLabel,
                          const QString &rightText,
                          const QString &rightLabel,
                          const QString &languagePath)
{
    // A side-by-side pair of read-only editors until the diff view exists.
    auto *splitter = new QSplitter(Qt::Horizontal, m_mainTabs);
    for (const QString &text : {leftText, rightText}) {
        auto *editor = new CodeEditor(splitter);
        editor->setReadOnlyText(text, QString());
        if (!languagePath.isEmpty())
            editor->setFilePath(languagePath);
        splitter->addWidget(editor);
    }
    const int index
        = m_mainTabs->addTab(splitter, QStringLiteral("%1 ↔ %2").arg(leftLabel, rightLabel));
    m_mainTabs->setCurrentIndex(index);
}

void MainWindow::openDiff(const QString &leftText,
                          const QString &leftLabel,
                          const QString &rightText,
                          const QString &rightLabel)
{
    openDiff(leftText, leftLabel, rightText, rightLabel, QString());
}
