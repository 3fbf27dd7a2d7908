#include "codeintel/commands/editorcommands.h"

#include "app/config/appconfig.h"
#include "app/text/mdtext.h"
#include "codeintel/lint/formatterrun.h"
#include "codeintel/lint/linterrun.h"
#include "codeintel/problems/problemspanel.h"
#include "documents/textconvert/formatterui.h"
#include "documents/textconvert/textconvert.h"
#include "editors/code/codeeditor.h"
#include "editors/code/codelang.h"
#include "editors/code/sci.h"
#include "editors/markdown/editor/markdowneditor.h"
#include "editors/markdown/formatted/wysiwygeditor.h"
#include "editors/markdown/notetab/markdownview.h"
#include "settings/macros/macrorecorder.h"
#include "window/seams/iseamhost.h"
#include "window/seams/windowcommands.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>

namespace {

constexpr int kStatusMs = 4000;
constexpr int kErrorMs = 10000;
constexpr int kPlayLimit = 1000000;
const char kObjectName[] = "editorCommands";
const char kFormatBusy[] = "zuFmtBusy";
const char kLintBusy[] = "zuLintBusy";
const char kFormatDiagWatch[] = "zuFmtDiagWatch";

// The code editor a tab page shows: the page itself, or the visible editor inside it.
CodeEditor *codeEditorOf(QWidget *page)
{
    if (!page)
        return nullptr;
    if (auto *editor = qobject_cast<CodeEditor *>(page))
        return editor;
    for (CodeEditor *editor : page->findChildren<CodeEditor *>()) {
        if (editor->isVisibleTo(page) || !page->isVisible())
            return editor;
    }
    return nullptr;
}

bool knownLanguage(const QString &key)
{
    return !key.isEmpty() && !codelang::languageForSuffix(key.toLower()).isEmpty();
}

QString editorIndentUnit(CodeEditor *editor)
{
    if (sci::usesTabs(editor))
        return QStringLiteral("\t");
    int width = sci::indentWidth(editor);
    if (width <= 0)
        width = int(editor->SendScintilla(QsciScintillaBase::SCI_GETTABWIDTH));
    return QString(qMax(1, width), u' ');
}

QString leadingBlanks(const QString &line)
{
    int n = 0;
    while (n < line.size() && (line.at(n) == u' ' || line.at(n) == u'\t'))
        ++n;
    return line.left(n);
}

QString missingProgramText(const QString &program)
{
    const QString name
        = QFileInfo(program).fileName().isEmpty() ? program : QFileInfo(program).fileName();
    return EditorCommands::tr("O programa \"%1\" não foi encontrado neste computador: instale-o "
                              "ou indique onde ele está em Programas externos.")
        .arg(name);
}

} // namespace

EditorCommands::EditorCommands(QWidget *window, ISeamHost *host)
    : QObject(window)
    , m_window(window)
    , m_host(host)
{
    setObjectName(QLatin1String(kObjectName));
}

EditorCommands::~EditorCommands() = default;

EditorCommands *EditorCommands::of(QWidget *window, ISeamHost &host)
{
    if (!window)
        return nullptr;
    auto *found = window->findChild<EditorCommands *>(QLatin1String(kObjectName),
                                                      Qt::FindDirectChildrenOnly);
    return found ? found : new EditorCommands(window, &host);
}

CodeEditor *EditorCommands::currentEditor() const
{
    return m_host ? codeEditorOf(m_host->currentTabPage()) : nullptr;
}

void EditorCommands::report(const QString &text, int timeoutMs)
{
    if (m_host)
        m_host->showStatusMessage(text, timeoutMs);
}

// ---- formatting

int EditorCommands::structuredKindForKey(const QString &key) const
{
    const formatter::Format kind = formatter::formatForSuffix(key);
    // Without the SQL layout, SQL text is left to the other sources.
    if (kind == formatter::Sql && !formatter::hasSqlLayout())
        return formatter::None;
    return kind;
}

bool EditorCommands::hasProvisionalType(CodeEditor *editor) const
{
    const QString key = editor->languageKey();
    if (!knownLanguage(key))
        return true;
    if (!editor->filePath().isEmpty())
        return false;
    return key == QLatin1String("md") || key == QLatin1String("markdown");
}

int EditorCommands::internalKindFor(CodeEditor *editor, const QString &text) const
{
    const QString key = editor->languageKey();
    const int kind = structuredKindForKey(key);
    if (kind != formatter::None)
        return kind;
    if (hasProvisionalType(editor))
        return formatter::detect(text);
    if (key == QLatin1String("md") || key == QLatin1String("markdown")) {
        const formatter::Format detected = formatter::detect(text);
        if (detected != formatter::None
            && formatter::check(detected, text).error == formatter::NoError)
            return detected;
    }
    return formatter::None;
}

QString EditorCommands::formatterFileName(CodeEditor *editor) const
{
    const QString key = editor->languageKey();
    const QString path = editor->filePath();
    if (path.isEmpty())
        return QStringLiteral("buffer.") + key;
    const QFileInfo info(path);
    if (info.suffix().compare(key, Qt::CaseInsensitive) != 0)
        return info.absoluteDir().filePath(info.completeBaseName() + u'.' + key);
    return path;
}

void EditorCommands::formatOrCompact(formatter::Mode mode)
{
    CodeEditor *editor = currentEditor();
    if (!editor)
        return;
    const QString typeKey = editor->languageKey();
    const bool hasSelection = editor->hasSelection();
    const QString text = hasSelection ? editor->selectedText() : editor->allText();
    const bool compact = mode == formatter::Mode::Compact;
    int kind = internalKindFor(editor, text);
    if (hasSelection && (kind == formatter::None || (compact && !formatter::isJsonOrXml(kind))))
        kind = formatter::detect(text);
    const bool provisional = hasProvisionalType(editor);
    const auto reportDone = [this, editor, hasSelection, provisional, compact](int usedKind) {
        if (!hasSelection && provisional)
            editor->setLanguage(formatter::formatName(usedKind));
        report((compact ? tr("Compactado (%1)") : tr("Formatado (%1)"))
                   .arg(formatterui::kindName(usedKind)));
    };

    if (compact || hasSelection) {
        if (kind != formatter::None && (!compact || formatter::isJsonOrXml(kind))) {
            int used = kind;
            if (applyInternalFormat(editor, kind, mode, &used))
                reportDone(used);
        } else {
            report(compact ? tr("Compactar vale para JSON e XML.")
                           : tr("Formatar a seleção vale para JSON, XML e SQL."));
        }
        return;
    }

    const std::optional<scriptrun::ExternalTool> tool = scriptrun::formatterFor(typeKey);
    if (tool && !scriptrun::formatterCommandFor(formatterFileName(editor)).program.isEmpty()) {
        report(tr("Formatando…"));
        QPointer<CodeEditor> guard(editor);
        const QString sent = editor->allText();
        runExternalFormatter(
            editor, [this, guard, typeKey, sent](bool ok, const QString &errorText) {
                if (ok) {
                    report(tr("Formatado"));
                    return;
                }
                if (!guard)
                    return;
                if (errorText.isEmpty()) {
                    const int fallback = internalKindFor(guard, guard->allText());
                    if (fallback != formatter::None) {
                        if (applyInternalFormat(guard, fallback, formatter::Mode::Pretty, nullptr))
                            report(tr("Formatado"));
                    } else if (guard->allText() == sent) {
                        // A discarded result was already reported; the program did start then.
                        report(tr("O formatador de .%1 não pôde ser iniciado.").arg(typeKey));
                    }
                    return;
                }
                QMessageBox box(QMessageBox::Warning,
                                tr("Formatar (beautify)"),
                                tr("O formatador externo falhou."),
                                QMessageBox::Close,
                                m_window);
                box.setObjectName(QStringLiteral("formatterFailedBox"));
                box.setInformativeText(tr("Corrija a sintaxe do arquivo ou o comando em "
                                          "Configurações → Ferramentas de código."));
                box.setDetailedText(errorText);
                box.exec();
            });
        return;
    }
    if (kind != formatter::None) {
        int used = kind;
        if (applyInternalFormat(editor, kind, formatter::Mode::Pretty, &used))
            reportDone(used);
        return;
    }
    if (tool) {
        report(missingProgramText(tool->command.section(u' ', 0, 0, QString::SectionSkipEmpty)),
               12000);
        return;
    }
    if (!provisional) {
        offerSetup(FormatterTool, typeKey, [this] { formatOrCompact(formatter::Mode::Pretty); });
        return;
    }
    report(tr("Escolha o tipo do arquivo na barra de status (ex.: JSON) para formatar."));
}

bool EditorCommands::applyInternalFormat(CodeEditor *editor,
                                         int kind,
                                         formatter::Mode mode,
                                         int *usedKind)
{
    formatter::Options options;
    options.mode = mode;
    options.indent = editorIndentUnit(editor);
    options.newline = editor->eolString();
    if (editor->hasSelection()) {
        int startLine = 0, startColumn = 0, endLine = 0, endColumn = 0;
        editor->selectionLineColumns(&startLine, &startColumn, &endLine, &endColumn);
        options.prefix = leadingBlanks(editor->lineText(startLine));
        const QString selected = editor->selectedText();
        const formatter::Result result
            = formatter::format(formatter::Format(kind), selected, options);
        if (usedKind)
            *usedKind = result.usedFormat;
        if (result.error != formatter::NoError) {
            showFormatterError(editor, result.usedFormat, result, startLine, startColumn);
            return false;
        }
        editor->clearDiagnostics();
        if (result.text && *result.text != selected)
            editor->replaceSelection(*result.text);
        return true;
    }
    const QString text = editor->allText();
    const formatter::Result result = formatter::format(formatter::Format(kind), text, options);
    if (usedKind)
        *usedKind = result.usedFormat;
    if (result.error != formatter::NoError) {
        showFormatterError(editor, result.usedFormat, result, 0, 0);
        return false;
    }
    editor->clearDiagnostics();
    if (!editor->filePath().isEmpty())
        handDiagnostics(editor->filePath(), {});
    if (!result.text || *result.text == text)
        return true;
    const QString formatted = *result.text;
    const int caretIndex = editor->utf16Index(sci::currentPos(editor));
    editor->SendScintilla(QsciScintillaBase::SCI_SELECTALL);
    editor->replaceSelection(formatted);
    const int index
        = qBound(0, formatter::mapPosition(text, caretIndex, formatted), int(formatted.size()));
    int line = 0;
    int lineStart = 0;
    for (int i = 0; i < index; ++i) {
        const QChar c = formatted.at(i);
        if (c == u'\n'
            || (c == u'\r' && (i + 1 >= formatted.size() || formatted.at(i + 1) != u'\n'))) {
            ++line;
            lineStart = i + 1;
        }
    }
    editor->goToLineColumn(line, index - lineStart);
    return true;
}

void EditorCommands::showFormatterError(
    CodeEditor *editor, int kind, const formatter::Result &result, int lineOffset, int columnOffset)
{
    formatter::Result placed = result;
    placed.line = lineOffset + result.line;
    placed.column = result.column + (result.line == 1 ? columnOffset : 0);

    CodeEditor::Diagnostic diagnostic;
    diagnostic.line = placed.line;
    diagnostic.column = placed.column;
    diagnostic.warning = 0;
    diagnostic.message = formatterui::problemText(result);
    diagnostic.source = formatterui::kindName(kind);
    editor->setDiagnostics({diagnostic});

    if (!editor->property(kFormatDiagWatch).toBool()) {
        editor->setProperty(kFormatDiagWatch, true);
        auto connection = std::make_shared<QMetaObject::Connection>();
        QPointer<CodeEditor> guard(editor);
        *connection = connect(editor, &CodeEditor::textChanged, editor, [guard, connection] {
            QObject::disconnect(*connection);
            if (!guard)
                return;
            guard->clearDiagnostics();
            guard->setProperty(kFormatDiagWatch, false);
        });
    }
    if (!editor->filePath().isEmpty()) {
        lint::Diagnostic entry;
        entry.line = diagnostic.line;
        entry.column = diagnostic.column;
        entry.severity = 0;
        entry.message = diagnostic.message;
        entry.code = diagnostic.source;
        handDiagnostics(editor->filePath(), {entry});
    }
    editor->goToLineColumn(qMax(0, placed.line - 1), placed.column < 2 ? 0 : placed.column - 1);
    editor->setFocus();
    const QString line = formatterui::statusLine(kind, placed);
    if (m_host)
        m_host->showStatusAlert(line, kErrorMs, formatterui::shortStatusLine(kind, placed));
}

void EditorCommands::handDiagnostics(const QString &path,
                                     const QList<lint::Diagnostic> &diagnostics)
{
    if (!m_window || path.isEmpty())
        return;
    // Findings open the window's problems panel; a clean result only refreshes a panel that
    // is already there.
    if (!diagnostics.isEmpty() && m_host) {
        m_host->showProblems(path, diagnostics);
        return;
    }
    for (ProblemsPanel *panel : m_window->findChildren<ProblemsPanel *>())
        panel->setDiagnostics(path, diagnostics);
}

void EditorCommands::runExternalFormatter(CodeEditor *editor,
                                          std::function<void(bool, QString)> done)
{
    const QString typeKey = editor->languageKey();
    const scriptrun::ToolCommand command
        = scriptrun::formatterCommandFor(formatterFileName(editor));
    if (!scriptrun::formatterFor(typeKey) || command.program.isEmpty()) {
        if (done)
            done(false, QString());
        return;
    }
    if (editor->property(kFormatBusy).toBool())
        return;
    editor->setProperty(kFormatBusy, true);
    const QString sent = editor->allText();
    auto *run = new FormatterRun(m_window ? static_cast<QObject *>(m_window.data()) : this);
    QPointer<CodeEditor> guard(editor);
    QPointer<EditorCommands> self(this);
    connect(run, &FormatterRun::finished, this, [=, this](const FormatterRun::Result &r) {
        run->deleteLater();
        bool ok = false;
        QString errorText;
        if (guard) {
            guard->setProperty(kFormatBusy, false);
            switch (r.outcome) {
            case FormatterRun::Outcome::Formatted:
                if (guard->allText() != sent) {
                    if (self)
                        self->report(
                            tr("Formatação descartada: o texto mudou durante o processo."));
                } else {
                    if (r.text != sent)
                        guard->replaceTextKeepView(r.text);
                    ok = true;
                }
                break;
            case FormatterRun::Outcome::FailedToStart:
                break;
            case FormatterRun::Outcome::TimedOut:
            case FormatterRun::Outcome::Failed:
                errorText = r.errorText;
                break;
            }
        }
        if (done)
            done(ok, errorText);
    });
    const QString folder
        = editor->filePath().isEmpty() ? QString() : QFileInfo(editor->filePath()).absolutePath();
    if (!run->start(command, sent, folder)) {
        editor->setProperty(kFormatBusy, false);
        run->deleteLater();
        if (done)
            done(false, QString());
    }
}

void EditorCommands::formatOnSaveIfEnabled()
{
    if (!AppConfig::instance().formatOnSave)
        return;
    CodeEditor *editor = currentEditor();
    if (!editor)
        return;
    QPointer<CodeEditor> guard(editor);
    runExternalFormatter(editor, [guard](bool ok, const QString &) {
        if (ok && guard)
            guard->save();
    });
}

// ---- checking

void EditorCommands::lintCurrent()
{
    CodeEditor *editor = currentEditor();
    if (!editor)
        return;
    const QString path = editor->filePath();
    const QString typeKey = editor->languageKey();
    const QString suffix = QFileInfo(path).suffix();
    const bool sameType = !path.isEmpty() && suffix.compare(typeKey, Qt::CaseInsensitive) == 0;
    const std::optional<scriptrun::ExternalTool> tool
        = sameType ? scriptrun::linterFor(suffix) : std::nullopt;
    const scriptrun::ToolCommand command
        = tool ? scriptrun::linterCommandFor(path) : scriptrun::ToolCommand();
    if (!command.program.isEmpty()) {
        if (editor->isModified() && !editor->save()) {
            report(tr("Falha ao salvar antes de verificar"));
            return;
        }
        report(tr("Verificando…"));
        runLinter(editor, path, command, false);
        return;
    }
    const QString text = editor->allText();
    const int kind = internalKindFor(editor, text);
    if (formatter::isJsonOrXml(kind)) {
        const formatter::Result result = formatter::check(formatter::Format(kind), text);
        if (result.error != formatter::NoError) {
            showFormatterError(editor, result.usedFormat, result, 0, 0);
            return;
        }
        editor->clearDiagnostics();
        if (!path.isEmpty())
            handDiagnostics(path, {});
        report(tr("%1 válido: sem problemas encontrados")
                   .arg(formatterui::kindName(result.usedFormat)));
        return;
    }
    if (path.isEmpty()) {
        report(tr("Salve o arquivo antes de verificar"));
        return;
    }
    if (!knownLanguage(suffix)) {
        report(tr("Tipo \".%1\" não tem verificador.").arg(suffix));
        return;
    }
    if (tool) {
        // Registered, but its program is not on this computer.
        report(missingProgramText(tool->command.section(u' ', 0, 0, QString::SectionSkipEmpty)),
               12000);
        return;
    }
    offerSetup(LinterTool, suffix, [this] { lintCurrent(); });
}

void EditorCommands::lintOnSaveIfEnabled()
{
    if (!AppConfig::instance().lintOnSave)
        return;
    CodeEditor *editor = currentEditor();
    if (!editor || editor->filePath().isEmpty())
        return;
    const QString path = editor->filePath();
    const QFileInfo info(path);
    if (info.size() > 512000 || !scriptrun::linterFor(info.suffix()))
        return;
    const scriptrun::ToolCommand command = scriptrun::linterCommandFor(path);
    if (command.program.isEmpty())
        return;
    runLinter(editor, path, command, true);
}

void EditorCommands::runLinter(CodeEditor *editor,
                               const QString &path,
                               const scriptrun::ToolCommand &command,
                               bool silent)
{
    if (editor->property(kLintBusy).toBool())
        return;
    editor->setProperty(kLintBusy, true);
    auto *run = new LinterRun(m_window ? static_cast<QObject *>(m_window.data()) : this);
    QPointer<CodeEditor> guard(editor);
    connect(run, &LinterRun::finished, this, [=, this](const LinterRun::Result &r) {
        run->deleteLater();
        if (!guard)
            return;
        guard->setProperty(kLintBusy, false);
        if (r.failedToStart || guard->filePath() != path)
            return;
        QList<CodeEditor::Diagnostic> marks;
        for (const lint::Diagnostic &d : r.diagnostics) {
            CodeEditor::Diagnostic mark;
            mark.line = d.line;
            mark.column = d.column;
            mark.warning = d.severity == 0 ? 0 : 1;
            mark.message = d.message;
            mark.source = d.code;
            marks.append(mark);
        }
        guard->setDiagnostics(marks);
        handDiagnostics(path, r.diagnostics);
        if (silent)
            return;
        if (!r.diagnostics.isEmpty()) {
            report(tr("%n problema(s) encontrado(s)", nullptr, int(r.diagnostics.size())));
            return;
        }
        if (r.cleanExit()) {
            report(tr("Sem problemas encontrados"));
            return;
        }
        const QString message
            = r.timedOut
                  ? tr("O linter demorou demais e foi interrompido.")
                  : tr("O linter falhou (código %1) e não produziu diagnósticos reconhecíveis.")
                        .arg(r.exitCode);
        if (r.output.trimmed().isEmpty()) {
            report(message, 6000);
            return;
        }
        QMessageBox box(
            QMessageBox::Warning, tr("Verificar (lint)"), message, QMessageBox::Ok, m_window);
        box.setObjectName(QStringLiteral("linterFailedBox"));
        box.setInformativeText(
            tr("Confira o comando do linter em Configurações → Ferramentas de código."));
        box.setDetailedText(r.output);
        box.exec();
    });
    if (!run->start(command, QFileInfo(path).absolutePath())) {
        editor->setProperty(kLintBusy, false);
        run->deleteLater();
    }
}

void EditorCommands::offerSetup(SetupKind kind, const QString &typeKey, std::function<void()> retry)
{
    if (m_inSetupRetry) {
        report(tr("A ferramenta configurada para .%1 ainda não está disponível.").arg(typeKey));
        return;
    }
    QPointer<EditorCommands> self(this);
    const auto after = [self, retry] {
        if (!self || !retry)
            return;
        self->m_inSetupRetry = true;
        retry();
        self->m_inSetupRetry = false;
    };
    if (m_host && m_host->offerToolSetup(kind, typeKey, after))
        return;
    // Without a set-up offer of the window, say what is missing and where to add it.
    report(kind == FormatterTool
               ? tr("Nenhum formatador configurado para arquivos .%1: adicione um em "
                    "Configurações → Ferramentas de código.")
                     .arg(typeKey)
               : tr("Nenhum verificador configurado para arquivos .%1: adicione um em "
                    "Configurações → Ferramentas de código.")
                     .arg(typeKey),
           6000);
}

// ---- keyboard macros

void EditorCommands::macroStartRecording()
{
    CodeEditor *editor = currentEditor();
    if (!editor) {
        report(tr("A macro grava e reproduz no editor de código: abra um arquivo de código ou "
                  "de texto"));
        return;
    }
    if (m_recorder) {
        m_recorder->stop();
        m_recorder.reset();
    }
    m_recorder = std::make_unique<MacroRecorder>(editor);
    m_recorder->start();
    m_recording = true;
    report(tr("Gravando macro..."), 0);
}

void EditorCommands::macroStopRecording()
{
    if (!m_recording || !m_recorder) {
        report(tr("Nenhuma gravação em andamento"));
        return;
    }
    m_recorder->stop();
    m_recording = false;
    m_macroText = m_recorder->serialize();
    report(tr("Macro gravada"));
}

void EditorCommands::macroPlay()
{
    CodeEditor *editor = currentEditor();
    if (!editor) {
        report(tr("A macro grava e reproduz no editor de código: abra um arquivo de código ou "
                  "de texto"));
        return;
    }
    if (m_macroText.isEmpty()) {
        report(tr("Nenhuma macro gravada"));
        return;
    }
    MacroRecorder player(editor);
    player.load(m_macroText);
    player.playOnce();
}

int EditorCommands::askHowToPlay(int *count)
{
    if (askPlayMany)
        return askPlayMany(count);
    QMessageBox box(m_window);
    box.setWindowTitle(tr("Reproduzir macro"));
    box.setText(tr("Como reproduzir a macro?"));
    box.setIcon(QMessageBox::NoIcon);
    QPushButton *times = box.addButton(tr("Número de vezes..."), QMessageBox::AcceptRole);
    QPushButton *toEnd = box.addButton(tr("Até o fim do arquivo"), QMessageBox::AcceptRole);
    box.addButton(QMessageBox::Cancel);
    box.exec();
    if (box.clickedButton() == toEnd)
        return 2;
    if (box.clickedButton() != times)
        return 0;
    bool ok = false;
    const int n = QInputDialog::getInt(
        m_window, tr("Reproduzir macro"), tr("Quantas vezes:"), 2, 1, 100000, 1, &ok);
    if (!ok)
        return 0;
    *count = n;
    return 1;
}

void EditorCommands::macroPlayMany()
{
    QPointer<CodeEditor> editor = currentEditor();
    if (!editor) {
        report(tr("A macro grava e reproduz no editor de código: abra um arquivo de código ou "
                  "de texto"));
        return;
    }
    if (m_macroText.isEmpty()) {
        report(tr("Nenhuma macro gravada"));
        return;
    }
    int count = 0;
    const int how = askHowToPlay(&count);
    if (how == 0 || !editor)
        return;
    MacroRecorder player(editor);
    player.load(m_macroText);
    if (how == 1) {
        editor->SendScintilla(QsciScintillaBase::SCI_BEGINUNDOACTION);
        for (int i = 0; i < count && editor; ++i)
            player.playOnce();
        if (editor)
            editor->SendScintilla(QsciScintillaBase::SCI_ENDUNDOACTION);
        return;
    }
    QElapsedTimer clock;
    clock.start();
    const long total = qMax(1L,
                            long(editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH))
                                - sci::currentPos(editor));
    QPointer<QProgressDialog> progress;
    editor->SendScintilla(QsciScintillaBase::SCI_BEGINUNDOACTION);
    const int passes = player.playUntilDone(kPlayLimit, [&](int played) {
        if (played % 64 != 0 || clock.elapsed() < 500)
            return true;
        if (!progress) {
            progress
                = new QProgressDialog(tr("Reproduzindo a macro…"), tr("Parar"), 0, 1000, m_window);
            progress->setWindowTitle(tr("Reproduzir macro"));
            progress->setWindowModality(Qt::WindowModal);
            progress->setMinimumDuration(0);
        }
        if (!editor)
            return false;
        const long left = long(editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH))
                          - sci::currentPos(editor);
        progress->setValue(int(qBound(0L, 1000 - left * 1000 / total, 999L)));
        return editor && !progress->wasCanceled();
    });
    if (editor)
        editor->SendScintilla(QsciScintillaBase::SCI_ENDUNDOACTION);
    delete progress;
    report(tr("Macro reproduzida %n vez(es)", nullptr, passes));
}

// ---- Markdown headings and emphasis

namespace {

MarkdownView *markdownViewOf(QWidget *page)
{
    if (!page)
        return nullptr;
    if (auto *view = qobject_cast<MarkdownView *>(page))
        return view;
    for (MarkdownView *view : page->findChildren<MarkdownView *>()) {
        if (view->isVisibleTo(page) || !page->isVisible())
            return view;
    }
    return nullptr;
}

QString lineWithoutBreak(CodeEditor *editor, int line)
{
    QString text = editor->lineText(line);
    while (text.endsWith(u'\n') || text.endsWith(u'\r'))
        text.chop(1);
    return text;
}

// Replaces the columns [from, to) of a line, in characters.
void replaceColumns(CodeEditor *editor, int line, int from, int to, const QString &text)
{
    const long start = editor->positionAt(line, from);
    const long end = editor->positionAt(line, to);
    const QByteArray bytes = text.toUtf8();
    editor->SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, start, end);
    editor->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET,
                          static_cast<unsigned long>(bytes.size()),
                          bytes.constData());
}

} // namespace

void EditorCommands::mdHeader(int level)
{
    if (MarkdownView *note = m_host ? markdownViewOf(m_host->currentTabPage()) : nullptr) {
        note->setHeadingLevel(level);
        return;
    }
    CodeEditor *editor = currentEditor();
    if (!editor || level < 1 || level > 6)
        return;
    int caretLine = 0, caretColumn = 0;
    editor->caretLineColumn(&caretLine, &caretColumn);
    int firstLine = caretLine;
    int lastLine = caretLine;
    const bool hasSelection = editor->hasSelection();
    if (hasSelection) {
        int startColumn = 0, endColumn = 0;
        editor->selectionLineColumns(&firstLine, &startColumn, &lastLine, &endColumn);
        if (lastLine > firstLine && endColumn == 0)
            --lastLine;
    }
    static const QRegularExpression pattern(
        QStringLiteral("^([ \\t]*(?:>[ \\t]*)*)(#{1,6}[ \\t]+)?"));
    const QString newMarker = QString(level, u'#') + u' ';
    int delta = 0;
    editor->SendScintilla(QsciScintillaBase::SCI_BEGINUNDOACTION);
    for (int line = lastLine; line >= firstLine; --line) {
        const QString text = lineWithoutBreak(editor, line);
        if (lastLine > firstLine && text.trimmed().isEmpty())
            continue;
        const QRegularExpressionMatch match = pattern.match(text);
        const int p = int(match.capturedLength(1));
        const QString marker = match.captured(2);
        const int h = int(marker.size());
        const QString replacement = (h > 0 && marker.count(u'#') == level) ? QString() : newMarker;
        if (h > 0)
            replaceColumns(editor, line, p, p + h, replacement);
        else
            replaceColumns(editor, line, p, p, replacement);
        if (line == caretLine)
            delta = int(replacement.size()) - h;
    }
    editor->SendScintilla(QsciScintillaBase::SCI_ENDUNDOACTION);
    if (!hasSelection) {
        const int column = caretColumn + delta;
        editor->goToLineColumn(caretLine, column < 1 ? 0 : column);
    }
    editor->setFocus();
}

void EditorCommands::mdWrap(const QString &marker)
{
    if (MarkdownView *note = m_host ? markdownViewOf(m_host->currentTabPage()) : nullptr) {
        note->wrapSelection(marker);
        return;
    }
    CodeEditor *editor = currentEditor();
    if (!editor || marker.isEmpty())
        return;
    int startLine = 0, startColumn = 0, endLine = 0, endColumn = 0;
    editor->selectionLineColumns(&startLine, &startColumn, &endLine, &endColumn);
    if (editor->hasSelection() && endLine > startLine) {
        editor->SendScintilla(QsciScintillaBase::SCI_BEGINUNDOACTION);
        for (int line = endLine; line >= startLine; --line) {
            const QString text = lineWithoutBreak(editor, line);
            const int prefix = mdtext::linePrefixLength(text);
            const int from = line == startLine ? startColumn : 0;
            const int to = line == endLine ? endColumn : int(text.size());
            int j = qMax(from, prefix);
            int k = qMin(to, int(text.size()));
            while (k > j && text.at(k - 1).isSpace())
                --k;
            while (j < k && text.at(j).isSpace())
                ++j;
            if (j < k)
                replaceColumns(editor, line, j, k, marker + text.mid(j, k - j) + marker);
        }
        editor->SendScintilla(QsciScintillaBase::SCI_ENDUNDOACTION);
    } else if (editor->hasSelection()) {
        editor->replaceSelection(marker + editor->selectedText() + marker);
    } else {
        int line = 0, column = 0;
        editor->caretLineColumn(&line, &column);
        editor->insertAt(line, column, marker + marker);
        editor->goToLineColumn(line, column + int(marker.size()));
    }
    editor->setFocus();
}

// ---- text conversions

namespace {

constexpr int kConvertLimit = 1048576;

// The Markdown editor that counts as current: the focused one inside the window, else the
// current tab's note editor of its mode.
template<typename Editor>
Editor *focusedInside(QWidget *window)
{
    QWidget *focus = QApplication::focusWidget();
    for (QWidget *w = focus; w; w = w->parentWidget()) {
        if (auto *editor = qobject_cast<Editor *>(w))
            return window && window->isAncestorOf(editor) ? editor : nullptr;
    }
    return nullptr;
}

} // namespace

EditorCommands::TextTarget EditorCommands::currentTextTarget() const
{
    TextTarget target;
    if (CodeEditor *editor = currentEditor()) {
        target.codeEditor = editor;
        target.hasSelection = editor->hasSelection();
        target.text = target.hasSelection ? editor->selectedText() : editor->allText();
        target.typeKey = editor->languageKey();
        return target;
    }
    MarkdownView *note = m_host ? markdownViewOf(m_host->currentTabPage()) : nullptr;
    WysiwygEditor *formatted = focusedInside<WysiwygEditor>(m_window);
    if (!formatted && note && note->mode() == MarkdownView::FormattedMode)
        formatted = note->formattedEditor();
    if (formatted)
        return target;
    QPlainTextEdit *source = focusedInside<MarkdownEditor>(m_window);
    if (!source && note && note->mode() != MarkdownView::ReadingMode)
        source = note->sourceEditor();
    // A locked note's text is not replaced behind its back.
    if (!source || source->isReadOnly())
        return target;
    target.markdownEditor = source;
    target.cursor = source->textCursor();
    target.hasSelection = target.cursor.hasSelection();
    if (!target.hasSelection)
        target.cursor.select(QTextCursor::Document);
    target.text = target.cursor.selectedText();
    target.text.replace(QChar::ParagraphSeparator, u'\n');
    target.text.replace(QChar::LineSeparator, u'\n');
    target.typeKey = QStringLiteral("md");
    return target;
}

EditorCommands::ConversionState EditorCommands::conversionState() const
{
    ConversionState state;
    const TextTarget target = currentTextTarget();
    if (!target.codeEditor && !target.markdownEditor) {
        state.blocked = true;
        MarkdownView *note = m_host ? markdownViewOf(m_host->currentTabPage()) : nullptr;
        const bool formatted = focusedInside<WysiwygEditor>(m_window)
                               || (note && note->mode() == MarkdownView::FormattedMode);
        state.blockedMessage
            = formatted ? tr("No editor formatado, use Ctrl+E para converter no editor de texto.")
                        : tr("Nenhum editor de texto ativo.");
        return state;
    }
    state.hasSelection = target.hasSelection;
    if (target.text.size() > kConvertLimit) {
        state.sizeOk = false;
        return state;
    }
    const textconvert::Format detected = textconvert::detect(target.text, target.typeKey);
    state.detected = int(detected);
    for (const int kind : textconvert::allKinds())
        state.reasons.insert(kind, int(textconvert::precheck(kind, target.text, detected)));
    return state;
}

void EditorCommands::convert(int kind)
{
    TextTarget target = currentTextTarget();
    if (!target.codeEditor && !target.markdownEditor) {
        report(conversionState().blockedMessage, 6000);
        return;
    }
    textconvert::Options options;
    options.tableName = tr("tabela");
    options.columnPattern = tr("coluna_%1");
    CodeEditor *editor = target.codeEditor;
    if (editor && editor->isReadOnly()) {
        report(tr("O arquivo está aberto somente para leitura: nada foi convertido."), 6000);
        return;
    }
    int startLine = 0, startColumn = 0;
    if (editor) {
        options.indent = editorIndentUnit(editor);
        options.newline = editor->eolString();
        if (target.hasSelection) {
            int endLine = 0, endColumn = 0;
            editor->selectionLineColumns(&startLine, &startColumn, &endLine, &endColumn);
            options.prefix = leadingBlanks(editor->lineText(startLine));
        }
    }
    const textconvert::Result result = textconvert::convert(kind, target.text, options);
    if (!result.output) {
        if (editor && result.problem == textconvert::Problem::Syntax
            && result.diagnosticKind != 0) {
            showFormatterError(editor,
                               result.diagnosticKind,
                               result.diagnostic,
                               target.hasSelection ? startLine : 0,
                               target.hasSelection ? startColumn : 0);
            return;
        }
        const QString message = textconvert::errorMessage(result);
        const QString shortText = textconvert::shortErrorMessage(result);
        if (m_host && shortText != message)
            m_host->showStatusAlert(message, 10000, shortText);
        else
            report(message, 10000);
        return;
    }
    const QString output = *result.output;
    if (editor) {
        editor->clearDiagnostics();
        editor->SendScintilla(QsciScintillaBase::SCI_BEGINUNDOACTION);
        if (!target.hasSelection)
            editor->SendScintilla(QsciScintillaBase::SCI_SELECTALL);
        editor->replaceSelection(output);
        editor->SendScintilla(QsciScintillaBase::SCI_ENDUNDOACTION);
        if (!target.hasSelection) {
            editor->goToLineColumn(0, 0);
            const QString key = textconvert::suffixFor(int(result.outputFormat));
            if (!key.isEmpty())
                editor->setLanguage(key);
        }
    } else {
        target.cursor.beginEditBlock();
        target.cursor.insertText(output);
        target.cursor.endEditBlock();
        target.markdownEditor->setTextCursor(target.cursor);
    }
    QString message = result.count < 2 ? tr("Convertido: %1.").arg(textconvert::title(kind))
                                       : tr("Convertido: %1 (%n item(ns)).", nullptr, result.count)
                                             .arg(textconvert::title(kind));
    for (const textconvert::Note note : result.notes)
        message += u' ' + textconvert::noteText(note);
    if (editor && !target.hasSelection && !editor->filePath().isEmpty()) {
        const QString outKey = textconvert::suffixFor(int(result.outputFormat));
        const QString suffix = QFileInfo(editor->filePath()).suffix().toLower();
        if (!outKey.isEmpty() && outKey != suffix
            && !(outKey == QLatin1String("md") && suffix == QLatin1String("markdown"))) {
            message += u' '
                       + tr("O arquivo continua .%1 — use \"Mudar tipo do arquivo\" na barra de "
                            "status para trocar a extensão.")
                             .arg(suffix);
        }
    }
    report(message, 10000);
}

// ---- forwarding commands

void EditorCommands::expandSnippetCurrent()
{
    CodeEditor *editor = currentEditor();
    if (editor && !editor->expandSnippetAtCaret())
        report(tr("Nenhum trecho corresponde à palavra antes do cursor"));
}

void EditorCommands::toggleBookmark()
{
    if (CodeEditor *editor = currentEditor())
        editor->toggleBookmarkAtCaret();
}

void EditorCommands::nextBookmark()
{
    if (CodeEditor *editor = currentEditor())
        editor->nextBookmark();
}

void EditorCommands::prevBookmark()
{
    if (CodeEditor *editor = currentEditor())
        editor->previousBookmark();
}

void EditorCommands::clearBookmarks()
{
    if (CodeEditor *editor = currentEditor())
        editor->clearMarkAllBookmarks();
}

void EditorCommands::toggleComment()
{
    if (CodeEditor *editor = currentEditor())
        editor->toggleComment(false);
}

void EditorCommands::toggleBlockComment()
{
    if (CodeEditor *editor = currentEditor())
        editor->toggleComment(true);
}

// ---- the window commands

void EditorCommands::registerCommands()
{
    using C = WindowCommand;
    const auto add = [](WindowCommand command, void (EditorCommands::*operation)()) {
        windowcommands::add(command, [operation](QWidget *window, ISeamHost &host) {
            if (EditorCommands *commands = EditorCommands::of(window, host))
                (commands->*operation)();
        });
    };
    add(C::FormatCurrent, &EditorCommands::formatCurrent);
    add(C::CompactCurrent, &EditorCommands::compactCurrent);
    add(C::LintCurrent, &EditorCommands::lintCurrent);
    add(C::FormatOnSave, &EditorCommands::formatOnSaveIfEnabled);
    add(C::LintOnSave, &EditorCommands::lintOnSaveIfEnabled);
    add(C::ExpandSnippet, &EditorCommands::expandSnippetCurrent);
    add(C::ToggleBookmark, &EditorCommands::toggleBookmark);
    add(C::NextBookmark, &EditorCommands::nextBookmark);
    add(C::PrevBookmark, &EditorCommands::prevBookmark);
    add(C::ClearBookmarks, &EditorCommands::clearBookmarks);
    add(C::ToggleComment, &EditorCommands::toggleComment);
    add(C::ToggleBlockComment, &EditorCommands::toggleBlockComment);
    add(C::MacroStartRecording, &EditorCommands::macroStartRecording);
    add(C::MacroStopRecording, &EditorCommands::macroStopRecording);
    add(C::MacroPlay, &EditorCommands::macroPlay);
    add(C::MacroPlayMany, &EditorCommands::macroPlayMany);
}
