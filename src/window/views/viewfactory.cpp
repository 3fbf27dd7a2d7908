#include "window/views/viewfactory.h"

#include "app/config/features.h"
#include "app/files/filekind.h"
#include "editors/code/codeeditor.h"
#include "editors/code/largefile/largefileeditor.h"
#include "editors/markdown/notetab/markdownview.h"
#include "window/mainwindow.h"
#include "window/seams/rankedlist.h"
#include "window/seams/viewentries.h"
#include "window/tabs/editortab.h"
#include "window/tabs/tesseltabwidget.h"

#include <QFileInfo>
#include <QPointer>

namespace {

enum Kind { Other = 0, Note = 1, Code = 2, Html = 3 };

bool isFolderEndingWith(const QString &path, const char *suffix)
{
    const QFileInfo info(path);
    return info.isDir() && info.fileName().endsWith(QLatin1String(suffix), Qt::CaseInsensitive);
}

bool hasSuffix(const QString &path, const char *suffix)
{
    return filekind::suffixOf(path) == QLatin1String(suffix);
}

} // namespace

ViewFactory::ViewFactory(MainWindow *window)
    : QObject(window)
    , m_window(window)
{
    namespace priority = viewentries::priority;
    // Views of subsystems that are not in this build: bundle folders get none, the text
    // formats the text editor; the unsupported-file view registers the binary formats.
    add(
        priority::BundleFolders,
        [](const QString &p, qint64) {
            return features::isEnabled(Feature::Tasks) && isFolderEndingWith(p, ".zut");
        },
        [](const QString &) -> QWidget * { return nullptr; });
    add(
        priority::BundleFolders,
        [](const QString &p, qint64) {
            return features::isEnabled(Feature::Blocks) && isFolderEndingWith(p, ".zub");
        },
        [](const QString &) -> QWidget * { return nullptr; });
    add(
        priority::BundleFolders,
        [](const QString &p, qint64) {
            return features::isEnabled(Feature::CustomTables) && isFolderEndingWith(p, ".zud");
        },
        [](const QString &) -> QWidget * { return nullptr; });
    add(
        priority::Canvas,
        [](const QString &p, qint64) {
            return features::isEnabled(Feature::Canvas) && hasSuffix(p, "canvas");
        },
        [this](const QString &p) { return codeEditorView(p, false); });
    add(
        priority::LargeFile,
        [](const QString &, qint64 size) { return size > kLargeFileBytes; },
        [this](const QString &p) { return viewfactory::largeFileView(m_window, p); });
    add(
        priority::Html,
        [](const QString &p, qint64) { return filekind::isHtmlFile(p); },
        [this](const QString &p) { return codeEditorView(p, false); },
        Html);
    add(
        priority::Markdown,
        [](const QString &p, qint64) { return filekind::isMarkdownFile(p); },
        [this](const QString &p) { return noteView(p); },
        Note);
    add(
        priority::NamedText,
        [](const QString &p, qint64) {
            return features::isEnabled(Feature::Bases) && hasSuffix(p, "zuq");
        },
        [this](const QString &p) { return codeEditorView(p, false); });
    add(
        priority::NamedText,
        [](const QString &p, qint64) {
            return features::isEnabled(Feature::HttpTester) && hasSuffix(p, "zuh");
        },
        [this](const QString &p) { return codeEditorView(p, false); });
    add(
        priority::NamedText,
        [](const QString &p, qint64) {
            return features::isEnabled(Feature::Ssh) && features::isSshFile(p);
        },
        [this](const QString &p) { return codeEditorView(p, false); });
    add(
        priority::Fallback,
        [](const QString &, qint64) { return true; },
        [this](const QString &p) { return codeEditorView(p, false); },
        Code);

    // The entries of the subsystems follow the window's own of the same priority.
    for (const viewentries::Entry &entry : viewentries::entries()) {
        auto create = entry.create;
        add(entry.priority, entry.accepts, [this, create](const QString &p) {
            return create ? create(p, m_window->mainTabWidget(), *m_window) : nullptr;
        });
    }
}

void ViewFactory::add(int priority,
                      std::function<bool(const QString &, qint64)> accepts,
                      std::function<QWidget *(const QString &)> build,
                      int kind)
{
    rankedlist::insert(m_entries,
                       Entry{priority, std::move(accepts), std::move(build), kind},
                       [](const Entry &entry) { return entry.priority; });
}

QWidget *ViewFactory::create(const QString &path)
{
    if (filekind::isGraphPath(path))
        return nullptr; // the note graph arrives with the link index
    const QFileInfo info(path);
    if (info.isDir() && !features::isEnabledBundle(path))
        return nullptr;
    const qint64 size = info.exists() ? info.size() : 0;
    for (const Entry &entry : m_entries) {
        if (entry.accepts(path, size))
            return entry.build(path);
    }
    return nullptr;
}

int ViewFactory::kindFor(const QString &path) const
{
    if (hasSuffix(path, "zuc"))
        return Other;
    const QFileInfo info(path);
    const qint64 size = info.exists() ? info.size() : 0;
    for (const Entry &entry : m_entries) {
        if (entry.accepts(path, size))
            return entry.kind;
    }
    return Other;
}

QWidget *ViewFactory::codeEditorView(const QString &path, bool plain)
{
    auto *editor = new CodeEditor(m_window->mainTabWidget());
    editor->setWorkspaceRoot(m_window->workspaceRoot());
    if (!editor->loadFile(path)) {
        delete editor;
        return nullptr;
    }
    if (plain || QFileInfo(path).size() > kNoHighlightBytes)
        editor->setLanguage(QString());
    connect(editor, &CodeEditor::modificationChanged, m_window, &MainWindow::refreshTabModified);
    // The context menu's AI entries show only when the window can run the AI requests.
    if (m_window->hasCommand(WindowCommand::AiInlineAssist)
        && m_window->hasCommand(WindowCommand::AiInlineEdit)) {
        MainWindow *window = m_window;
        connect(editor, &CodeEditor::aiAssistRequested, window, [window](int mode) {
            window->runCommand(mode == 0 ? WindowCommand::AiInlineAssist
                                         : WindowCommand::AiInlineEdit);
        });
    }
    m_window->trackOpenedPath(path);
    return m_window->makeEditorTab(editor);
}

QWidget *ViewFactory::noteView(const QString &path)
{
    auto *view = new MarkdownView(m_window->mainTabWidget());
    if (!view->load(path)) {
        delete view;
        return nullptr;
    }
    viewfactory::wireMarkdownView(m_window, view);
    connect(view, &MarkdownView::modifiedChanged, m_window, &MainWindow::refreshTabModified);
    m_window->trackOpenedPath(path);
    return view;
}

namespace viewfactory {

QWidget *largeFileView(MainWindow *window, const QString &path)
{
    if (!window)
        return nullptr;
    auto *editor = new LargeFileEditor(window->mainTabWidget());
    if (!editor->openFile(path)) {
        delete editor;
        return nullptr;
    }
    QString notice = LargeFileEditor::tr("Arquivo grande — aberto no editor leve para poupar "
                                         "memória. Edição básica disponível (sem realce nem "
                                         "desfazer).");
    if (filekind::looksTabular(path))
        notice += LargeFileEditor::tr(" Parece tabular — clique com o botão direito na árvore "
                                      "para abri-lo como tabela.");
    editor->setBannerText(notice);
    QObject::connect(
        editor, &LargeFileEditor::modifiedChanged, window, &MainWindow::refreshTabModified);
    QObject::connect(
        editor, &LargeFileEditor::statusMessage, window, [window](const QString &text) {
            window->showStatus(text, MainWindow::kStatusMs);
        });
    return editor;
}

void wireMarkdownView(MainWindow *window, MarkdownView *view)
{
    if (!window || !view)
        return;
    view->setWorkspaceRoot(window->workspaceRoot());
    QObject::connect(view, &MarkdownView::statusMessage, window, [window](const QString &text) {
        window->showStatus(text, MainWindow::kStatusMs);
    });
    // A link to another note, from the editor or the reading view, opens that note.
    QObject::connect(view, &MarkdownView::openNote, window, [window](const QString &path) {
        window->openInTab(path, false);
    });
    // Markdown links: Ctrl+click in the source, a click in the reading view.
    QObject::connect(
        view, &MarkdownView::linkActivated, window, [window, view](const QString &link) {
            window->openLink(link, view->filePath());
        });
    QObject::connect(view,
                     &MarkdownView::openNoteAt,
                     window,
                     [window](const QString &path, int line, const QString &term) {
                         window->openInTab(path, false);
                         // A note selects the term the panel found on that line.
                         auto *note = qobject_cast<MarkdownView *>(window->currentPageLoaded());
                         if (note && note->filePath() == path)
                             note->goToLine(line, term);
                         else
                             window->moveCaretTo(line, 1);
                     });
    QObject::connect(view, &MarkdownView::tagActivated, window, &MainWindow::showTagsPage);
    QObject::connect(view, &MarkdownView::historyRequested, window, [window, view] {
        if (window->currentTabPage() == view)
            window->showLocalHistory();
    });
    QObject::connect(
        view, &MarkdownView::wikilinkActivated, window, [window, view](const QString &link) {
            window->openWikilink(link, view->filePath());
        });
    // The toolbar's AI entries run the window's inline AI commands, when it has them.
    if (window->hasCommand(WindowCommand::AiInlineAssist)
        && window->hasCommand(WindowCommand::AiInlineEdit)) {
        view->setAiAvailable(true);
        const QPointer<MarkdownView> guarded(view);
        QObject::connect(
            view, &MarkdownView::aiAssistRequested, window, [window, guarded](int mode) {
                if (!guarded)
                    return;
                if (window->currentTabPage() != guarded)
                    return;
                guarded->focusEditor();
                window->runCommand(mode == 0 ? WindowCommand::AiInlineAssist
                                             : WindowCommand::AiInlineEdit);
            });
    }
    // The properties panel's "Ver os temas" opens the settings, where the themes are chosen.
    if (window->hasCommand(WindowCommand::ShowSettingsDialog)) {
        QObject::connect(view, &MarkdownView::openThemeList, window, [window] {
            window->runCommand(WindowCommand::ShowSettingsDialog);
        });
    }
    // Tags go to their panel once the tag index exists.
}

} // namespace viewfactory
