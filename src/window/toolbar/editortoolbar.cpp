#include "window/toolbar/editortoolbar.h"

#include "app/text/formatter/formatter.h"
#include "codeintel/lint/externaltools.h"
#include "codeintel/runners/scriptrunners.h"
#include "editors/code/codeeditor.h"
#include "window/icons/icons.h"
#include "window/menus/iwindowcommands.h"
#include "window/menus/mainwindowmenus.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>

namespace editortoolbar {

namespace {

constexpr char kFormatName[] = "editorFormatAct";
constexpr char kLintName[] = "editorLintAct";
constexpr char kRunName[] = "editorRunAct";
constexpr char kRunPanelName[] = "editorRunPanelAct";

QString windowText(const char *text)
{
    return QCoreApplication::translate("MainWindow", text);
}

// Puts the window's entries ahead of the ones the tab added itself.
struct Placer
{
    QToolBar *bar;
    QAction *before;

    void action(QAction *a) const
    {
        if (a)
            bar->insertAction(before, a);
    }
    void separator() const { bar->insertSeparator(before); }
    void widget(QWidget *w) const { bar->insertWidget(before, w); }
};

bool anyVisible(const QList<QAction *> &actions)
{
    for (QAction *a : actions) {
        if (a && !a->isSeparator() && a->isVisible())
            return true;
    }
    return false;
}

// A drop-down button holding the given actions; left out when none of them is offered.
void addMenuButton(const Placer &at,
                   const char *name,
                   const QString &icon,
                   const QString &tip,
                   const QList<QAction *> &actions)
{
    if (!anyVisible(actions))
        return;
    auto *button = new QToolButton(at.bar);
    button->setObjectName(QLatin1String(name));
    button->setAutoRaise(true);
    button->setIcon(icons::icon(icon));
    button->setToolTip(tip);
    button->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(button);
    menu->setToolTipsVisible(true);
    for (QAction *a : actions) {
        if (a)
            menu->addAction(a);
    }
    button->setMenu(menu);
    at.widget(button);
}

QList<QAction *> actionsOf(const QMenu *menu)
{
    return menu ? menu->actions() : QList<QAction *>();
}

QAction *commandAction(QToolBar *bar,
                       IWindowCommands *commands,
                       WindowCommand command,
                       const QString &icon,
                       const QString &text,
                       const QString &tip)
{
    auto *action = new QAction(icons::icon(icon), text, bar);
    action->setToolTip(tip);
    action->setVisible(commands->hasCommand(command));
    QObject::connect(
        action, &QAction::triggered, bar, [commands, command] { commands->runCommand(command); });
    return action;
}

} // namespace

ToolState toolState(const QString &language, bool known, const QString &suffix)
{
    ToolState s;
    // The structured-text formatter formats and checks its own kinds without a tool.
    const bool structured = formatter::isJsonOrXml(formatter::formatForSuffix(language));
    s.format = scriptrun::hasFormatter(language) || formatter::canFormat(language) || known
               || language.isEmpty();
    s.formatTip = s.format ? windowText("Formatar o código (beautify) — Shift+Alt+F")
                           : windowText("Texto puro não tem formatador — escolha o tipo do "
                                        "arquivo na barra de status (ex.: JSON)");
    s.lint = scriptrun::hasLinter(suffix) || structured || known || language.isEmpty();
    s.lintTip = s.lint ? windowText("Verificar com o linter da linguagem (F7)")
                       : windowText("Texto puro não tem verificador — escolha o tipo do arquivo "
                                    "na barra de status (ex.: JSON)");
    return s;
}

RunState runState(bool hasPath, const QString &suffix)
{
    RunState s;
    s.run = hasPath
            && (scriptrun::hasRunner(suffix)
                || !CodeEditor::languageDisplayName(suffix.toLower()).isEmpty());
    if (s.run) {
        s.runTip = windowText("Executar arquivo (F5)");
        s.runInPanelTip = windowText("Executar no painel de saída (captura código de saída e "
                                     "duração; permite parar/reiniciar)");
    } else if (!hasPath) {
        s.runTip = s.runInPanelTip = windowText("Salve o arquivo para executar");
    } else {
        s.runTip = s.runInPanelTip
            = windowText("Tipo \".%1\" sem interpretador — cadastre em Configurações → "
                         "Ferramentas de código")
                  .arg(suffix);
    }
    return s;
}

void refresh(CodeEditor *editor, QAction *run, QAction *runInPanel, QAction *format, QAction *lint)
{
    if (!editor)
        return;
    const QString language = editor->languageKey();
    const bool known = !CodeEditor::languageDisplayName(language).isEmpty();
    const QString suffix = QFileInfo(editor->filePath()).suffix().toLower();
    const ToolState s = toolState(language, known, suffix);
    if (format) {
        format->setEnabled(s.format);
        format->setToolTip(s.formatTip);
    }
    if (lint) {
        lint->setEnabled(s.lint);
        lint->setToolTip(s.lintTip);
    }
    const RunState r = runState(!editor->filePath().isEmpty(), suffix);
    if (run) {
        run->setEnabled(r.run);
        run->setToolTip(r.runTip);
    }
    if (runInPanel) {
        runInPanel->setEnabled(r.run);
        runInPanel->setToolTip(r.runInPanelTip);
    }
}

void fill(QToolBar *bar, MainWindowMenus *menus, IWindowCommands *commands)
{
    if (!bar || !menus || !commands)
        return;
    const WindowActions &a = menus->actions;
    const auto &m = menus->menus;
    const QList<QAction *> own = bar->actions();
    const Placer at{bar, own.isEmpty() ? nullptr : own.first()};
    at.action(a.undoAction);
    at.action(a.redoAction);
    at.separator();
    at.action(a.cutAction);
    at.action(a.copyAction);
    at.action(a.pasteAction);
    at.separator();
    at.action(a.findAction);
    at.action(a.replaceAction);
    at.separator();
    addMenuButton(at,
                  "editorCommentButton",
                  QStringLiteral("balloon.png"),
                  windowText("Comentar"),
                  {m.commentLineAction, m.commentBlockAction});
    addMenuButton(at,
                  "editorCaseButton",
                  QStringLiteral("edit-uppercase.png"),
                  windowText("Caixa"),
                  actionsOf(m.caseMenu));
    QList<QAction *> lines = actionsOf(m.linesMenu);
    if (m.cleanupMenu && m.cleanupMenu->menuAction()->isVisible()) {
        auto *separator = new QAction(bar);
        separator->setSeparator(true);
        lines << separator << m.cleanupMenu->menuAction();
    }
    addMenuButton(at,
                  "editorLinesButton",
                  QStringLiteral("edit-list-order.png"),
                  windowText("Linhas"),
                  lines);
    addMenuButton(at,
                  "editorBookmarksButton",
                  QStringLiteral("bookmark.png"),
                  windowText("Marcadores"),
                  actionsOf(m.bookmarksMenu));
    at.separator();
    at.action(a.wrapAction);
    at.action(a.whitespaceAction);
    at.action(a.indentGuidesAction);
    addMenuButton(at,
                  "editorFoldButton",
                  QStringLiteral("toggle-small.png"),
                  windowText("Dobrar"),
                  {a.foldAllAction, a.unfoldAllAction});
    at.separator();

    QAction *run = commandAction(bar,
                                 commands,
                                 WindowCommand::RunCurrentFile,
                                 QStringLiteral("control"),
                                 windowText("Executar arquivo"),
                                 windowText("Executar arquivo (F5)"));
    run->setObjectName(QLatin1String(kRunName));
    at.action(run);
    // The button opens the window's run menu: the file, and the terminal that receives it.
    if (auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(run))) {
        if (QMenu *runMenu = commands->editorRunMenu()) {
            button->setAutoRaise(true);
            button->setMenu(runMenu);
            button->setPopupMode(QToolButton::InstantPopup);
        }
    }
    QAction *runInPanel = commandAction(bar,
                                        commands,
                                        WindowCommand::RunCurrentFileInPanel,
                                        QStringLiteral("application-terminal"),
                                        windowText("Executar no painel de saída"),
                                        windowText("Executar no painel de saída (captura código "
                                                   "de saída e duração; permite "
                                                   "parar/reiniciar)"));
    runInPanel->setObjectName(QLatin1String(kRunPanelName));
    at.action(runInPanel);

    QAction *format = commandAction(bar,
                                    commands,
                                    WindowCommand::FormatCurrent,
                                    QStringLiteral("paint-brush"),
                                    windowText("Formatar (beautify)"),
                                    windowText("Formatar o código (beautify) — Shift+Alt+F"));
    format->setObjectName(QLatin1String(kFormatName));
    auto *formatMenu = new QMenu(bar);
    formatMenu->setToolTipsVisible(true);
    QAction *formatEntry = commandAction(bar,
                                         commands,
                                         WindowCommand::FormatCurrent,
                                         QStringLiteral("paint-brush"),
                                         windowText("Formatar (beautify)"),
                                         QString());
    formatMenu->addAction(formatEntry);
    QAction *compact = commandAction(bar,
                                     commands,
                                     WindowCommand::CompactCurrent,
                                     QStringLiteral("code-minify"),
                                     windowText("Compactar (minificar)"),
                                     windowText("JSON ou XML numa linha só, sem espaços"));
    compact->setObjectName(QStringLiteral("editorCompactAct"));
    formatMenu->addAction(compact);
    if (commands->hasCommand(WindowCommand::ConvertMenu)) {
        if (QMenu *convert = commands->convertMenu())
            formatMenu->addMenu(convert);
    }
    format->setMenu(formatMenu);
    at.action(format);
    if (auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(format)))
        button->setPopupMode(QToolButton::MenuButtonPopup);

    QAction *lint = commandAction(bar,
                                  commands,
                                  WindowCommand::LintCurrent,
                                  QStringLiteral("bug"),
                                  windowText("Verificar (lint)"),
                                  windowText("Verificar com o linter da linguagem (F7)"));
    lint->setObjectName(QLatin1String(kLintName));
    at.action(lint);

    addMenuButton(at,
                  "editorAiButton",
                  QStringLiteral("wand.png"),
                  windowText("IA no editor"),
                  {m.askAiAction, m.editWithAiAction});
    addMenuButton(at,
                  "editorMacrosButton",
                  QStringLiteral("control-record.png"),
                  windowText("Macros"),
                  actionsOf(m.macrosMenu));
    if (at.before)
        at.separator();
    bar->show();
}

void follow(QToolBar *bar, CodeEditor *editor)
{
    if (!bar || !editor)
        return;
    QPointer<QAction> format = bar->findChild<QAction *>(QLatin1String(kFormatName));
    QPointer<QAction> lint = bar->findChild<QAction *>(QLatin1String(kLintName));
    QPointer<QAction> run = bar->findChild<QAction *>(QLatin1String(kRunName));
    QPointer<QAction> runInPanel = bar->findChild<QAction *>(QLatin1String(kRunPanelName));
    QPointer<CodeEditor> guarded(editor);
    auto update = [guarded, format, lint, run, runInPanel] {
        if (guarded)
            refresh(guarded, run, runInPanel, format, lint);
    };
    QObject::connect(editor, &CodeEditor::languageChanged, bar, update);
    // A save-as gives the editor its path and suffix.
    QObject::connect(editor, &CodeEditor::modificationChanged, bar, update);
    update();
}

} // namespace editortoolbar
