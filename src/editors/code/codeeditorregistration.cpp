#include "editors/code/codeeditorregistration.h"

#include "editors/code/codeeditor.h"
#include "editors/code/commands/editcmd.h"
#include "editors/code/dialogs/numberlinesdialog.h"
#include "window/seams/iseamhost.h"
#include "window/seams/windowcommands.h"

#include <QCoreApplication>

#include <functional>

namespace codeeditorregistration {

namespace {

constexpr int kMessageMs = 6000;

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

void onEditor(WindowCommand command, std::function<void(CodeEditor *)> run)
{
    windowcommands::add(command, [run](QWidget *, ISeamHost &host) {
        if (CodeEditor *editor = codeEditorOf(host.currentTabPage()))
            run(editor);
    });
}

void caseStyle(WindowCommand command, int style)
{
    windowcommands::add(command, [style](QWidget *, ISeamHost &host) {
        CodeEditor *editor = codeEditorOf(host.currentTabPage());
        if (!editor)
            return;
        if (!editcmd::convertNameStyle(editor, style)) {
            host.showStatusMessage(
                QCoreApplication::translate("MainWindowMenus",
                                            "Selecione o texto, ou ponha o cursor num nome, para "
                                            "mudar o estilo dele."),
                kMessageMs);
        }
    });
}

} // namespace

void registerAll()
{
    using C = WindowCommand;
    onEditor(C::CaseUpper, editcmd::toUpperCase);
    onEditor(C::CaseLower, editcmd::toLowerCase);
    onEditor(C::CaseTitle, editcmd::toTitleCase);
    onEditor(C::CaseInvert, editcmd::swapCase);
    caseStyle(C::CaseCamel, 0);
    caseStyle(C::CasePascal, 1);
    caseStyle(C::CaseSnake, 2);
    caseStyle(C::CaseKebab, 3);
    caseStyle(C::CaseConstant, 4);
    onEditor(C::LineMoveUp, editcmd::moveLinesUp);
    onEditor(C::LineMoveDown, editcmd::moveLinesDown);
    onEditor(C::LineDuplicate, editcmd::duplicateLine);
    onEditor(C::LineDelete, editcmd::deleteLine);
    onEditor(C::LinesSortAscending, [](CodeEditor *e) { editcmd::sortLines(e, true); });
    onEditor(C::LinesSortDescending, [](CodeEditor *e) { editcmd::sortLines(e, false); });
    onEditor(C::LinesJoin, editcmd::joinLines);
    onEditor(C::LinesReverse, editcmd::reverseLines);
    onEditor(C::TrimTrailing, editcmd::trimTrailingWhitespace);
    onEditor(C::TrimLeading, editcmd::trimLeadingWhitespace);
    onEditor(C::TrimAndCollapse, editcmd::simplifyWhitespace);
    onEditor(C::RemoveEmptyLines, editcmd::removeBlankLines);
    onEditor(C::RemoveDuplicateLines, editcmd::removeDuplicateLines);
    onEditor(C::TabsToSpaces, [](CodeEditor *e) { editcmd::tabsToSpaces(e); });
    onEditor(C::SpacesToTabs, [](CodeEditor *e) { editcmd::leadingSpacesToTabs(e); });
    windowcommands::add(C::LinesNumber, [](QWidget *window, ISeamHost &host) {
        CodeEditor *editor = codeEditorOf(host.currentTabPage());
        if (!editor)
            return;
        NumberLinesOptions options;
        if (NumberLinesDialog::ask(window, &options))
            editcmd::numberLines(editor, options);
    });
}

} // namespace codeeditorregistration
