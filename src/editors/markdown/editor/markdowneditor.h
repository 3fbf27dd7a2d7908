#pragma once

#include "app/themes/markdowncolors.h"
#include "editors/code/iaiedittarget.h"
#include "editors/code/itexttarget.h"
#include "editors/code/textsurface.h"
#include "editors/markdown/calc/unitcalc.h"
#include "editors/markdown/mdoutline.h"

#include <QFont>
#include <QPlainTextEdit>
#include <QSet>
#include <QTextBlock>

#include <functional>

class MarkdownHighlighter;
class MarkdownStickyScroll;
class MdFoldGutter;
class MdOutlineTracker;
class QCompleter;
class QMenu;
class QTimer;
struct ContentTheme;

// The plain-text editor of a Markdown note. Its document holds the note's text with single line
// feeds; the file's encoding, byte-order mark and line ending are kept beside it and applied only
// when the note is written.
class MarkdownEditor : public QPlainTextEdit,
                       public TextSurface,
                       public ITextTarget,
                       public IAiEditTarget
{
    Q_OBJECT
    Q_INTERFACES(TextSurface ITextTarget IAiEditTarget)

public:
    explicit MarkdownEditor(QWidget *parent = nullptr);
    ~MarkdownEditor() override;

    // Appearance.
    void applyStyle();
    void applyContentTheme(const ContentTheme &theme);
    void updateMargins();
    bool isFormatShortcut(QKeyEvent *event) const;
    bool isEditorKey(QKeyEvent *event) const;
    int markMatches(const QString &text,
                    bool regex,
                    bool caseSensitive,
                    bool wholeWord,
                    const QColor &colour,
                    QList<QTextEdit::ExtraSelection> &target,
                    int limit);
    void refreshExtraSelections();
    QString displayName() const;
    // The bytes that saving would write; `ok` false when the encoding cannot hold the text (the
    // bytes then carry the encoder's replacement characters).
    QByteArray encodedText(bool *ok = nullptr) const;
    bool markupDimmed() const;
    MarkdownHighlighter *highlighter() const { return m_highlighter; }
    double zoomFactor() const { return m_zoomFactor; }

    // The note's text exactly as stored in the document: no-break spaces and line separators
    // stay, blocks are joined with line feeds.
    QString rawText() const;

    // Loading and saving.
    bool loadFile(const QString &path);
    bool loadBytes(const QByteArray &bytes, const QString &path);
    bool save();
    bool saveAs(const QString &path);
    // Follows a rename or move of the file; writes nothing.
    void setFilePath(const QString &path) { m_filePath = path; }
    QString savedText() const { return m_savedText; }
    // Why the last save or save-as failed.
    QString saveError() const { return m_saveError; }

    // View settings.
    void setWorkspaceRoot(const QString &root);
    void setCentredColumn(bool on);
    void setTypewriterScroll(bool on);
    void setDimMarkup(bool on);
    void setTemplateMode(bool on);
    bool templateMode() const { return m_templateMode; }
    void setHighlightingEnabled(bool on);
    void setZoomFactor(double factor);
    void syncSpellFromConfig();

    // Change markers and folds.
    void
    setDiffMarkers(const QList<int> &added, const QList<int> &modified, const QList<int> &deleted);
    void clearDiffMarkers();
    void applyFolds();
    void foldAll();
    void unfoldAll();
    void toggleFoldAtCaret();
    QList<int> foldedHeadingLines() const;
    int headingAtGutterY(int y);
    QList<mdoutline::Heading> outlineHeadings();
    void toggleFold(int blockNumber);
    void setFoldedHeadings(const QList<int> &blockNumbers);
    void revealBlock(int blockNumber);
    void replaceLines(int firstLine, int count, const QString &text);
    int foldedCount() const { return m_foldedCount; }

    // Template fields: the prompt placeholders of a note made from a template. The whole
    // placeholder is selected so that typing replaces it; Tab and Shift+Tab move between them.
    void startFieldNavigation(int start, int length);
    void selectField(int start, int length, int index, int count);
    bool moveToField(bool forward);
    bool isFieldNavigationOn() const { return m_fieldNavigation; }

    // Format and insert commands: the keys of the Format and Insert menus and of the shortcuts.
    void applyFormat(const QString &key);
    void insertElement(const QString &key);
    void toggleWrap(const QString &marker);
    void togglePrefix(const QString &prefix, bool skipBlankLines);
    void toggleHeadingLevel(int level);
    void insertImage();
    void insertLink();
    void insertTable(int columns, int rows);
    void insertWikilink();

    // Menus and text commands.
    void fillFormatActions(QMenu *menu);
    void fillInsertActions(QMenu *menu);
    void fillTextActions(QMenu *menu);
    void setHeadingLevel(int level);
    int currentHeadingLevel() const;
    bool isInsideMarker(const QString &marker) const;
    void transformLines(const std::function<QString(const QString &)> &fn);
    bool transformSelectionOrWord(const std::function<QString(const QString &)> &fn);
    void deleteLines();
    void duplicateLines();
    void moveLines(int direction);
    void moveLinesUp() { moveLines(-1); }
    void moveLinesDown() { moveLines(1); }

    // Task, list and table keys.
    bool continueListOnEnter();
    bool tableEnter();
    bool tableTab(bool forward);
    bool reflowTableAtCaret();
    bool tableLineRange(int line, int *first, int *last) const;
    void reflowTable(int first, int last, int caretLine, int caretCell);
    bool shiftListIndent(bool forward);

    // Extraction, footnotes, calculations and completion.
    using CalcResult = unitcalc::LineResult;
    QString extractSelectionToNote(const QString &name);
    void insertFootnote();
    void insertBlockAtCursor(const QString &text);
    void insertCodeBlock();
    CalcResult calculationFor(const QTextBlock &block) const;
    bool insertCalculation(const QTextBlock &block);
    int citationPrefixStart() const;
    int completerPopupWidth(QCompleter *completer, int maxRows) const;
    void onCompletionChosen(const QString &text);
    void showCalculationResult();
    QCompleter *completer() const { return m_completer; }

    // Links, tags and task boxes under a viewport point; the completion popup.
    QString linkTargetAt(const QPoint &pos) const;
    QString tagAt(const QPoint &pos) const;
    bool toggleTaskAt(const QPoint &pos);
    void updateCompletion();
    int wikilinkPrefixStart() const;
    MarkdownStickyScroll *stickyScroll() const { return m_sticky; }

    // IEditTarget
    void undo() override;
    void redo() override;
    void cut() override;
    void copy() override;
    void paste() override;

    // ITextTarget and IAiEditTarget
    bool isReadOnly() const override;
    bool findNext(const QString &text,
                  bool regex,
                  bool caseSensitive,
                  bool wholeWord,
                  bool forward,
                  bool fromSelectionStart,
                  bool wrap) override;
    void replaceCurrent(const QString &replacement) override;
    void replaceAll(const QString &text,
                    bool regex,
                    bool caseSensitive,
                    bool wholeWord,
                    const QString &replacement) override;
    FindPosition matchPosition(
        const QString &text, bool regex, bool caseSensitive, bool wholeWord, int limit) override;
    QString findSeed() const override;
    QList<FindHit>
    findAll(const QString &text, bool regex, bool caseSensitive, bool wholeWord) override;
    void replaceInSelection(const QString &text,
                            bool regex,
                            bool caseSensitive,
                            bool wholeWord,
                            const QString &replacement) override;
    int markAll(const QString &text, bool regex, bool caseSensitive, bool wholeWord) override;
    void clearMarks() override;
    int
    highlightMatches(const QString &text, bool regex, bool caseSensitive, bool wholeWord) override;
    void clearHighlights() override;
    void selectRange(int startLine, int startColumn, int endLine, int endColumn) override;

    QString selectedText() const override;
    void
    selectionRange(int *startLine, int *startColumn, int *endLine, int *endColumn) const override;
    void cursorPosition(int *line, int *column) const override;
    int lineCount() const override;
    QString lineText(int line) const override;
    QString text() const override;
    QString filePath() const override { return m_filePath; }
    QString workspaceRoot() const override { return m_workspaceRoot; }
    QString languageName() const override;
    void replaceSelection(const QString &text) override;
    void focusEditor() override;
    bool undoLastEdit() override;
    QWidget *viewport() const override;
    using QPlainTextEdit::cursorRect;
    QRect cursorRect() const override;
    QScreen *screen() const override;

    // TextSurface
    void caretPosition(int *line, int *column) const override;
    void goToLine(int line) override;
    bool hasSelection() const override;
    void selectionStats(int *characters, int *lines) const override;
    QStringConverter::Encoding encoding() const override;
    bool hasBom() const override;
    bool reloadWithEncoding(QStringConverter::Encoding encoding) override;
    bool isModified() const override;
    void setEncoding(QStringConverter::Encoding encoding) override;
    void setBom(bool bom) override;
    int lineEnding() const override;
    void setLineEnding(int code) override;
    bool canSetLanguage() const override { return false; }
    void setLanguage(const QString &) override {}

signals:
    void diffMarkerClicked(int line);
    void zoomChanged(double factor);
    void aiAssistRequested(int mode);
    void copyAsRequested(int format, const QString &selectionMarkdown, bool selection);
    void modifiedChanged(bool modified);
    void wikilinkActivated(const QString &target);
    // Ctrl+click on a Markdown link: its target as written.
    void linkActivated(const QString &href);
    void tagActivated(const QString &target);
    void fieldHintChanged(const QString &texto);
    void gestureRefused(const QString &motivo);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;

private:
    friend class MdFoldGutter;

    void onConfigChanged();
    void onCaretMoved();
    bool handleFieldKey(QKeyEvent *event);
    bool handleSmartKey(QKeyEvent *event);
    void askExtractSelection();
    QString markdownLinkTargetAt(const QPoint &pos, bool decode) const;
    void endFieldNavigation();
    void leaveFieldNavigationOnClick();
    void rehighlightDocument();
    void colourVisibleBlocks();
    void colourSlice();
    void setTextFromFile(const QString &text);
    bool writeTo(const QString &path);
    int sectionEnd(const QList<mdoutline::Heading> &outline, int entry) const;
    bool applyZoom(double factor);

    QString m_filePath;
    QString m_savedText;
    int m_encoding = QStringConverter::Utf8;
    bool m_writeBom = false;
    int m_lineEnding = 0;
    MarkdownHighlighter *m_highlighter = nullptr;
    bool m_highlighterAttached = true;
    QTimer *m_colourTimer = nullptr;
    int m_colourNext = 0;
    bool m_colouring = false;
    QCompleter *m_completer = nullptr;
    bool m_wikilinkCompleting = false;
    bool m_citationCompleting = false;
    bool m_calcCompleting = false;
    QStringList m_noteNames;
    QString m_noteNamesRoot;
    qint64 m_noteNamesLoadedAt = 0;
    MarkdownStickyScroll *m_sticky = nullptr;
    bool m_templateMode = false;
    bool m_fieldNavigation = false;
    int m_fieldBlock = -1;
    bool m_selectingField = false;
    MdFoldGutter *m_gutter = nullptr;
    QSet<int> m_addedLines;
    QSet<int> m_modifiedLines;
    QSet<int> m_deletedLines;
    MdOutlineTracker *m_outlineTracker = nullptr;
    QList<mdoutline::Heading> m_outline;
    bool m_outlineDirty = true;
    int m_outlineGeneration = 0;
    int m_outlineBlockCount = -1;
    int m_lastRevision = -1;
    QTimer *m_foldTimer = nullptr;
    int m_foldedCount = 0;
    QString m_workspaceRoot;
    bool m_centredColumn = false;
    bool m_typewriterScroll = false;
    int m_darkTheme = 0;
    double m_zoomFactor = 1.0;
    int m_wheelRemainder = 0;
    bool m_styleApplied = false;
    QFont m_appliedFont;
    MarkdownColors m_appliedColors;
    bool m_spellEnabled = false;
    QStringList m_spellLanguages;
    bool m_stickyEnabled = false;
    bool m_themeStyleActive = false;
    MarkdownColors m_themeColors;
    QFont m_themeFont;
    QList<QTextEdit::ExtraSelection> m_markSelections;
    QList<QTextEdit::ExtraSelection> m_highlightSelections;
    QString m_saveError;
};
