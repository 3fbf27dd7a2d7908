#pragma once

#include <QString>

class CodeEditor;
class IWindowCommands;
class MainWindowMenus;
class QAction;
class QToolBar;

// The toolbar of a code editor tab: the window's own editing actions (the same objects as
// the menu entries, so checks, keys and enabled states are shared), drop-down buttons for
// the comment, case, lines, bookmarks, fold and macro menus, and the format and lint buttons.
namespace editortoolbar {

// Whether format and lint apply to a language, and why not.
struct ToolState
{
    bool format = true;
    QString formatTip;
    bool lint = true;
    QString lintTip;
};

// `language` is the editor's language key (chosen, else the lower-case suffix), `known`
// whether the language catalogue names it, `suffix` the lower-case suffix of its file.
ToolState toolState(const QString &language, bool known, const QString &suffix);

// Whether the file can be run, and why not: it needs a path, and a runner for its suffix or
// a language the catalogue knows (the window then offers to set an interpreter up).
struct RunState
{
    bool run = true;
    QString runTip;
    QString runInPanelTip;
};
RunState runState(bool hasPath, const QString &suffix);

// Sets the enabled states and tooltips of a code tab's run, run-in-panel, format and lint
// buttons; null actions are skipped.
void refresh(CodeEditor *editor, QAction *run, QAction *runInPanel, QAction *format, QAction *lint);

// Fills the bar and shows it.
void fill(QToolBar *bar, MainWindowMenus *menus, IWindowCommands *commands);

// Keeps the run, format and lint buttons of a filled bar in step with the editor's language.
void follow(QToolBar *bar, CodeEditor *editor);

} // namespace editortoolbar
