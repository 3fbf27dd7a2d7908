#include "editors/markdown/markdownregistration.h"

#include "app/text/textxform.h"
#include "editors/code/dialogs/numberlinesdialog.h"
#include "editors/markdown/editor/markdowneditor.h"
#include "editors/markdown/formatted/wysiwygeditor.h"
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

// Line commands act on the formatted editor when the note shows it, else on the source.
void onLine(WindowCommand command,
            std::function<void(MarkdownEditor *)> source,
            std::function<void(WysiwygEditor *)> formatted)
{
    onNote(command, [source, formatted](QWidget *window, MarkdownEditor *editor) {
        Q_UNUSED(window);
        auto *note = qobject_cast<MarkdownView *>(editor->parentWidget());
        for (QWidget *w = editor->parentWidget(); w && !note; w = w->parentWidget())
            note = qobject_cast<MarkdownView *>(w);
        if (note && note->mode() == MarkdownView::FormattedMode && note->formattedEditor())
            formatted(note->formattedEditor());
        else
            source(editor);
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
    onLine(
        C::LineMoveUp,
        [](MarkdownEditor *e) { e->moveLinesUp(); },
        [](WysiwygEditor *f) { f->moveLine(true); });
    onLine(
        C::LineMoveDown,
        [](MarkdownEditor *e) { e->moveLinesDown(); },
        [](WysiwygEditor *f) { f->moveLine(false); });
    onLine(
        C::LineDuplicate,
        [](MarkdownEditor *e) { e->duplicateLines(); },
        [](WysiwygEditor *f) { f->duplicateLine(); });
    onLine(
        C::LineDelete,
        [](MarkdownEditor *e) { e->deleteLines(); },
        [](WysiwygEditor *f) { f->deleteLine(); });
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
