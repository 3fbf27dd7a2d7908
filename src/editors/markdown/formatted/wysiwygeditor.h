#pragma once

#include "app/themes/markdowncolors.h"
#include "documents/export/docwrite.h"
#include "editors/code/iaiedittarget.h"
#include "editors/code/itexttarget.h"
#include "editors/code/textsurface.h"
#include "editors/markdown/insert/insertcatalog.h"

#include <QDate>
#include <QFont>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QRectF>
#include <QSet>
#include <QTextBlock>
#include <QTextEdit>
#include <QVariant>

#include <array>
#include <functional>

class QCompleter;
class QContextMenuEvent;
class QKeyEvent;
class QMenu;
class QPainter;
class QTextTable;
class QTextTableCell;
class QTimer;
class SlashMenu;
class WysiwygSpellHighlighter;
class WysiwygStickyScroll;
struct ContentTheme;

// Edits a Markdown note in formatted form: a QTextEdit over a document that the converter fills
// from the note's Markdown and writes back to it. Also serves, read-only, as the reading view.
// The class is split into files by feature: frame (this file's .cpp), interfaces, theme and
// restyling, folding, drawn blocks, keys, inline markup, lists and line commands, format and
// insert actions with the input rules and the slash menu, completion and calculation,
// template fields, tables.
class WysiwygEditor : public QTextEdit, public TextSurface, public ITextTarget, public IAiEditTarget
{
    Q_OBJECT
    Q_INTERFACES(TextSurface ITextTarget IAiEditTarget)

public:
    explicit WysiwygEditor(QWidget *parent = nullptr);
    ~WysiwygEditor() override;

    // ---- loading
    // Builds a new document from `markdown` and installs it; the load is never an undo step and
    // never marks the note as changed.
    void loadMarkdown(const QString &markdown);
    void installDocument(QTextDocument *document);
    // Callout headers and container lines keep their Markdown but show a title.
    static void applyCalloutTitles(QTextDocument *document);
    // Container markers without a partner get a flag, so they can be drawn as faults.
    static void flagUnmatchedContainers(QTextDocument *document);
    // Drawn fences, display formulas, month calendars and inline formulas become generated
    // units that keep the Markdown they stand for.
    void expandGeneratedForEditing(QTextDocument *document);
    // The text prepared for reading; the text unchanged until reading preparation is built.
    QString expandForReading(const QString &markdown) const { return markdown; }

    // In reading mode the text as loaded; otherwise the document written back to Markdown.
    QString markdown() const;

    // ---- settings the note tab gives
    void setContentStyle(const ContentTheme &style);
    void setReadingMode(bool on);
    bool isReadingMode() const { return m_readingMode; }
    void setReadingColumn(bool on);
    bool readingColumn() const { return m_readingColumn; }
    QMargins readingMargins() const { return viewportMargins(); }
    void setTypewriterScrolling(bool on);
    bool typewriterScrolling() const { return m_typewriter; }
    void setZoomFactor(double factor);
    double zoomFactor() const { return m_zoom; }
    void setBaseDirectory(const QString &directory);
    QString baseDirectory() const { return m_baseDirectory; }
    // Restyles the calendar tables of the document for `day`.
    void markCalendarsToday(const QDate &day);
    void setFilePath(const QString &path) { m_filePath = path; }
    void setWorkspaceRoot(const QString &root) { m_workspaceRoot = root; }
    void setSourceSurface(TextSurface *surface) { m_sourceSurface = surface; }
    TextSurface *sourceSurface() const { return m_sourceSurface; }
    void setTemplateSyntaxShown(bool on) { m_templateSyntaxShown = on; }
    // While the note is a template its date placeholders are highlighted.
    void setTemplateFieldHighlighting(bool on);
    bool templateFieldHighlighting() const { return m_templateFields; }
    bool inputRulesActive() const { return m_inputRules; }

    // ---- headings and block edits
    void toggleHeadingLevel(int level);
    void setHeadingLevel(int level);
    int currentHeadingLevel() const;
    void beginBlockEdit(int position);
    void beginDrawnBlockEdit(int position);
    void endBlockEdit();
    void restoreCaretAfterBlockEdit();
    int blockBeingEdited() const { return m_blockBeingEdited; }
    // The edited object is a formula picture inside a line, not a block of its own.
    bool isDrawnBlockEdit() const { return m_drawnBlockEdit; }
    QString drawnBlockSourceAt(int position) const;

    // ---- generated units and the source of drawn blocks
    struct GeneratedCarry
    {
        int quoteLevel = 0;
        bool firstFlag = false;
        QVariant sourceLine;
    };
    // Marks the blocks from `from` to `to` as one unit; answers the block after it.
    QTextBlock markGenerated(QTextDocument *document,
                             int from,
                             int to,
                             const QString &source,
                             const GeneratedCarry &carry);
    // The Markdown a drawn block stands for; empty for any other block.
    QString blockSourceMarkdown(const QTextBlock &block) const;
    static QTextBlock generatedItemStart(const QTextBlock &block);
    // Removes a whole unit after the removal confirmation.
    bool removeGeneratedUnit(const QTextBlock &block);
    void deleteSelectionClearingGenerated();
    // Removes the cursor's selection; a generated unit's properties left on the block go with it.
    static void removeSelectionClearingGenerated(QTextCursor &cursor);
    struct BlockSourceParts
    {
        QString head;
        QString body;
        QString tail;
        QString kind;
    };
    static BlockSourceParts splitBlockSource(const QString &source);
    static QString blockSource(const QString &kind, const QString &body);
    // Redraws the edited block from `source` without changing its Markdown; false when it
    // does not draw.
    bool previewBlockSource(const QString &source);
    bool previewCalendar(const QTextBlock &block, const QString &body);
    // Writes `source` into the edited block as one undo step; an empty one removes it.
    void applyBlockSource(const QString &source);
    void applyInlineFormulaSource(const QString &source);
    void undoPreviewSteps();

    // ---- chips over a drawn block: delete, copy its Markdown, open it in the block bar
    struct DrawnBlockChips
    {
        QRectF copy;
        QRectF remove;
        QRectF edit;
        bool valid = false;
    };
    DrawnBlockChips drawnBlockChips(const QTextBlock &block,
                                    QTextDocument *document,
                                    const QPointF &offset,
                                    double width) const;
    QTextBlock drawnBlockAt(const QPoint &point, bool *onCopy, bool *onDelete, bool *onEdit) const;
    void paintDrawnBlockChips(QPainter *painter,
                              QTextDocument *document,
                              const QPointF &offset,
                              double width) const;
    void copyBlockSource(const QTextBlock &block);
    int hoveredDrawnBlock() const { return m_hoveredDrawn; }

    // ---- theme, fonts, code colouring and restyling
    // Colours and font in force, zoom applied; runs on `target` or the editor's own document.
    void applyTheme(QTextDocument *target = nullptr);
    MarkdownColors contentColors() const { return m_colors; }
    QFont contentFont() const { return m_font; }
    QLocale documentLocale() const { return m_locale; }
    void restyleRange(int first, int last);
    void highlightCodeBlocks(int first, int last);
    QList<QColor> syntaxColors() const;
    void setCodeBlockLanguage(const QTextBlock &first, const QString &languageId);
    void restyleBlock(const QTextBlock &block, const QColor &boxColor = QColor());
    void styleInlineKind(QTextCharFormat &format, int kind) const;
    static bool sameLook(const QTextCharFormat &a, const QTextCharFormat &b);
    QTextCharFormat headingCharFormat(int level) const;
    void syncTypingFormat(const QTextBlock &block);
    static QColor calloutColorOf(const QTextBlock &block, bool dark);
    static QColor calloutTitleColor(const QTextBlock &block, bool dark);
    static QColor boxColorAt(const QTextBlock &block, bool dark);
    struct BoxMarkers
    {
        bool opens = false;
        bool closes = false;
        QColor color;
        // The block's last marker is a closing one: a box opened and closed in one paragraph
        // does not reach the blocks below.
        bool endsClosed = false;
    };
    static BoxMarkers boxMarkersIn(const QTextBlock &block, bool dark);
    static QColor boxColorOf(const QString &line, bool dark);
    static bool continuesBox(bool code, const QTextBlock &neighbour);
    bool isDarkTheme() const;
    static int quoteLevelOf(const QTextBlock &block);
    static QTextFragment fragmentAt(const QTextBlock &block, int position);

    // ---- heading outline and folding (headings addressed by their index among the headings)
    const QList<QTextBlock> &headingBlocks() const;
    void applyFolding();
    void toggleFold(int headingIndex);
    void setCaretSectionFolded(bool folded);
    void setAllFolded(bool folded);
    QList<int> foldedHeadings() const;
    void setFoldedHeadings(const QList<int> &indexes);
    void revealBlock(const QTextBlock &block);
    int foldMarkerAt(const QPoint &viewportPoint) const;
    void paintFoldMarkers(QPainter *painter,
                          const QPointF &offset,
                          const QRectF &clip,
                          int firstPosition,
                          int lastPosition) const;
    WysiwygStickyScroll *stickyStrip() const { return m_sticky; }
    WysiwygSpellHighlighter *spellHighlighter() const { return m_spell; }
    bool spellCheckingEnabled() const { return m_spellEnabled; }

    // ---- drawn blocks
    struct DrawnSource
    {
        QString body;
        bool display = false;
        QString kind;
    };
    using DrawingFn = std::function<docwrite::Picture(const QString &kind, const QString &source)>;
    using MathPictureFn = std::function<docwrite::Picture(const QString &formula, bool display)>;
    static QString fenceKind(const QString &info);
    static QString fencedParagraph(const QString &text, QString *kind);
    DrawnSource drawnSourceOf(const QString &text) const;
    QImage drawnImage(const DrawnSource &source) const;
    // The Markdown of a fenced block from the document, with the note's own fence.
    static QString fenceSource(const QTextBlock &firstLine, const QStringList &lines);
    void rememberDrawnImages(const QTextBlock &block, const QString &source);
    static QString sha1Hex(const QString &text);
    static DrawingFn drawingForExport(const MarkdownColors &colors, const QFont &font, bool light);
    MathPictureFn mathForExport(bool light) const;
    static docwrite::Picture pictureFromImage(const QImage &image, double baseline);
    DrawingFn drawingExporter(bool light) const;
    QString generatedFingerprint(const QString &imageName) const
    {
        return m_generatedFingerprints.value(imageName);
    }

    static bool confirmBlockRemoval(const QString &text);
    std::function<bool(const QString &)> blockRemovalConfirmation;

    // ---- TextSurface
    void caretPosition(int *line, int *column) const override;
    int lineCount() const override;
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
    QString languageName() const override;
    bool canSetLanguage() const override;
    void setLanguage(const QString &key) override;

    // ---- IEditTarget and ITextTarget
    void undo() override;
    void redo() override;
    void cut() override;
    void copy() override;
    void paste() override;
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

    // ---- IAiEditTarget
    QString selectedText() const override;
    void
    selectionRange(int *startLine, int *startColumn, int *endLine, int *endColumn) const override;
    void cursorPosition(int *line, int *column) const override;
    QString lineText(int line) const override;
    QString text() const override;
    QString filePath() const override { return m_filePath; }
    QString workspaceRoot() const override { return m_workspaceRoot; }
    void replaceSelection(const QString &text) override;
    void focusEditor() override;
    bool undoLastEdit() override;
    QWidget *viewport() const override { return QTextEdit::viewport(); }
    QRect cursorRect() const override { return QTextEdit::cursorRect(); }
    QScreen *screen() const override { return QWidget::screen(); }
    using QTextEdit::cursorRect;

    // A selection that reaches into a block standing for generated content.
    bool selectionTouchesGenerated(const QTextCursor &cursor) const;
    // Every generated unit the selection touches lies wholly inside it.
    bool selectionCoversWholeGenerated(const QTextCursor &cursor) const;
    // The skip test for replacements: a match inside generated content.
    std::function<bool(const QTextCursor &)> skipGenerated() const;
    // The selection as Markdown.
    QString markdownOfSelection() const;
    // Markdown put in at the caret, replacing the selection, in one undo step.
    void insertMarkdown(const QString &markdown);

    // ---- keyboard
    bool isFormatShortcut(const QKeyEvent *event) const;
    bool keyTouchesGenerated(const QKeyEvent *event) const;
    // Moves the caret out of generated content, to the next ordinary block.
    void leaveGeneratedContent();
    bool deletesBoxClose(const QKeyEvent *event) const;
    // Tab and Shift+Tab in a table; false when the caret is not in an ordinary table.
    bool moveToNeighbourCell(bool forward);
    void insertTableRowAndEnter(QTextTable *table, int row, int column);
    void insertSoftBreak();
    void pastePlainText();
    static bool isGeneratedBlock(const QTextBlock &block);

    // ---- inline markup
    bool refuseInlineMarkup(bool bold);
    void toggleBold();
    void toggleItalic();
    void toggleStrikeOut();
    void toggleInlineCode();
    void toggleMark(const QString &marker);
    void wrapSelectionInMarker(const QString &marker);
    int inlineKindAtCaret() const;
    // The format without any inline markup: typed text does not continue a link or an item.
    static QTextCharFormat plainCharFormat(const QTextCharFormat &format);
    bool atFormattedSpanEnd(const QTextCursor &cursor) const;
    bool unwrapFormulaBeforeCaret();
    bool unwrapSpanBeforeCaret();

    // ---- lists, tasks, block toggles and line commands
    bool indentListItems(bool deeper);
    void removeFromList(QTextCursor &cursor);
    void makeBulletList();
    void makeNumberedList();
    void makeQuote();
    void toggleBulletList();
    void toggleNumberedList();
    void toggleQuote();
    void toggleCodeBlock();
    void toggleTask();
    void moveLine(bool up);
    void duplicateLine();
    void deleteLine();

    // ---- input rules and slash menu
    bool applyInputRule(QChar typed);
    void updateSlashMenu(QChar typed, bool hadSelection);
    void showSlashMenu();
    void hideSlashMenu();
    SlashMenu *slashMenu() const { return m_slashMenu; }
    int slashPosition() const { return m_slashPosition; }

    // ---- table operations
    bool caretInEditableTable() const;
    bool caretInTableHeader() const;
    void styleTable(QTextTable *table);
    void insertTable(int rows, int columns);
    void insertTableRow(bool below);
    void insertTableColumn(bool right);
    void removeTableRow();
    void removeTableColumn();
    void removeTable();
    void moveTableRow(bool up);
    void moveTableColumn(bool left);
    void moveTableRowTo(int from, int to);
    void moveTableColumnTo(int from, int to);
    // kind: 0 default, 1 left, 2 centre, 3 right.
    void setTableColumnAlignment(int kind);
    int tableColumnAlignment() const;
    void fillTableMenu(QMenu *menu);
    QTextCursor cellContentCursor(const QTextTableCell &cell) const;
    void
    swapCellContents(QTextTable *table, const QTextTableCell &first, const QTextTableCell &second);
    void swapColumnFormats(QTextTable *table, int first, int second);

    // ---- template fields
    QList<QTextCursor> templateFields() const;
    QStringList templateFieldOptions(const QTextCursor &field) const;
    // number -1: found among the fields.
    void selectTemplateField(const QTextCursor &field, int number, int count);
    void focusTemplateField(const QTextCursor &field) { selectTemplateField(field, -1, 0); }
    bool gotoTemplateField(bool forward);
    // The field under a viewport point, or a null cursor.
    QTextCursor templateFieldAt(const QPoint &point) const;
    bool showTemplateFieldOptions(const QTextCursor &field, const QPoint &globalPoint);
    void refreshDatePlaceholders();
    // Outlines the fields and the highlighted placeholders of the visible blocks.
    void paintFieldOutlines(QPainter *painter,
                            const QTextBlock &first,
                            const QPointF &offset,
                            const QRectF &visible) const;
    bool templateNavigationActive() const { return m_editHintActive; }

    // ---- completion, calculation and the formula hint
    bool completionPopupVisible() const;
    QCompleter *completer();
    int wikilinkQueryStart() const;
    int citationQueryStart() const;
    void updateCompleter();
    struct Calculation
    {
        int status = 1; // 0 result, 1 nothing to calculate, 2 error
        QString text;
        int insertColumn = -1;
        int blockPosition = -1;
    };
    Calculation calculationAt(int position) const;
    bool insertCalculationResult(int position);
    void offerCalculation();
    int formulaAtCaret() const;
    // Position of the drawn block that holds the caret, or -1.
    int drawnBlockAtCaret() const;
    void updateFormulaHint();

    // ---- format and insert actions
    void fillFormatActions(QMenu *menu);
    void fillInsertActions(QMenu *menu);
    // The slash menu's entries: the catalogue without what this editor cannot insert yet.
    QList<insertcatalog::Item> slashItems() const;
    void runFormatAction(const QString &key);
    bool runInsertAction(const QString &key);
    void executeSlashCommand(const QString &key);
    // Markdown put in as blocks of their own below the caret's text.
    void insertMarkdownBlock(const QString &markdown);
    void selectPlaceholder(int position, const QString &text);
    void setTaskItem();
    void setCodeBlock();
    void insertHorizontalRule();
    // Inserts or edits the link at the caret through a dialog.
    void insertLink();
    bool selectLinkAt(QTextCursor &cursor) const;
    void removeLink();

signals:
    void zoomChanged(double factor);
    void aiAssistRequested(int mode);
    void copyAsRequested(int format, const QString &selectionMarkdown, bool selection);
    void editHintChanged(const QString &texto);
    void wikilinkActivated(const QString &target);
    void tagActivated(const QString &tag);
    void linkActivated(const QString &href);
    void hoveredLinkChanged(const QString &href);
    void editBlockRequested(int pos);
    void inlineMarkupNeedsOneBlock();
    void boxCloseIsProtected();
    void gestureRefused(const QString &motivo);
    void boxDissolved();
    void blockEditFinishRequested();
    void blockSourceClicked(const QString &alvo, int ordinal);
    void generatedSkipped(int quantas);
    void modificationChanged(bool changed);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    void insertWikilinkCompletion(const QString &name);
    void updateHoverCursor();
    void applyReadingMargins();
    void centerCaretLine();
    void settingsChanged();
    void storeZoom(double factor);
    void caretMoved();
    void refreshExtraSelections();
    int addMarks(const QString &text,
                 bool regex,
                 bool caseSensitive,
                 bool wholeWord,
                 const QColor &colour,
                 QList<QTextEdit::ExtraSelection> *list,
                 int limit);
    QTextDocument *styledDocument() const;
    std::function<QImage(const QString &)> mermaidRenderer(double scale) const;
    std::function<QImage(const QString &)> smilesRenderer(double scale) const;
    std::function<QImage(const QString &, bool)> mathRenderer(double scale) const;
    std::function<QImage(const QString &, const QString &)> fenceRedrawer(double scale) const;
    QFont zoomedFont() const;
    double widestImage() const;
    // The chip under the pointer: true when it is on one of the chips.
    bool hoverDrawnBlock(const QPoint &point);
    bool pressDrawnBlockChip(const QPoint &point);

    int m_lastCaretBlock = -1;
    int m_wheelRemainder = 0;
    bool m_spellEnabled = false;
    bool m_stickyEnabled = false;
    mutable QList<QTextBlock> m_headingList;
    mutable int m_headingRevision = -1;
    mutable const QTextDocument *m_headingDocument = nullptr;
    QSet<int> m_foldedHeadings;
    TextSurface *m_sourceSurface = nullptr;
    QString m_filePath;
    QString m_workspaceRoot;
    QString m_baseDirectory;
    MarkdownColors m_colors;
    QFont m_font;
    bool m_ownColorsSet = false;
    MarkdownColors m_ownColors;
    bool m_ownSyntaxSet = false;
    QList<QColor> m_ownSyntax;
    QFont m_ownFont;
    MarkdownColors m_lastColors;
    QFont m_lastFont;
    QList<QColor> m_lastSyntax;
    bool m_styleApplied = false;
    int m_hoveredFold = -1;
    int m_blockBeingEdited = -1;
    int m_lastEditedBlock = -1;
    int m_blockEditUndoSteps = 0;
    bool m_drawnBlockEdit = false;
    int m_generatedUnitCounter = 0;
    int m_hoveredDrawn = -1;
    int m_copiedDrawn = -1;
    bool m_chipCursor = false;
    QTimer *m_copyFeedback = nullptr;
    QLocale m_locale;
    QHash<QString, QString> m_generatedFingerprints;
    int m_drawnImageCounter = 0;
    int m_pendingChangeStart = -1;
    double m_zoom = 1.0;
    bool m_inputRules = true;
    bool m_readingColumn = false;
    bool m_typewriter = false;
    WysiwygStickyScroll *m_sticky = nullptr;
    bool m_templateFields = false;
    bool m_templateSyntaxShown = false;
    QList<QTextEdit::ExtraSelection> m_baseSelections;
    bool m_editHintActive = false;
    int m_editHintBlock = -1;
    bool m_editHintPlacing = false;
    bool m_readingMode = false;
    QString m_readingMarkdown;
    QTimer *m_resizeTimer = nullptr;
    QList<QTextEdit::ExtraSelection> m_marks;
    QList<QTextEdit::ExtraSelection> m_secondMarks;
    WysiwygSpellHighlighter *m_spell = nullptr;
    SlashMenu *m_slashMenu = nullptr;
    QCompleter *m_completer = nullptr;
    QTimer *m_templateTimer = nullptr;
    bool m_calcCompleting = false;
    // 0 none, 1 note names, 2 citation keys.
    int m_completionList = 0;
    int m_formulaHint = -1;
    int m_slashPosition = -1;
    // Set while a theme pass styles a document that is not installed yet.
    QTextDocument *m_styleTarget = nullptr;
};
