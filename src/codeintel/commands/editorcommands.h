#pragma once

#include "app/text/formatter/formatter.h"
#include "codeintel/lint/externaltools.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTextCursor>

#include <functional>
#include <memory>

class CodeEditor;
class ISeamHost;
class MacroRecorder;
class QPlainTextEdit;
class QWidget;

// The commands of one window that act on the code editor of its current tab: format and
// compact, check, format before and check after a save, keyboard macros, comments, bookmarks
// and snippets. The window's commands reach it through the window-command seam; it lives as
// a child of the window from its first use.
class EditorCommands : public QObject
{
    Q_OBJECT

public:
    enum SetupKind { FormatterTool = 0, LinterTool = 1 };

    // The text a conversion reads and replaces: the code editor's, else the note source's.
    struct TextTarget
    {
        CodeEditor *codeEditor = nullptr;
        QPlainTextEdit *markdownEditor = nullptr; // only when codeEditor is null
        QTextCursor cursor;                       // the source editor's, over the whole text
                                                  // when nothing was selected
        bool hasSelection = false;
        QString text;
        QString typeKey;
    };

    // What the "Converter" menu shows.
    struct ConversionState
    {
        bool blocked = false;
        QString blockedMessage;
        bool hasSelection = false;
        bool sizeOk = true;
        int detected = 0;
        QHash<int, int> reasons; // kind -> 0 when it applies, else the converter's problem
    };

    EditorCommands(QWidget *window, ISeamHost *host);
    ~EditorCommands() override;

    // The window's commands object, made on first use.
    static EditorCommands *of(QWidget *window, ISeamHost &host);
    // Registers the window commands that run these operations.
    static void registerCommands();

    CodeEditor *currentEditor() const;

    // Formatting and checking.
    void formatOrCompact(formatter::Mode mode);
    void formatCurrent() { formatOrCompact(formatter::Mode::Pretty); }
    void compactCurrent() { formatOrCompact(formatter::Mode::Compact); }
    void formatOnSaveIfEnabled();
    void lintCurrent();
    void lintOnSaveIfEnabled();
    void offerSetup(SetupKind kind, const QString &typeKey, std::function<void()> retry);
    void runExternalFormatter(CodeEditor *editor, std::function<void(bool, QString)> done);
    void runLinter(CodeEditor *editor,
                   const QString &path,
                   const scriptrun::ToolCommand &command,
                   bool silent);
    bool applyInternalFormat(CodeEditor *editor, int kind, formatter::Mode mode, int *usedKind);
    int internalKindFor(CodeEditor *editor, const QString &text) const;
    bool hasProvisionalType(CodeEditor *editor) const;
    QString formatterFileName(CodeEditor *editor) const;
    void showFormatterError(CodeEditor *editor,
                            int kind,
                            const formatter::Result &result,
                            int lineOffset,
                            int columnOffset);

    // Keyboard macros.
    void macroStartRecording();
    void macroStopRecording();
    void macroPlay();
    void macroPlayMany();
    bool isRecording() const { return m_recording; }
    QString macroText() const { return m_macroText; }

    // Text conversions.
    TextTarget currentTextTarget() const;
    ConversionState conversionState() const;
    void convert(int kind);

    // Markdown headings and emphasis in a code editor; a note hands them to its own view.
    void mdHeader(int level);
    void mdWrap(const QString &marker);

    // Forwarding commands.
    void expandSnippetCurrent();
    void toggleBookmark();
    void nextBookmark();
    void prevBookmark();
    void clearBookmarks();
    void toggleComment();
    void toggleBlockComment();

    // How a replay to the end of the file is chosen: tests answer without a dialog.
    // 0 cancel, 1 a number of times (count set), 2 to the end of the file.
    std::function<int(int *count)> askPlayMany;

private:
    void report(const QString &text, int timeoutMs = 4000);
    int structuredKindForKey(const QString &key) const;
    void handDiagnostics(const QString &path, const QList<lint::Diagnostic> &diagnostics);
    int askHowToPlay(int *count);

    QPointer<QWidget> m_window;
    ISeamHost *m_host = nullptr;
    std::unique_ptr<MacroRecorder> m_recorder;
    QString m_macroText;
    bool m_recording = false;
    bool m_inSetupRetry = false;
};
