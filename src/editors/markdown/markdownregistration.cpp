#include "editors/markdown/markdownregistration.h"

#include "app/text/textxform.h"
#include "editors/code/dialogs/numberlinesdialog.h"
#include "editors/markdown/editor/markdowneditor.h"
#include "editors/markdown/notetab/markdownview.h"
#include "window/seams/iseamhost.h"
#include "window/seams/windowcommands.h"

#include <functional>

namespace markdownregistration {

namespace {

using Transform = std::function<QString(const QString &)>;

// The source editor of the current note when it is on screen and writable.
MarkdownEditor *noteEditor(ISeamHost &host)
{
    auto *note = qobject_cast<MarkdownView *>(host.currentTabPage());
    if (!note || note->mode() == MarkdownView::ReadingMode)
        return nullptr;
    return note->sourceEditor();
}

void onNote(WindowCommand command, std::function<void(QWidget *, MarkdownEditor *)> run)
{
    const windowcommands::Handler *found = windowcommands::find(command);
    const windowcommands::Handler previous = found ? *found : windowcommands::Handler();
    windowcommands::add(command, [run, previous](QWidget *window, ISeamHost &host) {
        if (qobject_cast<MarkdownView *>(host.currentTabPage())) {
            if (MarkdownEditor *editor = noteEditor(host))
                run(window, editor);
            return;
        }
        if (previous)
            previous(window, host);
    });
}

void lines(WindowCommand command, Transform fn)
{
    onNote(command, [fn](QWidget *, MarkdownEditor *editor) { editor->transformLines(fn); });
}

void words(WindowCommand command, Transform fn)
{
    onNote(command,
           [fn](QWidget *, MarkdownEditor *editor) { editor->transformSelectionOrWord(fn); });
}

} // namespace

void registerAll()
{
    using C = WindowCommand;
    using textxform::CaseStyle;
    words(C::CaseUpper, textxform::toUpper);
    words(C::CaseLower, textxform::toLower);
    words(C::CaseTitle,
          [](const QString &t) { return textxform::convertCase(t, CaseStyle::Title); });
    words(C::CaseInvert, textxform::swapCase);
    words(C::CaseCamel,
          [](const QString &t) { return textxform::convertWords(t, CaseStyle::Camel); });
    words(C::CasePascal,
          [](const QString &t) { return textxform::convertWords(t, CaseStyle::UpperCamel); });
    words(C::CaseSnake,
          [](const QString &t) { return textxform::convertWords(t, CaseStyle::Snake); });
    words(C::CaseKebab,
          [](const QString &t) { return textxform::convertWords(t, CaseStyle::Kebab); });
    words(C::CaseConstant,
          [](const QString &t) { return textxform::convertWords(t, CaseStyle::Constant); });
    onNote(C::LineMoveUp, [](QWidget *, MarkdownEditor *e) { e->moveLinesUp(); });
    onNote(C::LineMoveDown, [](QWidget *, MarkdownEditor *e) { e->moveLinesDown(); });
    onNote(C::LineDuplicate, [](QWidget *, MarkdownEditor *e) { e->duplicateLines(); });
    onNote(C::LineDelete, [](QWidget *, MarkdownEditor *e) { e->deleteLines(); });
    lines(C::LinesSortAscending, [](const QString &t) { return textxform::sortLines(t, true); });
    lines(C::LinesSortDescending, [](const QString &t) { return textxform::sortLines(t, false); });
    lines(C::LinesJoin, textxform::joinLines);
    lines(C::LinesReverse, textxform::reverseLines);
    lines(C::TrimTrailing, textxform::trimTrailingBlanks);
    lines(C::TrimLeading, textxform::trimLeadingBlanks);
    lines(C::TrimAndCollapse, textxform::simplifyLines);
    lines(C::RemoveEmptyLines, textxform::removeBlankLines);
    lines(C::RemoveDuplicateLines, textxform::removeDuplicateLines);
    lines(C::TabsToSpaces, [](const QString &t) { return textxform::tabsToSpaces(t, 4); });
    lines(C::SpacesToTabs, [](const QString &t) { return textxform::leadingSpacesToTabs(t, 4); });
    onNote(C::LinesNumber, [](QWidget *window, MarkdownEditor *editor) {
        NumberLinesOptions options;
        if (NumberLinesDialog::ask(window, &options))
            editor->transformLines(
                [options](const QString &t) { return textxform::numberLines(t, options); });
    });
}

} // namespace markdownregistration
