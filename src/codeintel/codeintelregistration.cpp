#include "codeintel/codeintelregistration.h"

#include "app/files/scriptrun.h"
#include "codeintel/lint/externaltools.h"
#include "codeintel/lint/formatterrun.h"
#include "codeintel/lint/linterrun.h"
#include "codeintel/problems/problemspanel.h"
#include "editors/code/codeeditor.h"
#include "window/seams/iseamhost.h"
#include "window/seams/sidebarpages.h"
#include "window/seams/windowcommands.h"
#include "window/viewapi/iapphost.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace codeintelregistration {

namespace {

constexpr int kStatusMs = 4000;
const char kPageId[] = "problems";
const char kFormatBusy[] = "zuFmtBusy";
const char kLintBusy[] = "zuLintBusy";

QString tr(const char *text, int n = -1)
{
    return QCoreApplication::translate("CodeToolCommands", text, nullptr, n);
}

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

// The name a formatter is told, so that it sees the type chosen for the editor.
QString formatterFileName(const CodeEditor *editor)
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

QString missingProgramText(const QString &program)
{
    return tr("O programa \"%1\" não foi encontrado neste computador: instale-o ou indique onde "
              "ele está em Programas externos.")
        .arg(QFileInfo(program).fileName().isEmpty() ? program : QFileInfo(program).fileName());
}

// The first word of a tool's template, for naming a program that is missing.
QString programOf(const scriptrun::ExternalTool &tool)
{
    return tool.command.section(u' ', 0, 0, QString::SectionSkipEmpty);
}

ProblemsPanel *problemsPanel(QWidget *window, ISeamHost &host, bool show)
{
    if (show)
        host.showSidebarPage(QLatin1String(kPageId));
    return window->findChild<ProblemsPanel *>(QStringLiteral("problemsPanel"));
}

void openAt(QWidget *window, ISeamHost &host, const QString &path, int line, int column)
{
    auto *app = dynamic_cast<IAppHost *>(window);
    if (!app)
        return;
    app->openInTab(path, false);
    CodeEditor *editor = codeEditorOf(host.currentTabPage());
    if (!editor || QFileInfo(editor->filePath()) != QFileInfo(path))
        return;
    editor->goToLineColumn(qMax(0, line - 1), qMax(0, column - 1));
    editor->setFocus();
}

void formatCurrent(QWidget *window, ISeamHost &host)
{
    CodeEditor *editor = codeEditorOf(host.currentTabPage());
    if (!editor)
        return;
    const QString typeKey = editor->languageKey();
    const std::optional<scriptrun::ExternalTool> tool = scriptrun::formatterFor(typeKey);
    if (!tool) {
        host.showStatusMessage(tr("Nenhum formatador configurado para arquivos .%1.").arg(typeKey),
                               kStatusMs);
        return;
    }
    const scriptrun::ToolCommand command
        = scriptrun::formatterCommandFor(formatterFileName(editor));
    if (command.program.isEmpty()) {
        host.showStatusMessage(missingProgramText(programOf(*tool)), 12000);
        return;
    }
    if (editor->property(kFormatBusy).toBool())
        return;
    editor->setProperty(kFormatBusy, true);
    host.showStatusMessage(tr("Formatando…"), kStatusMs);

    auto *run = new FormatterRun(editor);
    const QString sent = editor->allText();
    QPointer<CodeEditor> guard(editor);
    QPointer<QWidget> windowGuard(window);
    ISeamHost *seams = &host;
    QObject::connect(run, &FormatterRun::finished, editor, [=](const FormatterRun::Result &r) {
        run->deleteLater();
        if (!guard || !windowGuard)
            return;
        guard->setProperty(kFormatBusy, false);
        switch (r.outcome) {
        case FormatterRun::Outcome::Formatted:
            if (guard->allText() != sent) {
                seams->showStatusMessage(
                    tr("Formatação descartada: o texto mudou durante o processo."), kStatusMs);
                return;
            }
            if (r.text != sent)
                guard->replaceTextKeepView(r.text);
            seams->showStatusMessage(tr("Formatado"), kStatusMs);
            return;
        case FormatterRun::Outcome::FailedToStart:
            seams->showStatusMessage(tr("O formatador de .%1 não pôde ser iniciado.").arg(typeKey),
                                     kStatusMs);
            return;
        case FormatterRun::Outcome::TimedOut:
        case FormatterRun::Outcome::Failed:
            break;
        }
        // The text stays as it was; the program's own words say what went wrong.
        QMessageBox box(QMessageBox::Warning,
                        tr("Formatar (beautify)"),
                        r.outcome == FormatterRun::Outcome::TimedOut
                            ? tr("O formatador demorou mais de 15 s e foi interrompido.")
                            : tr("O formatador externo falhou."),
                        QMessageBox::Close,
                        windowGuard);
        box.setObjectName(QStringLiteral("formatterFailedBox"));
        box.setInformativeText(
            tr("O texto não foi alterado. Corrija a sintaxe do arquivo ou o comando em "
               "Configurações → Ferramentas de código."));
        if (!r.errorText.isEmpty())
            box.setDetailedText(r.errorText);
        box.exec();
    });
    const QString folder
        = editor->filePath().isEmpty() ? QString() : QFileInfo(editor->filePath()).absolutePath();
    run->start(command, sent, folder);
}

void showDiagnostics(QWidget *window,
                     ISeamHost &host,
                     const QString &path,
                     const QList<lint::Diagnostic> &diagnostics)
{
    // Findings open the page; a clean result only refreshes a page already built.
    if (ProblemsPanel *panel = problemsPanel(window, host, !diagnostics.isEmpty()))
        panel->setDiagnostics(path, diagnostics);
}

void lintCurrent(QWidget *window, ISeamHost &host)
{
    CodeEditor *editor = codeEditorOf(host.currentTabPage());
    if (!editor)
        return;
    const QString path = editor->filePath();
    if (path.isEmpty()) {
        host.showStatusMessage(tr("Salve o arquivo antes de verificar"), kStatusMs);
        return;
    }
    const QString suffix = QFileInfo(path).suffix();
    const std::optional<scriptrun::ExternalTool> tool = scriptrun::linterFor(suffix);
    if (!tool || suffix.compare(editor->languageKey(), Qt::CaseInsensitive) != 0) {
        host.showStatusMessage(tr("Tipo \".%1\" não tem verificador.").arg(suffix), kStatusMs);
        return;
    }
    const scriptrun::ToolCommand command = scriptrun::linterCommandFor(path);
    if (command.program.isEmpty()) {
        host.showStatusMessage(missingProgramText(programOf(*tool)), 12000);
        return;
    }
    if (editor->isModified()) {
        QString error;
        if (!editor->save(&error)) {
            host.showStatusMessage(tr("Falha ao salvar antes de verificar"), kStatusMs);
            return;
        }
    }
    if (editor->property(kLintBusy).toBool())
        return;
    editor->setProperty(kLintBusy, true);
    host.showStatusMessage(tr("Verificando…"), kStatusMs);

    auto *run = new LinterRun(editor);
    QPointer<CodeEditor> guard(editor);
    QPointer<QWidget> windowGuard(window);
    ISeamHost *seams = &host;
    QObject::connect(run, &LinterRun::finished, editor, [=](const LinterRun::Result &r) {
        run->deleteLater();
        if (!guard || !windowGuard)
            return;
        guard->setProperty(kLintBusy, false);
        if (r.failedToStart) {
            seams->showStatusMessage(missingProgramText(command.program), 12000);
            return;
        }
        if (guard->filePath() != path)
            return;
        showDiagnostics(windowGuard, *seams, path, r.diagnostics);
        if (!r.diagnostics.isEmpty()) {
            seams->showStatusMessage(tr("%n problema(s) encontrado(s)", int(r.diagnostics.size())),
                                     kStatusMs);
            return;
        }
        if (r.cleanExit()) {
            seams->showStatusMessage(tr("Sem problemas encontrados"), kStatusMs);
            return;
        }
        const QString message
            = r.timedOut
                  ? tr("O linter demorou demais e foi interrompido.")
                  : tr("O linter falhou (código %1) e não produziu diagnósticos reconhecíveis.")
                        .arg(r.exitCode);
        if (r.output.trimmed().isEmpty()) {
            seams->showStatusMessage(message, 6000);
            return;
        }
        QMessageBox box(
            QMessageBox::Warning, tr("Verificar (lint)"), message, QMessageBox::Ok, windowGuard);
        box.setObjectName(QStringLiteral("linterFailedBox"));
        box.setInformativeText(
            tr("Confira o comando do linter em Configurações → Ferramentas de código."));
        box.setDetailedText(r.output);
        box.exec();
    });
    run->start(command, QFileInfo(path).absolutePath());
}

} // namespace

void registerAll()
{
    windowcommands::add(WindowCommand::FormatCurrent, &formatCurrent);
    windowcommands::add(WindowCommand::LintCurrent, &lintCurrent);

    sidebarpages::Page page;
    page.id = QLatin1String(kPageId);
    page.order = 80;
    page.context = "ProblemsPanel";
    page.tip = QT_TRANSLATE_NOOP("ProblemsPanel", "Problemas (linter)");
    page.title = QT_TRANSLATE_NOOP("ProblemsPanel", "PROBLEMAS");
    page.icon = QStringLiteral("bug");
    page.inExplorerWindow = true;
    page.create = [](QWidget *parent, ISeamHost &host) -> QWidget * {
        auto *panel = new ProblemsPanel(parent);
        panel->setObjectName(QStringLiteral("problemsPanel"));
        QPointer<QWidget> window(parent->window());
        ISeamHost *seams = &host;
        QObject::connect(panel,
                         &ProblemsPanel::diagnosticActivated,
                         panel,
                         [window, seams](const QString &path, int line, int column) {
                             if (window)
                                 openAt(window, *seams, path, line, column);
                         });
        return panel;
    };
    sidebarpages::add(page);
}

} // namespace codeintelregistration
