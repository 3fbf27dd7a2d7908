#pragma once

#include "codeintel/snippets/fieldtracker.h"
#include "codeintel/symbols/codeoutline.h"
#include "editors/code/codeeditorsettings.h"
#include "editors/code/codelex.h"
#include "editors/code/iaiedittarget.h"
#include "editors/code/itexttarget.h"
#include "editors/code/textsurface.h"
#include "window/viewapi/iprintable.h"
#include "window/viewapi/izoomable.h"

#include <Qsci/qsciscintillabase.h>

#include <QColor>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <vector>

class Minimap;
class QFileSystemWatcher;
class QMenu;
class QTimer;
class StickyScroll;

namespace editorconfig {
struct Settings;
}

namespace codeeditordetail {

// ITextTarget and IAiEditTarget both name selectRange with the same arguments but
// differ on focus; these adapters give each its own implementation.
class TextTargetBase : public ITextTarget
{
public:
    void selectRange(int startLine, int startColumn, int endLine, int endColumn) final
    {
        textTargetSelectRange(startLine, startColumn, endLine, endColumn);
    }

protected:
    virtual void textTargetSelectRange(int startLine, int startColumn, int endLine, int endColumn)
        = 0;
};

class AiEditTargetBase : public IAiEditTarget
{
public:
    void selectRange(int startLine, int startColumn, int endLine, int endColumn) final
    {
        aiSelectRange(startLine, startColumn, endLine, endColumn);
    }

protected:
    virtual void aiSelectRange(int startLine, int startColumn, int endLine, int endColumn) = 0;
};

} // namespace codeeditordetail

// The syntax-highlighting editor for code and text files, on Scintilla.
class CodeEditor : public QsciScintillaBase,
                   public TextSurface,
                   public codeeditordetail::TextTargetBase,
                   public codeeditordetail::AiEditTargetBase,
                   public IPrintable,
                   public IZoomable
{
    Q_OBJECT
    Q_INTERFACES(TextSurface IEditTarget ITextTarget IAiEditTarget)

public:
    // Margins, markers and indicators shared by the editor's features.
    enum Margin { LineNumberMargin = 0, SymbolMargin = 1, FoldMargin = 2, ChangeMargin = 3 };
    enum Marker {
        BookmarkMarker = 1,
        FollowLatestMarker = 10,
        FollowEarlierMarker = 11,
        ChangeAddedMarker = 12,
        ChangeModifiedMarker = 13,
        ChangeDeletedMarker = 14,
    };
    enum Indicator {
        OccurrenceIndicator = 8,
        MarkAllIndicator = 9,
        FindHighlightIndicator = 10,
        SpellIndicator = 11,
        DiagnosticErrorIndicator = 12,
        DiagnosticWarningIndicator = 13,
        BracketIndicatorFirst = 14,
        RangeMarkIndicator0 = 18,
        RangeMarkIndicator1 = 19,
        RangeMarkIndicator2 = 20,
        SnippetFieldIndicator = 21,
        RangeMarkIndicator3 = 22,
    };

    // A diagnostic shown as a squiggle: line and column count from 1 (column 0 or less for
    // none); warning 0 marks an error.
    struct Diagnostic
    {
        int line = 1;
        int column = 0;
        int warning = 0;
        int extra = 0;
        QString message;
        QString source;
    };

    // Colours for printing: six syntax colours, paper and text; `found` when they apply.
    struct PrintColorScheme
    {
        QList<QColor> syntax;
        QColor paper;
        QColor text;
        bool found = false;
    };

    explicit CodeEditor(QWidget *parent = nullptr);
    ~CodeEditor() override;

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
    // Called on a CodeEditor directly, selectRange keeps the focus where it is.
    using codeeditordetail::AiEditTargetBase::selectRange;

    QString selectedText() const override;
    void
    selectionRange(int *startLine, int *startColumn, int *endLine, int *endColumn) const override;
    void cursorPosition(int *line, int *column) const override;
    int lineCount() const override;
    QString lineText(int line) const override;
    QString text() const override { return allText(); }
    QString filePath() const override { return m_filePath; }
    QString workspaceRoot() const override { return m_workspaceRoot; }
    QString languageName() const override;
    void replaceSelection(const QString &text) override;
    void focusEditor() override;
    bool undoLastEdit() override;
    QWidget *viewport() const override;
    QRect cursorRect() const override;
    QScreen *screen() const override;

    // TextSurface
    void caretPosition(int *line, int *column) const override;
    void goToLine(int line) override;
    bool hasSelection() const override;
    void selectionStats(int *characters, int *lines) const override;
    QStringConverter::Encoding encoding() const override { return m_encoding; }
    bool hasBom() const override { return m_writeBom; }
    bool reloadWithEncoding(QStringConverter::Encoding encoding) override;
    bool isModified() const override;
    void setEncoding(QStringConverter::Encoding encoding) override;
    void setBom(bool bom) override;
    int lineEnding() const override;
    void setLineEnding(int code) override;
    bool canSetLanguage() const override { return true; }
    void setLanguage(const QString &key) override;

    // Paths
    void setFilePath(const QString &path);
    void setWorkspaceRoot(const QString &root) { m_workspaceRoot = root; }

    // Language and styling
    void applyLanguage();
    QString languageKey() const;
    QString displayName() const;
    void applyStyles();
    void applyRulers();
    QColor themeBackground() const;
    QColor themeForeground() const;
    QList<QColor> syntaxColours() const;
    static QColor changeMarkerColour(int kind, const QColor &background);
    void defineChangeMarker(int marker, int kind, int symbol);
    QByteArray dsxStageLabel(int line) const;
    void setCustomPalette(bool enabled,
                          const QList<QColor> &syntax,
                          const QColor &background,
                          const QColor &foreground);
    codelex::CustomLexer customLexerKind() const { return m_customLexerKind; }
    bool hasLexer() const { return m_hasLexer; }
    bool isDsxMode() const { return m_dsxMode; }

    // Search engine
    bool findFirst(const QString &text,
                   bool regex,
                   bool caseSensitive,
                   bool wholeWord,
                   bool wrap,
                   bool forward,
                   int line,
                   int column);
    bool findFrom(qint64 start, bool wrap);
    FindPosition
    countMatches(const QString &text, bool regex, bool caseSensitive, bool wholeWord, int limit);
    int markAllMatches(const QString &text,
                       bool regex,
                       bool caseSensitive,
                       bool wholeWord,
                       int indicator,
                       bool bookmarkLines,
                       int limit);
    QList<int> highlightedLines(int max) const;
    void clearMarkAllBookmarks();
    void clearDiagnostics();
    void clearChangeMarkers();
    void clearRangeMarks(int kind);
    void clearEolAnnotations();
    void layoutEolAnnotations();
    // Word with the parameter list of its signature, from the signature provider.
    QString signatureHint(const QString &word) const;
    void setSignatureProvider(std::function<QString(const QString &word)> provider)
    {
        m_signatureProvider = std::move(provider);
    }

    // Markers and range marks. Range indices are QString indices into the whole text.
    void setRangeMark(int kind, int startIndex, int endIndex, const QString &message);
    QStringList rangeMarkMessages() const { return m_rangeMarkMessages; }
    QString rangeMarkNote() const { return m_rangeMarkNote; }
    void applyRangeMarkColours();
    void setDiagnostics(const QList<Diagnostic> &list);
    QList<Diagnostic> diagnostics() const { return m_diagnostics; }
    void setChangeMarkers(const QList<int> &added,
                          const QList<int> &modified,
                          const QList<int> &deleted);
    void onMarginClick(long position, int margin);
    void toggleBookmarkAtCaret();
    void nextBookmark();
    void previousBookmark();
    void updateBracketColours();
    void setEolAnnotation(int line, const QString &text);
    QMap<int, QString> eolAnnotations() const { return m_eolAnnotations; }
    // What the annotation of a line would show once laid out: elided to the space right of the
    // line. Scintilla 3.10 cannot draw end-of-line annotations, so nothing is painted.
    QString eolAnnotationShown(int line) const { return m_eolAnnotationsShown.value(line); }

    // Spelling of the visible lines.
    void checkVisibleSpelling();

    // IZoomable
    bool canZoom() const override { return true; }
    ZoomRange zoomRange() const override;
    int zoomPercent() const override;
    void setZoomPercent(int percent) override;
    void zoomIn() override;
    void zoomOut() override;
    int fitMode() const override { return 0; }
    void setFitMode(int mode) override { Q_UNUSED(mode); }
    QMetaObject::Connection connectZoomChanged(QObject *context,
                                               std::function<void()> callback) override;

    // IPrintable
    bool canPrint(QString *reason) const override;
    PrintJobInfo printInfo() const override;
    int pageOrientation() const override { return 0; }
    bool useMargins() const override { return true; }
    int printThemeKind() const override { return 2; }
    bool isPrintThemeInUse(const QString &themeName) const override;
    int pageCount() const override { return -1; }
    bool render(pageprint::PagePainter &painter) override;
    using QWidget::render;
    bool printsItself() override { return false; }
    PrintColorScheme printColorScheme(const QString &themeName, const QColor &background) const;

    // Text access
    QString allText() const;
    void setAllText(const QString &text);
    void replaceTextKeepView(const QString &text);
    void insertAtCaret(const QString &text);
    void insertAt(int line, int column, const QString &text);
    void replaceLines(int startLine, int count, const QString &text);
    void goToLineColumn(int line, int column);
    QString wordAt(long position) const;
    QString wordAtCaret() const;
    int caretLineColumn(int *line, int *column) const;
    void selectionLineColumns(int *startLine, int *startColumn, int *endLine, int *endColumn) const;
    QString wordBeforeCaret() const;
    int utf16Index(long bytePos) const;
    long bytePosition(int utf16Index) const;
    long positionAt(int line, int column) const;

    // Encoding, line endings and indentation
    QString eolString() const;
    QString lineEndingNear(int line) const;
    void applyIndentation();
    void applyEditorConfigEncoding();
    void applySaveCleanup();
    void convertIndentation(bool toTabs);
    // The whole text as it would be saved; empty when the encoding cannot hold it.
    QByteArray encodedText() const;
    int incompleteTailLength(const QByteArray &bytes) const;
    void setIndentation(bool useTabs, int width);
    bool detectIndentation();
    bool isIndentationLocked() const { return m_indentationLocked; }
    bool isEditorConfigApplied() const { return m_editorConfigApplied; }

    // Files
    bool loadFile(const QString &path, QString *error = nullptr);
    bool loadBytes(const QByteArray &bytes, const QString &path);
    void setReadOnlyText(const QString &text, const QString &languageName);
    bool save(QString *error = nullptr);
    bool saveAs(const QString &path, QString *error = nullptr);
    bool writeTo(const QString &path, QString *error = nullptr);
    void setModified(bool modified);
    void refreshEditorConfig();
    void shareDocumentWith(CodeEditor *other);
    // The text as last loaded or saved.
    QString savedText() const;

    // Follow mode: a growing file shown read-only, its new lines marked.
    void setFollowMode(bool on);
    bool isFollowMode() const { return m_followMode; }
    void refreshFollowedFile();

    // Position of a bracket at or just before the caret, -1 when none; `match` gets its
    // partner or -1.
    long braceAtCaret(long *match) const;

    // Settings
    static void readCodeEditorConfig(CodeEditorConfig &config);
    const CodeEditorConfig &configSnapshot() const { return m_configSnapshot; }
    void applyConfig();
    void setContentThemeVariant(int variant);
    int contentThemeVariant() const { return m_contentThemeVariant; }
    int effectiveThemeVariant() const;
    void setRulersSuppressed(bool suppressed);
    bool rulersSuppressed() const { return m_rulersSuppressed; }
    // Lines the sticky header shows for a document line, outermost first; replaces the
    // choice by folds while set.
    using StickyLinesProvider = std::function<QList<int>(int line)>;
    void setStickyLinesProvider(StickyLinesProvider provider);
    const StickyLinesProvider &stickyLinesProvider() const { return m_stickyLinesProvider; }
    StickyScroll *stickyScroll() const { return m_stickyScroll; }
    Minimap *minimap() const { return m_minimap; }
    void setCompletionSymbols(const QStringList &symbols) { m_completionSymbols = symbols; }
    QStringList completionSymbols() const { return m_completionSymbols; }
    static QStringList allLanguageNames();
    static QString languageDisplayName(const QString &key);

    void updateLineNumberWidth();

    // ---- completion, snippets, typing aids, occurrences and the context menu

    // Kinds of completion entries; also the Scintilla image numbers of the popup.
    enum CompletionKind {
        WordKind = 1,
        KeywordKind = 2,
        SnippetKind = 3,
        SymbolKind = 4,
        FunctionKind = 5,
        VariableKind = 6,
        ClassKind = 7,
        ModuleKind = 8,
        OtherKind = 9,
    };
    // What an outside completion producer is handed; it sets `handled` when it showed its
    // own result already.
    struct CompletionRequest
    {
        QStringList items;
        QList<int> kinds;
        QString prefix;
        bool handled = false;
    };
    using CompletionProvider = std::function<bool(CompletionRequest &request)>;

    void setCompletionProvider(CompletionProvider provider)
    {
        m_completionProvider = std::move(provider);
    }
    void setSymbolSource(std::function<QStringList()> source)
    {
        m_symbolSource = std::move(source);
    }
    // The symbol list that code intelligence takes from the language server, which outlines
    // then use in place of the pattern outline; false while none is set.
    bool symbolsOverride(QList<codeoutline::Symbol> *symbols) const
    {
        if (m_hasSymbolsOverride && symbols)
            *symbols = m_symbolsOverride;
        return m_hasSymbolsOverride;
    }
    void setSymbolsOverride(const QList<codeoutline::Symbol> &symbols)
    {
        m_symbolsOverride = symbols;
        m_hasSymbolsOverride = true;
        emit symbolsOverrideChanged();
    }
    void clearSymbolsOverride()
    {
        if (!m_hasSymbolsOverride)
            return;
        m_hasSymbolsOverride = false;
        m_symbolsOverride.clear();
        emit symbolsOverrideChanged();
    }
    void setCompletionTrigger(std::function<bool(char32_t)> trigger)
    {
        m_completionTrigger = std::move(trigger);
    }
    void setContextMenuHook(std::function<void(QMenu *menu, int utf16Position)> hook)
    {
        m_contextMenuHook = std::move(hook);
    }
    // Submenus of the host view shown by the context menu; not owned.
    void setHostMenus(QMenu *first, QMenu *second, QMenu *third);
    // Opens the dialog that stores a new snippet (parent, body, language); the context menu
    // offers "Criar trecho a partir da seleção…" only once the settings install it.
    using SnippetCreator
        = std::function<void(QWidget *parent, const QString &body, const QString &language)>;
    static void setSnippetCreator(SnippetCreator creator);
    static bool hasSnippetCreator();

    void showCompletions();
    void showWordCompletions();
    static int completionKindForLsp(int lspKind);
    bool expandSnippetAtCaret();
    void endSnippet();
    bool isSnippetActive() const { return m_activeSnippet.active; }
    void
    updateCompletionList(const QStringList &items, const QString &prefix, const QList<int> &types);
    void
    showCompletionList(const QStringList &items, const QList<int> &types, const QString &prefix);
    void registerCompletionImages();
    void styleCompletionPopup();
    QStringList completionItems() const { return m_completionItems; }
    QList<int> completionTypes() const { return m_completionTypes; }
    QByteArray completionListBytes() const { return m_completionListBytes; }
    QString completionImageKey() const { return m_completionImageKey; }

    bool handleAutoClosePair(QKeyEvent *event);
    void autoIndentNewLine();
    bool goToMatchingBrace();
    void expandSelection();
    void shrinkSelection();

    void toggleComment(bool preferBlock);
    void selectCurrentField();
    void paintSnippetFields();
    void updateMirrors();
    void highlightSelectionOccurrences();
    void selectNextOccurrence();
    void selectAllOccurrences();
    bool selectToMatchingBrace();
    void reindentClosingBrace(long position);
    void showCallTipForCall();
    void showHover(int x, int y);
    bool showHoverText(int position, const QString &text);
    void showSignatureHelp(int position, const QString &text);
    QString occurrenceWord() const { return m_occurrenceWord; }

signals:
    void diffMarkerClicked(int line);
    void occurrenceCountChanged(int count, bool capped = false);
    void extractSelectionRequested(const QString &text);
    void aiAssistRequested(int mode);
    void goToDefinitionRequested(const QString &word, int bytePos);
    void findUsagesRequested(const QString &word);
    void renameOccurrencesRequested(const QString &word);
    void hoverRequested(int pos);
    void signatureHelpRequested(int pos);
    void modificationChanged(bool modified);
    void textChanged();
    void cursorPositionChanged(int line, int col);
    void selectionChanged();
    void linesChanged();
    void zoomChanged();
    void languageChanged();
    void snippetFieldChanged(int step, int steps);
    void indentationChanged();
    void symbolsOverrideChanged();

protected:
    void textTargetSelectRange(int startLine, int startColumn, int endLine, int endColumn) override;
    void aiSelectRange(int startLine, int startColumn, int endLine, int endColumn) override;
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    static const CodeEditorSettings &settings();
    static int eolModeForCode(int code);
    long send(unsigned int message, long wParam = 0, long lParam = 0) const;
    void showFoldMargin();
    void setEolMode(int scintillaMode);
    void markModifiedBySettings();
    void resetModified(bool rememberText);
    editorconfig::Settings editorConfigSettings() const;
    void restoreCaret(int line, int column);
    void putLoadedText(QString text);
    bool putLoadedUtf8(QByteArrayView utf8);
    void setAllUtf8(const char *data, qsizetype size);
    bool encodeDocument(QByteArray *bytes, QString *error) const;
    void defineFollowMarkers();
    void onModified(int modificationType);
    void onUpdateUi(int updated);
    void setSelectionBytes(long anchor, long caret);
    void rememberSearch(const QString &text, bool regex, bool caseSensitive, bool wholeWord);
    // Replaces every match in [start, end] as one undo step; returns the last
    // replacement's byte range, or (-1, -1).
    QPair<long, long> replaceLoop(long start, long end, const QString &replacement);

    QString m_filePath;
    // The saved text is the document itself until its first change after a load or save;
    // only then is it copied, as UTF-8, so an open file is held once.
    QByteArray m_savedCopy;
    bool m_savedIsDocument = false;
    QString m_workspaceRoot;
    QStringConverter::Encoding m_encoding = QStringConverter::Utf8;
    bool m_writeBom = false;
    bool m_modifiedBySettings = false;
    bool m_quietSavePoint = false;
    bool m_followMode = false;
    bool m_readOnlyBeforeFollow = false;
    qint64 m_followedSize = 0;
    QFileSystemWatcher *m_followWatcher = nullptr;
    QTimer *m_followTimer = nullptr;
    bool m_dsxMode = false;
    codelex::CustomLexer m_customLexerKind = codelex::None;
    bool m_languageOverridden = false;
    bool m_hasLexer = false;
    QString m_languageOverride;
    QString m_languageName;
    int m_contentThemeVariant = -1;
    bool m_usePalette = false;
    QList<QColor> m_syntaxPalette;
    QColor m_paletteBackground;
    QColor m_paletteForeground;
    QStringList m_completionSymbols;
    CodeEditorConfig m_configSnapshot;
    bool m_rulersSuppressed = false;
    StickyScroll *m_stickyScroll = nullptr;
    Minimap *m_minimap = nullptr;
    StickyLinesProvider m_stickyLinesProvider;
    bool m_lineNumbersShown = true;
    bool m_lineWidthUpdateQueued = false;
    bool m_indentationLocked = false;
    bool m_editorConfigApplied = false;
    bool m_trimTrailingValue = false;
    bool m_trimTrailingSet = false;
    bool m_finalNewlineValue = false;
    bool m_finalNewlineSet = false;
    QByteArray m_lastSearchPattern;
    int m_lastSearchFlags = 0;
    bool m_lastSearchForward = true;
    bool m_lastSearchWrap = true;
    bool m_lastSearchRegex = false;
    std::vector<int> m_markAllBookmarkHandles;
    QList<Diagnostic> m_diagnostics;
    QStringList m_rangeMarkMessages;
    QString m_rangeMarkNote;
    QMap<int, QString> m_eolAnnotations;
    QMap<int, QString> m_eolAnnotationsShown;
    std::function<QString(const QString &word)> m_signatureProvider;
    QTimer *m_spellTimer = nullptr;
    QTimer *m_bracketColourTimer = nullptr;
    int m_eolAnnotationStyle = -1;
    int m_lastCaretLine = -1;
    int m_lastCaretColumn = -1;

    // Completion, snippets, typing aids and occurrences.
    void connectEditingAids();
    void handleKeyPress(QKeyEvent *event);
    void onCharAdded(int ch);
    void onSnippetTextChanged(int modificationType, long position, long length);
    void selectExpanded(long anchor, long caret);
    void selectWordAroundCaret();
    QPointer<QMenu> m_hostMenus[3];
    std::function<void(QMenu *, int)> m_contextMenuHook;
    CompletionProvider m_completionProvider;
    bool m_skipCompletionProvider = false;
    std::function<QStringList()> m_symbolSource;
    QList<codeoutline::Symbol> m_symbolsOverride;
    bool m_hasSymbolsOverride = false;
    std::function<bool(char32_t)> m_completionTrigger;
    QHash<QString, snippets::Snippet> m_completionSnippets;
    QStringList m_completionItems;
    QList<int> m_completionTypes;
    QByteArray m_completionListBytes;
    QString m_completionImageKey;
    snippets::FieldTracker m_activeSnippet;
    bool m_updatingMirrors = false;
    bool m_mirrorUpdateQueued = false;
    QList<QPair<long, long>> m_selectionHistory;
    long m_lastExpandedAnchor = -1;
    long m_lastExpandedCaret = -1;
    QString m_occurrenceWord;
    bool m_highlightingOccurrences = false;
    int m_hoverPosition = -1;
};
