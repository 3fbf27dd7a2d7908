#include "window/palette/commandpalettecontroller.h"

#include "academic/creation/notecreationcontroller.h"
#include "app/config/features.h"
#include "app/runtime/inflight.h"
#include "app/store/store.h"
#include "codeintel/symbols/codeoutline.h"
#include "editors/code/codeeditor.h"
#include "window/codeintel/codeintelcontroller.h"
#include "window/icons/icons.h"
#include "window/mainwindow.h"
#include "window/menus/mainwindowmenus.h"
#include "window/seams/palettesources.h"
#include "window/status/statusbarcontroller.h"
#include "window/tabs/codehostededitor.h"
#include "workspace/search/vaultwalk.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QMenu>
#include <QToolButton>

CommandPaletteController::CommandPaletteController(MainWindow *window)
    : QObject(window)
    , m_window(window)
{
    if (QFileSystemModel *model = window->fileSystemModel()) {
        auto dirty = [this] {
            m_filesDirty = true;
        };
        connect(model, &QFileSystemModel::rowsInserted, this, dirty);
        connect(model, &QFileSystemModel::rowsRemoved, this, dirty);
        connect(model, &QFileSystemModel::fileRenamed, this, dirty);
    }
}

CommandPaletteController::~CommandPaletteController() = default;

QString CommandPaletteController::workspaceRoot() const
{
    QFileSystemModel *model = m_window->fileSystemModel();
    return model ? model->rootPath() : QString();
}

void CommandPaletteController::ensurePalette()
{
    if (m_palette)
        return;
    m_palette = new CommandPalette(m_window);
    m_palette->setHelpSearchOffered(bool(palettesources::helpSearch()));
    connect(m_palette,
            &CommandPalette::modeRequested,
            this,
            &CommandPaletteController::onModeRequested);
    connect(m_palette, &CommandPalette::activated, this, &CommandPaletteController::activate);
}

void CommandPaletteController::showIn(int mode)
{
    ensurePalette();
    m_palette->showInMode(mode);
}

void CommandPaletteController::showQuickOpen()
{
    showIn(Files);
}

void CommandPaletteController::showCommandPalette()
{
    showIn(Commands);
}

void CommandPaletteController::showTaskPalette()
{
    showIn(Tasks);
}

void CommandPaletteController::showProjectSymbols()
{
    showIn(WorkspaceSymbols);
}

void CommandPaletteController::showHelpTopics()
{
    showIn(Help);
}

void CommandPaletteController::onModeRequested(int mode)
{
    if (mode == Files)
        provideFiles();
    else if (mode == WorkspaceSymbols)
        requestProjectSymbols();
    else
        m_palette->setItems(itemsForMode(mode), false);
}

// ---- files

void CommandPaletteController::provideFiles()
{
    const QString root = workspaceRoot();
    if (root.isEmpty()) {
        m_palette->setItems({}, false);
        return;
    }
    const bool cached = m_filesReady && m_filesRoot == root;
    m_palette->setItems(cached ? m_files : QList<PaletteItem>(), !cached);
    const bool stale
        = !cached || m_filesDirty || !m_filesAge.isValid() || m_filesAge.elapsed() > kFilesMaxAgeMs;
    if (stale && (!m_scanning || m_scanRoot != root)) {
        m_scanning = true;
        m_scanRoot = root;
        m_filesDirty = false;
        ++m_scanGeneration;
        startFilesScan(root);
    }
}

QList<QPair<QString, QString>> CommandPaletteController::scanFiles(const QString &root, int limit)
{
    QList<QPair<QString, QString>> files;
    const QDir base(root);
    vaultwalk::walk(root, vaultwalk::Options(), [&](const QFileInfo &file) {
        const QString absolute = file.absoluteFilePath();
        files.append({absolute, base.relativeFilePath(absolute)});
        return files.size() < limit;
    });
    return files;
}

void CommandPaletteController::startFilesScan(const QString &root)
{
    const QPointer<CommandPaletteController> guard(this);
    const quint64 generation = m_scanGeneration;
    const bool started = inflight::start("CommandPaletteController::startFilesScan", [=] {
        const QList<QPair<QString, QString>> files = scanFiles(root, kMaxFiles);
        QMetaObject::invokeMethod(
            qApp,
            [guard, generation, root, files] {
                if (guard && guard->m_scanGeneration == generation)
                    guard->applyFilesScan(root, files);
            },
            Qt::QueuedConnection);
    });
    if (!started)
        m_scanning = false;
}

void CommandPaletteController::applyFilesScan(const QString &root,
                                              const QList<QPair<QString, QString>> &files)
{
    QList<PaletteItem> items;
    items.reserve(files.size());
    for (const auto &[absolute, relative] : files) {
        PaletteItem item;
        item.kind = PaletteItem::File;
        item.text = QFileInfo(absolute).fileName();
        item.detail = relative;
        const qsizetype slash = relative.lastIndexOf(QLatin1Char('/'));
        item.hint = slash > 0 ? relative.left(slash) : QString();
        item.data = absolute;
        items.append(item);
    }
    m_files = items;
    m_filesRoot = root;
    m_filesReady = true;
    m_scanning = false;
    m_filesAge.restart();
    if (m_palette && m_palette->isVisible() && m_palette->mode() == Files
        && root == workspaceRoot())
        m_palette->setItems(m_files, false);
}

// ---- commands, symbols, tasks and help

void CommandPaletteController::collectMenuActions(QWidget *menu,
                                                  QList<PaletteItem> &out,
                                                  const QString &prefix)
{
    if (!menu)
        return;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator())
            continue;
        const QString plain = CommandPalette::cleanActionText(action->text());
        if (QMenu *sub = action->menu()) {
            if (!action->isVisible())
                continue;
            collectMenuActions(
                sub, out, prefix.isEmpty() ? QString() : prefix + QStringLiteral(" ▸ ") + plain);
            continue;
        }
        if (action->text().isEmpty() || !action->isEnabled() || !action->isVisible())
            continue;
        PaletteItem item;
        item.kind = PaletteItem::Command;
        item.text = prefix.isEmpty() ? plain : prefix + QStringLiteral(" ▸ ") + plain;
        item.hint = action->shortcut().toString(QKeySequence::NativeText);
        item.icon = action->icon();
        item.action = action;
        out.append(item);
    }
}

QList<PaletteItem> CommandPaletteController::itemsForMode(int mode)
{
    QList<PaletteItem> out;
    switch (mode) {
    case Commands: {
        m_window->refreshDynamicMenus();
        if (MainWindowMenus *menus = m_window->menus()) {
            for (QMenu *top : std::as_const(menus->menus.topMenus)) {
                if (top && top->menuAction()->isVisible())
                    collectMenuActions(top, out, QString());
            }
        }
        StatusBarController *status = m_window->statusBarController();
        if (status) {
            const QList<QPair<QToolButton *, QString>> menus = {
                {status->viewTypeButton, tr("Linguagem")},
                {status->encodingButton, tr("Codificação")},
                {status->lineEndingButton, tr("Fim de linha")},
            };
            for (const auto &[button, prefix] : menus) {
                if (button && button->menu())
                    collectMenuActions(button->menu(), out, prefix);
            }
            if (m_window->currentCodeEditor() && status->indentButton
                && status->indentButton->menu())
                collectMenuActions(status->indentButton->menu(), out, tr("Recuo"));
        }
        break;
    }
    case Symbols: {
        CodeEditor *editor = m_window->currentCodeEditor();
        if (!editor)
            break;
        const QString suffix = QFileInfo(editor->filePath()).suffix();
        for (const codeoutline::Symbol &symbol : codeoutline::extract(editor->allText(), suffix)) {
            PaletteItem item;
            item.kind = PaletteItem::Symbol;
            item.text = symbol.name;
            item.hint = tr("Linha %1").arg(symbol.line + 1);
            item.data = symbol.line;
            out.append(item);
        }
        break;
    }
    case Tasks: {
        const QString root = workspaceRoot();
        const palettesources::TaskReader &reader = palettesources::taskReader();
        if (root.isEmpty() || !reader || !features::isEnabled(Feature::Tasks))
            break;
        static const QIcon icon = icons::icon(QStringLiteral("clipboard-task"));
        for (const QString &board : Store::instance().taskBoards(root)) {
            const QString boardName = QFileInfo(board).fileName();
            for (const palettesources::TaskEntry &task : reader(board)) {
                if (task.notePath.isEmpty())
                    continue;
                PaletteItem item;
                item.kind = PaletteItem::File;
                item.text = task.title;
                item.detail = task.title + QLatin1Char(' ') + boardName;
                item.hint = boardName;
                item.icon = icon;
                item.data = task.notePath;
                out.append(item);
            }
        }
        break;
    }
    case Help: {
        const palettesources::HelpTopics &topics = palettesources::helpTopics();
        if (!topics)
            break;
        static const QIcon icon = icons::icon(QStringLiteral("question-button"));
        for (const palettesources::HelpTopic &topic : topics()) {
            PaletteItem item;
            item.kind = PaletteItem::HelpTopic;
            item.text = topic.title;
            item.detail = topic.context + QLatin1Char(' ') + topic.title;
            item.hint = topic.context;
            item.icon = icon;
            item.data = topic.anchor;
            out.append(item);
        }
        break;
    }
    default:
        break;
    }
    return out;
}

// ---- workspace symbols

QList<PaletteItem>
CommandPaletteController::projectSymbolItems(const QList<ProjectSymbolIndex::Hit> &symbols)
{
    QList<PaletteItem> items;
    items.reserve(symbols.size());
    for (const ProjectSymbolIndex::Hit &hit : symbols) {
        PaletteItem item;
        item.kind = PaletteItem::WorkspaceSymbol;
        item.text = hit.name;
        item.detail = hit.name + QLatin1Char(' ') + hit.relPath;
        item.hint = hit.relPath + QLatin1Char(':') + QString::number(hit.line + 1);
        item.data = hit.path;
        item.line = hit.line;
        items.append(item);
    }
    return items;
}

void CommandPaletteController::requestProjectSymbols()
{
    const QString root = workspaceRoot();
    if (root.isEmpty()) {
        m_palette->setItems({}, false);
        return;
    }
    ProjectSymbolIndex &index = m_window->projectSymbolIndex();
    index.setRoot(root);
    if (index.isReady()) {
        m_palette->setItems(projectSymbolItems(index.allSymbols()), false);
        return;
    }
    const QList<PaletteItem> sofar = projectSymbolItems(index.currentSymbols());
    m_palette->setItems(sofar, sofar.isEmpty());
    const QPointer<CommandPaletteController> guard(this);
    index.warm([guard, root] {
        if (!guard || !guard->m_palette || guard->m_palette->mode() != WorkspaceSymbols
            || guard->workspaceRoot() != root)
            return;
        guard->m_palette->setItems(
            projectSymbolItems(guard->m_window->projectSymbolIndex().currentSymbols()), false);
    });
}

// ---- carrying out a row

void CommandPaletteController::activate(const PaletteItem &item)
{
    const bool jump = item.kind >= PaletteItem::File && item.kind <= PaletteItem::WorkspaceSymbol;
    if (jump)
        m_window->recordNavigation();
    auto moveTo = [this](int line) {
        CodeEditor *editor = m_window->currentCodeEditor();
        if (!editor || line < 0)
            return;
        editor->goToLineColumn(line, 0);
        CodeHostedEditor::of(editor)->ensureLineVisible(line);
        editor->setFocus(Qt::OtherFocusReason);
    };
    switch (item.kind) {
    case PaletteItem::Command:
        if (item.action)
            item.action->trigger();
        break;
    case PaletteItem::File:
        m_window->openInTab(item.data.toString(), 0);
        break;
    case PaletteItem::Symbol:
    case PaletteItem::Line:
        moveTo(item.data.toInt());
        break;
    case PaletteItem::WorkspaceSymbol:
        m_window->openInTab(item.data.toString(), 0);
        moveTo(item.line);
        break;
    case PaletteItem::CreateNote:
        m_window->noteCreation()->createNoteWithTitle(item.data.toString());
        break;
    case PaletteItem::HelpTopic:
        m_window->showHelpTopic(item.data.toString());
        break;
    case PaletteItem::HelpSearch:
        if (const palettesources::HelpSearch &search = palettesources::helpSearch())
            search(m_window, item.data.toString());
        break;
    default:
        break;
    }
    if (jump)
        m_window->recordNavigation();
}
