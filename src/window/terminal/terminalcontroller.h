#pragma once

#include "codeintel/lint/diagnostic.h"
#include "terminal/links/workspacenameindex.h"
#include "terminal/tabs/termsession.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class CodeEditor;
class MainWindow;
class QTabWidget;
class QWidget;
class RunOutputPanel;
class QAction;
class QMenu;
class QUrl;
class TerminalWidget;
class TesselTabWidget;

// The window's terminal area below the editors: the shell tabs, the run output tab "Saída"
// and the problems tab "Problemas"; the runs of the current file and the texts sent to
// terminals. One per window, made on first use.
class TerminalController : public QObject
{
    Q_OBJECT

public:
    explicit TerminalController(MainWindow *window);

    // ---- the bottom area
    // Shows the area (30% of the height when it was hidden) and returns its tab widget.
    TesselTabWidget *showTerminalPanel();
    // Where a page sits among the window's tab widgets; false when no tab holds it.
    bool findTerminalTab(QWidget *page, QTabWidget **tabs, int *index) const;
    RunOutputPanel *ensureRunOutputPanel();
    // Opens the file and puts the caret at the 1-based line and column (0: none given).
    void openLocation(const QString &path, int line, int column);

    // ---- terminal tabs and shells (terminalcontrollertabs.cpp)
    // A tab running the command line; null when its program is missing (after a message).
    TerminalWidget *newTerminalTab(const QString &command,
                                   const QString &title,
                                   bool aiTab,
                                   const QString &workingFolder,
                                   bool focus);
    static QString commandProgram(const QString &commandLine);
    static bool isShellAvailable(const QString &commandLine);
    // The tab text a terminal title becomes: the program of a path, else the text itself.
    static QString shortTitle(const QString &title);
    void fillShellMenu(QMenu *menu);
    // The shell terminals to save with the window session, in pane and tab order.
    QList<termsession::Entry> collectSessionTerminals() const;
    void restoreSessionTerminals(const QList<termsession::Entry> &entries);
    void toggleTerminal();
    QString terminalTitle(TerminalWidget *terminal) const;
    // The terminal last opened or focused, while it lives.
    TerminalWidget *lastTerminal() const;
    void focusLastTerminal();
    void openFileLink(const std::function<QString(const QString &)> &resolver,
                      const QString &text,
                      int line,
                      int column);
    void openUrlLink(const QUrl &url);
    // Turns a file name printed in a terminal into the path of an existing file, or empty.
    QString resolveLinkPath(TerminalWidget *terminal, const QString &text);

    // ---- AI agents in terminal tabs (terminalcontrolleragents.cpp)
    // One action per configured AI command-line tool whose program is installed, inserted
    // before `before`; one disabled explanation when there is none.
    QList<QAction *> populateAiCliActions(QMenu *menu, QAction *before);
    TerminalWidget *openTerminalCli(const QString &command,
                                    const QString &label,
                                    const std::function<void(TerminalWidget *)> &callback = {});
    TerminalWidget *
    launchAiCliTab(const QString &command, const QString &label, const QString &repository);
    void offerContextFile(const QString &root);
    // The repository that holds the folder (its top folder), or empty.
    static QString repositoryOf(const QString &folder);
    // Tells that a terminal's program is missing; true when the user chose to configure it.
    // Tests replace it.
    std::function<bool(const QString &program, const QString &hint)> reportMissingProgram;
    // Asks whether to generate the context file; tests replace it. The answer is "generate".
    std::function<bool(bool *dontAskAgain)> askContextFile;

    // ---- sending text (terminalcontrollersend.cpp)
    TerminalWidget *targetTerminal() const;
    void setTargetTerminal(TerminalWidget *terminal);
    static bool isUsable(QWidget *page);
    QList<TerminalWidget *> sendableTerminals() const;
    TerminalWidget *terminalForSend();
    void sendToTerminal(const QString &text, bool pressEnter);
    void sendFileToTerminal();
    void sendSelectionToTerminal();
    // Types the text into that terminal and gives it the focus.
    void typeInto(TerminalWidget *terminal, const QString &text, bool pressEnter);
    // The text as it is typed: CR line ends, no control characters, an Enter when asked.
    static QString textForTerminal(const QString &text, bool pressEnter);

    // ---- runs
    void runCurrentFile();
    void runCurrentFileInPanel();
    void runSelectionInPanel();
    RunOutputPanel *runInOutputPanel(const QString &program,
                                     const QStringList &arguments,
                                     const QString &workingFolder,
                                     const QString &displayText,
                                     const QStringList &environment,
                                     const QString &nativeArguments);
    void showProblems(const QString &path, const QList<lint::Diagnostic> &diagnostics);

    // The line that runs the file, quoted for the shell kind of the terminal it is typed in.
    static QString runLineFor(const QString &path, int shellKind);

    // The code editor that the run and send commands work on, or null.
    CodeEditor *activeCodeEditor() const;

    // The temporary file a snippet of the suffix runs from.
    static QString snippetPath(const QString &suffix);
    // Puts the bytes under the snippet's name in a new file only its owner can read.
    static bool writeSnippet(const QString &file, const QByteArray &bytes);

private:
    void offerRunSetup(const QString &suffix, std::function<void()> rerun);
    bool saveIfNeeded(CodeEditor *editor);
    void status(const QString &text, int ms = 4000);

    bool m_runSetupBusy = false;
    MainWindow *m_window = nullptr;
    WorkspaceNameIndex m_nameIndex;
    QPointer<TerminalWidget> m_targetTerminal;
    QPointer<TerminalWidget> m_lastTerminal;
};
