#include "window/terminal/terminalcontroller.h"

#include "app/config/features.h"
#include "app/files/pathutil.h"
#include "codeintel/problems/problemspanel.h"
#include "codeintel/runners/scriptrunners.h"
#include "editors/code/codeeditor.h"
#include "terminal/run/runoutputpanel.h"
#include "terminal/shell/shellintegration.h"
#include "terminal/widget/terminalwidget.h"
#include "window/mainwindow.h"
#include "window/tabs/codehostededitor.h"
#include "window/tabs/tesseltabwidget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <filesystem>

namespace {

constexpr char kSnippetPrefix[] = "orvelle-run-selection.";

} // namespace

TerminalController::TerminalController(MainWindow *window)
    : QObject(window)
    , m_window(window)
{}

void TerminalController::status(const QString &text, int ms)
{
    m_window->showStatusMessage(text, ms);
}

// ---- the bottom area

TesselTabWidget *TerminalController::showTerminalPanel()
{
    return m_window->showTerminalArea();
}

bool TerminalController::findTerminalTab(QWidget *page, QTabWidget **tabs, int *index) const
{
    if (tabs)
        *tabs = nullptr;
    if (index)
        *index = -1;
    if (!page)
        return false;
    for (QTabWidget *widget : m_window->allTabWidgets()) {
        const int at = widget ? widget->indexOf(page) : -1;
        if (at >= 0) {
            if (tabs)
                *tabs = widget;
            if (index)
                *index = at;
            return true;
        }
    }
    return false;
}

RunOutputPanel *TerminalController::ensureRunOutputPanel()
{
    TesselTabWidget *area = showTerminalPanel();
    for (int i = 0; i < area->count(); ++i) {
        if (auto *panel = qobject_cast<RunOutputPanel *>(area->widget(i))) {
            area->setCurrentIndex(i);
            return panel;
        }
    }
    auto *panel = new RunOutputPanel(area);
    connect(panel, &RunOutputPanel::locationActivated, this, &TerminalController::openLocation);
    const int index = area->addTab(panel, tr("Saída"));
    area->setCurrentIndex(index);
    return panel;
}

void TerminalController::openLocation(const QString &path, int line, int column)
{
    m_window->openInTab(path, false);
    QTabWidget *pane = m_window->activeTabWidget();
    auto *editor = pane ? qobject_cast<CodeEditor *>(m_window->codeEditorOf(pane->currentWidget()))
                        : nullptr;
    // When the file could not be opened, the editor in front is another file's.
    if (!editor || !pathutil::samePath(editor->filePath(), path))
        return;
    const int row = line < 2 ? 0 : line - 1;
    editor->goToLineColumn(row, column < 2 ? 0 : column - 1);
    CodeHostedEditor::of(editor)->ensureLineVisible(row);
    editor->setFocus(Qt::OtherFocusReason);
}

// ---- runs

CodeEditor *TerminalController::activeCodeEditor() const
{
    if (CodeEditor *editor = m_window->currentCodeEditor())
        return editor;
    TesselTabWidget *main = m_window->mainTabWidget();
    return main ? qobject_cast<CodeEditor *>(m_window->codeEditorOf(main->currentWidget()))
                : nullptr;
}

bool TerminalController::saveIfNeeded(CodeEditor *editor)
{
    if (!editor->isModified())
        return true;
    return editor->save();
}

void TerminalController::runCurrentFile()
{
    if (!features::isEnabled(Feature::Terminal)) {
        runCurrentFileInPanel();
        return;
    }
    CodeEditor *editor = activeCodeEditor();
    if (!editor) {
        status(tr("Nenhum arquivo de código ativo para executar"));
        return;
    }
    const QString path = editor->filePath();
    if (path.isEmpty()) {
        status(tr("Salve o arquivo antes de executar"));
        return;
    }
    const QString suffix = QFileInfo(path).suffix();
    if (!scriptrun::hasRunner(suffix) || scriptrun::commandForFile(path).program.isEmpty()) {
        offerRunSetup(suffix, [this] { runCurrentFile(); });
        return;
    }
    if (!saveIfNeeded(editor)) {
        status(tr("Falha ao salvar antes de executar"));
        return;
    }
    TerminalWidget *terminal = terminalForSend();
    if (!terminal) {
        status(tr("Nenhum shell configurado para executar"));
        return;
    }
    typeInto(terminal, runLineFor(path, terminal->property("shellKind").toInt()), true);
}

namespace {

// Characters that a line typed into a terminal cannot carry literally: they are dropped
// before typing, or act as keys (Enter, completion) on the shell's command line.
bool isTypedControl(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x20 || u == 0x7F || (u >= 0x80 && u <= 0x9F);
}

bool hasTypedControl(const QString &word)
{
    return std::any_of(word.begin(), word.end(), isTypedControl);
}

// bash and zsh: $'...' spells every control character as escaped bytes.
QString ansiCQuoted(const QString &word)
{
    QString out = QStringLiteral("$'");
    for (const QChar c : word) {
        if (c == u'\\' || c == u'\'') {
            out += u'\\';
            out += c;
        } else if (isTypedControl(c)) {
            for (const char byte : QString(c).toUtf8())
                out += QStringLiteral("\\x%1").arg(uchar(byte), 2, 16, QLatin1Char('0'));
        } else {
            out += c;
        }
    }
    return out + u'\'';
}

// fish: inside single quotes a backslash escapes a quote or a backslash; a control character
// is spelled as a Unicode escape between quoted parts.
QString fishQuoted(const QString &word)
{
    if (!word.isEmpty() && shellquote::posix(word) == word)
        return word;
    QString out = QStringLiteral("'");
    for (const QChar c : word) {
        if (c == u'\\' || c == u'\'') {
            out += u'\\';
            out += c;
        } else if (isTypedControl(c)) {
            out += QStringLiteral("'\\u%1'").arg(int(c.unicode()), 4, 16, QLatin1Char('0'));
        } else {
            out += c;
        }
    }
    return out + u'\'';
}

QString quotedLine(const QString &path, const std::function<QString(const QString &)> &quote)
{
    const scriptrun::RunCommand command = scriptrun::commandForFile(path);
    if (command.program.isEmpty())
        return QString();
    QStringList words;
    for (const QString &word : QStringList(command.program) + command.arguments)
        words << quote(word);
    return words.join(QLatin1Char(' '));
}

} // namespace

QString TerminalController::runLineFor(const QString &path, int shellKind)
{
    switch (shellintegration::ShellKind(shellKind)) {
    case shellintegration::ShellKind::PowerShell:
        // A quoted program is only a string to PowerShell; the call operator runs it.
        return QStringLiteral("& ")
               + scriptrun::commandLineForFile(path, shellquote::Syntax::PowerShell);
    case shellintegration::ShellKind::Bash:
    case shellintegration::ShellKind::Zsh:
        return quotedLine(path, [](const QString &word) {
            return hasTypedControl(word) ? ansiCQuoted(word) : shellquote::posix(word);
        });
    case shellintegration::ShellKind::Fish:
        return quotedLine(path, fishQuoted);
    case shellintegration::ShellKind::Other:
        break;
    }
    return scriptrun::commandLineForFile(path);
}

void TerminalController::runCurrentFileInPanel()
{
    CodeEditor *editor = activeCodeEditor();
    if (!editor) {
        status(tr("Nenhum arquivo de código ativo para executar"));
        return;
    }
    const QString path = editor->filePath();
    if (path.isEmpty()) {
        status(tr("Salve o arquivo antes de executar"));
        return;
    }
    const QString suffix = QFileInfo(path).suffix();
    const scriptrun::RunCommand command = scriptrun::commandForFile(path);
    if (!scriptrun::hasRunner(suffix) || command.program.isEmpty()) {
        offerRunSetup(suffix, [this] { runCurrentFileInPanel(); });
        return;
    }
    if (!saveIfNeeded(editor)) {
        status(tr("Falha ao salvar antes de executar"));
        return;
    }
    const QString folder = command.workingDirectory.isEmpty() ? QFileInfo(path).absolutePath()
                                                              : command.workingDirectory;
    runInOutputPanel(command.program,
                     command.arguments,
                     folder,
                     QFileInfo(path).fileName(),
                     command.environment,
                     QString());
}

// The shared temporary folder may hold anything under the snippet's name: a link to a
// file of the user, a pipe, another user's file. The snippet goes to a new owner-only file
// that then takes the name's place; the move replaces a link itself, never what it points
// to, and the system refuses to replace another user's file there.
bool TerminalController::writeSnippet(const QString &file, const QByteArray &bytes)
{
    QTemporaryFile temp(QFileInfo(file).absolutePath()
                        + QLatin1String("/orvelle-run-selection-XXXXXX"));
    if (!temp.open() || temp.write(bytes) != bytes.size() || !temp.flush())
        return false;
    temp.close();
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(temp.fileName().toStdU16String()),
                            std::filesystem::path(file.toStdU16String()),
                            error);
    if (error)
        return false;
    temp.setAutoRemove(false);
    return true;
}

QString TerminalController::snippetPath(const QString &suffix)
{
    return QDir(QDir::tempPath()).filePath(QLatin1String(kSnippetPrefix) + suffix);
}

void TerminalController::runSelectionInPanel()
{
    CodeEditor *editor = activeCodeEditor();
    if (!editor) {
        status(tr("Nenhum arquivo de código ativo para executar"));
        return;
    }
    const QString path = editor->filePath();
    const QString suffix = QFileInfo(path).suffix();
    if (suffix.isEmpty()) {
        status(tr("Salve o arquivo (com extensão) para definir a linguagem do trecho"));
        return;
    }
    if (!scriptrun::hasRunner(suffix)) {
        status(tr("Tipo \".%1\" não tem execução configurada").arg(suffix));
        return;
    }
    QString snippet = editor->selectedText();
    if (snippet.isEmpty()) {
        int line = 0;
        int column = 0;
        editor->caretLineColumn(&line, &column);
        const QStringList lines = editor->allText().split(QLatin1Char('\n'));
        snippet = lines.mid(0, line + 1).join(QLatin1Char('\n'));
    }
    if (snippet.trimmed().isEmpty()) {
        status(tr("Nada para executar"));
        return;
    }
    const QString file = snippetPath(suffix);
    if (!writeSnippet(file, snippet.toUtf8())) {
        status(tr("Falha ao preparar o trecho para execução"));
        return;
    }
    const scriptrun::RunCommand command = scriptrun::commandForFile(file);
    if (command.program.isEmpty()) {
        status(tr("Interpretador \"%1\" não encontrado no PATH")
                   .arg(scriptrun::runnerProgramFor(suffix)),
               5000);
        return;
    }
    const QString folder = command.workingDirectory.isEmpty() ? QFileInfo(path).absolutePath()
                                                              : command.workingDirectory;
    runInOutputPanel(
        command.program, command.arguments, folder, tr("Trecho"), command.environment, QString());
}

void TerminalController::offerRunSetup(const QString &suffix, std::function<void()> rerun)
{
    if (CodeEditor::languageDisplayName(suffix.toLower()).isEmpty()) {
        status(tr("Tipo \".%1\" não tem execução configurada.").arg(suffix));
        return;
    }
    if (m_runSetupBusy) {
        status(tr("O interpretador de .%1 ainda não está disponível.").arg(suffix));
        return;
    }
    QPointer<TerminalController> self(this);
    const bool offered = m_window->offerToolSetup(2, suffix, [self, rerun] {
        if (!self)
            return;
        self->m_runSetupBusy = true;
        rerun();
        self->m_runSetupBusy = false;
    });
    // Without a set-up dialog the user still learns what is missing.
    if (!offered) {
        const QString program = scriptrun::runnerProgramFor(suffix);
        status(program.isEmpty() ? tr("Tipo \".%1\" não tem execução configurada.").arg(suffix)
                                 : tr("Interpretador \"%1\" não encontrado no PATH").arg(program),
               5000);
    }
}

RunOutputPanel *TerminalController::runInOutputPanel(const QString &program,
                                                     const QStringList &arguments,
                                                     const QString &workingFolder,
                                                     const QString &displayText,
                                                     const QStringList &environment,
                                                     const QString &nativeArguments)
{
    RunOutputPanel *panel = ensureRunOutputPanel();
    panel->run(program, arguments, workingFolder, displayText, environment, nativeArguments);
    return panel;
}

void TerminalController::showProblems(const QString &path,
                                      const QList<lint::Diagnostic> &diagnostics)
{
    QPointer<QTabWidget> active = m_window->activeTabWidget();
    TesselTabWidget *area = showTerminalPanel();
    ProblemsPanel *panel = nullptr;
    for (int i = 0; i < area->count() && !panel; ++i) {
        if ((panel = qobject_cast<ProblemsPanel *>(area->widget(i))))
            area->setCurrentIndex(i);
    }
    if (!panel) {
        panel = new ProblemsPanel(area);
        panel->setObjectName(QStringLiteral("problemsPanel"));
        connect(
            panel, &ProblemsPanel::diagnosticActivated, this, &TerminalController::openLocation);
        area->setCurrentIndex(area->addTab(panel, tr("Problemas")));
    }
    panel->setDiagnostics(path, diagnostics);
    if (active)
        m_window->activatePane(active);
}
