#include "window/codeintel/codeintelcontroller.h"

#include "app/files/fileio.h"
#include "app/runtime/askaction.h"
#include "editors/code/codeeditor.h"
#include "window/codeintel/navhistory.h"
#include "window/fileops/tools/filetools.h"
#include "window/mainwindow.h"
#include "window/menus/mainwindowmenus.h"
#include "window/tabs/codehostededitor.h"

#include <QAction>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QInputDialog>
#include <QMenu>
#include <QPointer>
#include <QTextStream>
#include <QTimer>

#include <algorithm>

namespace {

int folderDistance(const QString &fromFolder, const QString &toFolder)
{
    const QString relative = QDir(fromFolder).relativeFilePath(toFolder);
    if (relative.isEmpty() || relative == QLatin1String("."))
        return 0;
    return int(relative.split(QLatin1Char('/'), Qt::SkipEmptyParts).size());
}

} // namespace

CodeIntelController::CodeIntelController(MainWindow *window)
    : QObject(window)
    , m_window(window)
{}

bool CodeIntelController::serverServes(CodeEditor *editor) const
{
    Q_UNUSED(editor);
    return false;
}

void CodeIntelController::wireCodeIntelligence(CodeEditor *editor)
{
    if (!editor)
        return;
    const QPointer<CodeIntelController> guard(this);
    connect(editor,
            &CodeEditor::goToDefinitionRequested,
            this,
            [this](const QString &word, int bytePosition) { goToDefinition(word, bytePosition); });
    connect(editor, &CodeEditor::findUsagesRequested, m_window, [this](const QString &word) {
        m_window->findUsagesOf(word);
    });
    connect(editor, &CodeEditor::renameOccurrencesRequested, this, [this](const QString &word) {
        renameOccurrences(word);
    });
    connect(
        editor,
        &CodeEditor::extractSelectionRequested,
        m_window,
        [this, editor](const QString &text) { saveSelectionAsNewFile(editor->filePath(), text); });
    // The editor's context menu offers the Edit menu's line and cleanup submenus and the
    // window's conversions.
    if (MainWindowMenus *menus = m_window->menus()) {
        editor->setHostMenus(
            menus->menus.linesMenu, m_window->convertMenu(), menus->menus.cleanupMenu);
    }
    const QString root = m_window->rootPath();
    if (!root.isEmpty()) {
        ProjectSymbolIndex &index = m_window->projectSymbolIndex();
        index.setRoot(root);
        index.warm({});
        editor->setSymbolSource([guard]() -> QStringList {
            if (!guard)
                return {};
            ProjectSymbolIndex &index = guard->m_window->projectSymbolIndex();
            return index.isBuilt() ? index.symbolNames(5000) : QStringList();
        });
    }
    editor->setSignatureProvider([guard](const QString &word) -> QString {
        return guard ? guard->definitionHint(word) : QString();
    });
}

void CodeIntelController::findUsages(const QString &word)
{
    const QString trimmed = word.trimmed();
    if (trimmed.isEmpty())
        return;
    // Through a language server once one serves the editor; until then over the files.
    serverServes(m_window->currentCodeEditor());
    findUsagesLexical(trimmed);
}

void CodeIntelController::findUsagesLexical(const QString &word)
{
    SearchPanel *panel = m_window->showSearchPage();
    if (!panel)
        return;
    panel->setRoot(m_window->rootPath());
    panel->findOccurrences(word);
}

void CodeIntelController::renameOccurrences(const QString &word)
{
    const QString trimmed = word.trimmed();
    if (trimmed.isEmpty())
        return;
    // Through a language server once one serves the editor; until then over the files.
    serverServes(m_window->currentCodeEditor());
    renameOccurrencesLexical(trimmed);
}

void CodeIntelController::renameOccurrencesLexical(const QString &word)
{
    filetools::openRenameOccurrences(m_window, word);
}

void CodeIntelController::goToDefinition(const QString &word, int bytePosition)
{
    Q_UNUSED(bytePosition);
    // Through a language server once one serves the editor; until then lexically.
    serverServes(m_window->currentCodeEditor());
    goToDefinitionLexical(word);
}

void CodeIntelController::goToDefinitionLexical(const QString &word)
{
    const QList<ProjectSymbolIndex::Hit> definitions = definitionsOf(word);
    if (definitions.isEmpty()) {
        m_window->showStatus(
            MainWindow::tr("Definição de \"%1\" não encontrada no espaço").arg(word.trimmed()),
            MainWindow::kStatusMs);
        return;
    }
    if (definitions.size() == 1) {
        openSymbol(definitions.first());
        return;
    }
    auto *menu = new QMenu(m_window);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction *title
        = menu->addAction(MainWindow::tr("Ir à definição de \"%1\"").arg(word.trimmed()));
    title->setEnabled(false);
    menu->addSeparator();
    const QPointer<CodeIntelController> guard(this);
    for (const ProjectSymbolIndex::Hit &hit : definitions) {
        QAction *entry = menu->addAction(
            QStringLiteral("%1:%2").arg(hit.relPath, QString::number(hit.line + 1)));
        connect(entry, &QAction::triggered, m_window, [guard, hit] {
            if (guard)
                guard->openSymbol(hit);
        });
    }
    menu->popup(QCursor::pos());
}

void CodeIntelController::sortDefinitions(QList<ProjectSymbolIndex::Hit> &definitions,
                                          const QString &currentFile,
                                          const QString &root)
{
    if (definitions.size() < 2)
        return;
    const QString current = QDir::fromNativeSeparators(currentFile);
    const QString currentFolder = QFileInfo(current).absolutePath();
    auto distance = [&](const ProjectSymbolIndex::Hit &hit) {
        if (current.isEmpty())
            return 0;
        const QString folder = QFileInfo(QDir(root).absoluteFilePath(hit.relPath)).absolutePath();
        return folderDistance(currentFolder, folder);
    };
    std::stable_sort(definitions.begin(),
                     definitions.end(),
                     [&](const ProjectSymbolIndex::Hit &a, const ProjectSymbolIndex::Hit &b) {
                         const bool aHere
                             = !current.isEmpty() && QDir::fromNativeSeparators(a.path) == current;
                         const bool bHere
                             = !current.isEmpty() && QDir::fromNativeSeparators(b.path) == current;
                         if (aHere != bHere)
                             return aHere;
                         return distance(a) < distance(b);
                     });
}

QList<ProjectSymbolIndex::Hit> CodeIntelController::definitionsOf(const QString &word)
{
    if (word.trimmed().isEmpty())
        return {};
    const QString root = m_window->rootPath();
    ProjectSymbolIndex &index = m_window->projectSymbolIndex();
    if (!root.isEmpty())
        index.setRoot(root);
    if (index.root().isEmpty())
        return {};
    QList<ProjectSymbolIndex::Hit> definitions = index.definitions(word);
    CodeEditor *editor = m_window->currentCodeEditor();
    sortDefinitions(definitions, editor ? editor->filePath() : QString(), index.root());
    return definitions;
}

void CodeIntelController::openSymbol(const ProjectSymbolIndex::Hit &definition)
{
    recordLocation();
    m_window->openInTab(definition.path, 0);
    if (CodeEditor *editor = m_window->currentCodeEditor()) {
        editor->goToLineColumn(definition.line, 0);
        CodeHostedEditor::of(editor)->ensureLineVisible(definition.line);
        const QString lineText
            = editor->allText().section(QLatin1Char('\n'), definition.line, definition.line);
        const qsizetype at = lineText.indexOf(definition.name);
        if (at >= 0)
            static_cast<codeeditordetail::TextTargetBase *>(editor)->selectRange(
                definition.line, int(at), definition.line, int(at + definition.name.size()));
        editor->setFocus(Qt::OtherFocusReason);
    }
    recordLocation();
}

QString CodeIntelController::definitionHint(const QString &word)
{
    if (word.trimmed().isEmpty())
        return {};
    // A resting pointer never waits for the first walk of the workspace.
    ProjectSymbolIndex &index = m_window->projectSymbolIndex();
    if (!m_window->rootPath().isEmpty())
        index.setRoot(m_window->rootPath());
    if (!index.isBuilt()) {
        index.warm({});
        return {};
    }
    const QList<ProjectSymbolIndex::Hit> definitions = definitionsOf(word);
    if (definitions.isEmpty())
        return {};
    const ProjectSymbolIndex::Hit &first = definitions.first();
    QFile file(first.path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    QString line;
    for (int i = 0; i <= first.line; ++i) {
        if (in.atEnd())
            return {};
        line = in.readLine();
    }
    line = line.trimmed();
    if (line.isEmpty())
        return {};
    return line + QLatin1Char('\n') + first.relPath + QLatin1Char(':')
           + QString::number(first.line + 1);
}

void CodeIntelController::saveSelectionAsNewFile(const QString &path, const QString &text)
{
    if (text.isEmpty() || path.isEmpty())
        return;
    const QString suffix = QFileInfo(path).suffix();
    const QString proposed = suffix.isEmpty() ? QString() : QStringLiteral("novo.") + suffix;
    bool ok = false;
    const QString name = QInputDialog::getText(m_window,
                                               MainWindow::tr("Salvar seleção como novo arquivo"),
                                               MainWindow::tr("Nome do arquivo:"),
                                               QLineEdit::Normal,
                                               proposed,
                                               &ok)
                             .trimmed();
    if (!ok || name.isEmpty())
        return;
    const QString target = QDir(QFileInfo(path).absolutePath()).filePath(name);
    if (QFileInfo::exists(target)
        && askaction::ask(
               m_window,
               MainWindow::tr("Salvar seleção como novo arquivo"),
               MainWindow::tr("\"%1\" já existe. Sobrescrever?").arg(QFileInfo(target).fileName()),
               MainWindow::tr("Sobrescrever"),
               askaction::Destructive,
               QMessageBox::Question)
               != QMessageBox::Yes)
        return;
    if (!fileio::saveAtomically(target, text.toUtf8())) {
        m_window->showStatus(MainWindow::tr("Não foi possível gravar \"%1\".").arg(target),
                             MainWindow::kStatusMs);
        return;
    }
    m_window->refreshGitStatus();
    m_window->openInTab(target, 0);
}

// ---- navigation history

void CodeIntelController::recordLocation()
{
    if (m_window->isNavigating())
        return;
    CodeEditor *editor = m_window->currentCodeEditor();
    if (!editor || editor->filePath().isEmpty())
        return;
    int line = 0;
    int column = 0;
    editor->caretLineColumn(&line, &column);
    m_window->navHistory().push({editor->filePath(), line});
    updateActions();
}

void CodeIntelController::navigateBack()
{
    if (m_window->navHistory().currentIndex() < 1)
        return;
    step(false);
}

void CodeIntelController::navigateForward()
{
    if (!m_window->navHistory().canGoForward())
        return;
    step(true);
}

void CodeIntelController::step(bool forward)
{
    NavHistory &history = m_window->navHistory();
    const NavHistory::Location location = forward ? history.forward() : history.back();
    m_window->setNavigating(true);
    m_window->openInTab(location.path, 0);
    if (CodeEditor *editor = m_window->currentCodeEditor()) {
        editor->goToLineColumn(location.line, 0);
        CodeHostedEditor::of(editor)->ensureLineVisible(location.line);
        editor->setFocus(Qt::OtherFocusReason);
    }
    m_window->setNavigating(false);
    updateActions();
}

void CodeIntelController::updateActions()
{
    MainWindowMenus *menus = m_window->menus();
    if (!menus)
        return;
    const NavHistory &history = m_window->navHistory();
    if (menus->menus.navBackAction)
        menus->menus.navBackAction->setEnabled(history.currentIndex() > 0);
    if (menus->menus.navForwardAction)
        menus->menus.navForwardAction->setEnabled(history.canGoForward());
}
