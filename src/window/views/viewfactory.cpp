#include "window/views/viewfactory.h"

#include "app/config/features.h"
#include "editors/code/codeeditor.h"
#include "editors/markdown/notetab/markdownview.h"
#include "viewers/unsupportedfileview.h"
#include "window/tabs/editortab.h"
#include "app/files/filekind.h"
#include "window/mainwindow.h"
#include "window/tabs/tesseltabwidget.h"

#include <QFileInfo>
#include <QStringList>

namespace {

QString suffixOf(const QString &path)
{
    return QFileInfo(path).suffix().toLower();
}

bool isFolderEndingWith(const QString &path, const char *suffix)
{
    const QFileInfo info(path);
    return info.isDir() && info.fileName().endsWith(QLatin1String(suffix), Qt::CaseInsensitive);
}

bool isArchive(const QString &path)
{
    if (suffixOf(path) == QLatin1String("zip"))
        return true;
    const QString name = QFileInfo(path).fileName().toLower();
    static const char *const kinds[] = {".7z",
                                        ".rar",
                                        ".tar",
                                        ".tgz",
                                        ".tar.gz",
                                        ".tar.bz2",
                                        ".tbz2",
                                        ".tar.xz",
                                        ".txz",
                                        ".cab",
                                        ".iso"};
    for (const char *kind : kinds) {
        if (name.endsWith(QLatin1String(kind)))
            return true;
    }
    return false;
}

bool isDocumentSuffix(const QString &suffix)
{
    static const QStringList documents = {QStringLiteral("docx"),
                                          QStringLiteral("odt"),
                                          QStringLiteral("epub"),
                                          QStringLiteral("pptx"),
                                          QStringLiteral("rtf"),
                                          QStringLiteral("odp"),
                                          QStringLiteral("bib"),
                                          QStringLiteral("ris")};
    return documents.contains(suffix);
}

bool hasSuffix(const QString &path, const char *suffix)
{
    return suffixOf(path) == QLatin1String(suffix);
}

} // namespace

ViewFactory::ViewFactory(MainWindow *window)
    : QObject(window)
    , m_window(window)
{
    // Views of subsystems that are not in this build fall back to the unsupported-file
    // view (binary formats) or to the text editor (text formats); bundle folders to none.
    add([](const QString &p,
           qint64) { return features::isEnabled(Feature::Tasks) && isFolderEndingWith(p, ".zut"); },
        [](const QString &) -> QWidget * { return nullptr; });
    add(
        [](const QString &p, qint64) {
            return features::isEnabled(Feature::Blocks) && isFolderEndingWith(p, ".zub");
        },
        [](const QString &) -> QWidget * { return nullptr; });
    add(
        [](const QString &p, qint64) {
            return features::isEnabled(Feature::CustomTables) && isFolderEndingWith(p, ".zud");
        },
        [](const QString &) -> QWidget * { return nullptr; });
    add([](const QString &p, qint64) { return isArchive(p); },
        [this](const QString &p) { return unsupportedView(p, false); });
    add([](const QString &p, qint64) { return hasSuffix(p, "xlsx"); },
        [this](const QString &p) { return unsupportedView(p, false); });
    add([](const QString &p, qint64) { return filekind::isEncryptedNote(p); },
        [this](const QString &p) { return unsupportedView(p, false); });
    add([](const QString &p, qint64) { return viewfactory::isImageSuffix(suffixOf(p)); },
        [this](const QString &p) { return unsupportedView(p, false); });
    add([](const QString &p, qint64) { return isDocumentSuffix(suffixOf(p)); },
        [this](const QString &p) { return unsupportedView(p, false); });
    add([](const QString &p, qint64) { return hasSuffix(p, "pdf"); },
        [this](const QString &p) { return unsupportedView(p, false); });
    add([](const QString &p, qint64) { return hasSuffix(p, "parquet"); },
        [this](const QString &p) { return unsupportedView(p, false); });
    add([](const QString &p,
           qint64) { return features::isEnabled(Feature::Canvas) && hasSuffix(p, "canvas"); },
        [this](const QString &p) { return codeEditorView(p, false); });
    add([](const QString &p, qint64) { return filekind::isBinaryFile(p); },
        [this](const QString &p) {
            return unsupportedView(p, filekind::isExecutableSuffix(QFileInfo(p).suffix()));
        });
    // The light editor does not exist yet: large files open as plain text.
    add([](const QString &, qint64 size) { return size > kLargeFileBytes; },
        [this](const QString &p) { return codeEditorView(p, true); });
    m_htmlIndex = int(m_entries.size());
    add([](const QString &p, qint64) { return filekind::isHtmlFile(p); },
        [this](const QString &p) { return codeEditorView(p, false); });
    m_markdownIndex = int(m_entries.size());
    add([](const QString &p, qint64) { return filekind::isMarkdownFile(p); },
        [this](const QString &p) { return noteView(p); });
    add([](const QString &p,
           qint64) { return features::isEnabled(Feature::Bases) && hasSuffix(p, "zuq"); },
        [this](const QString &p) { return codeEditorView(p, false); });
    add([](const QString &p,
           qint64) { return features::isEnabled(Feature::HttpTester) && hasSuffix(p, "zuh"); },
        [this](const QString &p) { return codeEditorView(p, false); });
    add([](const QString &p,
           qint64) { return features::isEnabled(Feature::Ssh) && features::isSshFile(p); },
        [this](const QString &p) { return codeEditorView(p, false); });
    m_codeIndex = int(m_entries.size());
    add([](const QString &, qint64) { return true; },
        [this](const QString &p) { return codeEditorView(p, false); });
}

void ViewFactory::add(std::function<bool(const QString &, qint64)> accepts,
                      std::function<QWidget *(const QString &)> build)
{
    m_entries.push_back({std::move(accepts), std::move(build)});
}

QWidget *ViewFactory::create(const QString &path)
{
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
        return 0;
    const QFileInfo info(path);
    const qint64 size = info.exists() ? info.size() : 0;
    for (int i = 0; i < int(m_entries.size()); ++i) {
        if (!m_entries[i].accepts(path, size))
            continue;
        if (i == m_markdownIndex)
            return 1;
        if (i == m_codeIndex)
            return 2;
        if (i == m_htmlIndex)
            return 3;
        return 0;
    }
    return 0;
}

QWidget *ViewFactory::unsupportedView(const QString &path, bool executable)
{
    auto *view = new UnsupportedFileView(path, executable, m_window->mainTabWidget());
    MainWindow *window = m_window;
    connect(view, &UnsupportedFileView::openAnywayRequested, window, [window, path] {
        window->openAsText(path);
    });
    connect(view, &UnsupportedFileView::runRequested, window, [window, path] {
        window->runExecutable(path, false);
    });
    connect(view, &UnsupportedFileView::runAsAdminRequested, window, [window, path] {
        window->runExecutable(path, true);
    });
    connect(view, &UnsupportedFileView::openExternalRequested, window, [window, path] {
        window->openExternally(path);
    });
    connect(view, &UnsupportedFileView::revealRequested, window, [window, path] {
        window->revealInExplorer(path);
    });
    return view;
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

bool isImageSuffix(const QString &suffix)
{
    static const QStringList images = {QStringLiteral("png"),
                                       QStringLiteral("jpg"),
                                       QStringLiteral("jpeg"),
                                       QStringLiteral("gif"),
                                       QStringLiteral("bmp"),
                                       QStringLiteral("webp"),
                                       QStringLiteral("ico"),
                                       QStringLiteral("svg"),
                                       QStringLiteral("tif"),
                                       QStringLiteral("tiff"),
                                       QStringLiteral("heic"),
                                       QStringLiteral("avif"),
                                       QStringLiteral("jxl")};
    return images.contains(suffix);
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
    QObject::connect(view,
                     &MarkdownView::openNoteAt,
                     window,
                     [window](const QString &path, int line, const QString &) {
                         window->openFileAtLine(path, line, 1);
                     });
    QObject::connect(view, &MarkdownView::historyRequested, window, [window, view] {
        if (window->currentTabPage() == view)
            window->showLocalHistory();
    });
    // Wiki links and tags go to their panels once the link index exists.
}

} // namespace viewfactory
