#pragma once

#include "window/viewapi/contenttheme.h"
#include "window/viewapi/contentthemehost.h"
#include "window/viewapi/iaisurface.h"
#include "window/viewapi/ifiletab.h"
#include "window/viewapi/iprintable.h"
#include "window/viewapi/izoomable.h"

#include <QIcon>
#include <QList>
#include <QMetaObject>
#include <QPair>
#include <QWidget>

#include <functional>
#include <memory>

class BlockEditBar;
class IAiEditTarget;
class IEditTarget;
class LinksPanel;
class MarkdownEditor;
class MarkdownPreview;
class OutlinePanel;
namespace layoutprofile {
struct Profile;
}
class PropertiesNotePanel;
class QMenu;
class QSplitter;
class QStackedWidget;
class QTimer;
class QToolBar;
class QToolButton;
class QAction;
class QButtonGroup;
class QDialog;
class QLabel;
class QTextCharFormat;
class TextSurface;
class WysiwygEditor;

// The tab page of one Markdown note. The source editor holds the note's text in every mode; the
// reading view is a rendering of it. Modes: 0 source editor, 1 source beside the reading view,
// 2 reading view alone, 3 formatted editor. The formatted editor edits a document loaded from
// the source text and writes its Markdown back into the source editor, which saves the note.
class MarkdownView : public QWidget,
                     public IFileTab,
                     public IZoomable,
                     public IPrintable,
                     public ContentThemeHost,
                     public IAiSurface
{
    Q_OBJECT

public:
    enum Mode { EditorMode = 0, BothMode = 1, ReadingMode = 2, FormattedMode = 3 };

    // The window builds the view, then calls `load` (deleting the view when it fails) and
    // `setWorkspaceRoot`.
    explicit MarkdownView(QWidget *parent = nullptr);
    ~MarkdownView() override;

    // Text and file.
    bool loadFile(const QString &path);
    bool load(const QString &path) { return loadFile(path); }
    bool loadBytes(const QByteArray &bytes, const QString &path);
    QString markdownText();
    QByteArray encodedBytes();
    void replaceText(const QString &text);
    bool writeToDisk();
    void setModified(bool modified);
    // Why the last save failed.
    QString saveError() const;
    void setWorkspaceRoot(const QString &root);
    QString workspaceRoot() const { return m_workspaceRoot; }
    bool isInTemplatesFolder() const;

    // Modes.
    void setMode(int mode);
    int mode() const { return m_mode; }
    int splitRatio() const { return m_splitRatio; }
    void setReadOnly(bool on, const QString &reason = QString());
    bool isReadOnlyLocked() const { return m_readOnly; }
    QString readOnlyReason() const { return m_readOnlyReason; }
    bool focusEditor();

    MarkdownEditor *sourceEditor() const { return m_source; }
    // Null until a mode that shows it is first entered.
    MarkdownPreview *readingView() const { return m_reading; }
    WysiwygEditor *formattedEditor() const { return m_formatted; }
    // Null while the view has no toolbar.
    QToolBar *toolbar() const { return m_toolbar; }

    // Exports. The menu is filled once; `view` is asked for the note to act on when an entry is
    // triggered (the window passes its current note).
    static void populateExportMenu(QMenu *menu, const std::function<MarkdownView *()> &view);
    void exportPandocFormat(const QString &format, const QString &suffix, const QString &label);
    // Converts the note with pandoc in the background; `done` runs once on the GUI thread,
    // also when the tab is gone meanwhile.
    void exportPandocAsync(const QString &format,
                           const QString &target,
                           std::function<void(bool ok)> done);
    // Why the last export failed.
    QString exportError() const { return m_exportError; }
    // The note text handed to exports: the source without its comments.
    QString exportSourceText() const;

    // The window's theme refined by the theme the note sets in its front matter.
    void applyNoteTheme();
    // A theme the note names that no preset or catalogue holds; empty when none.
    QString missingNoteTheme() const { return m_missingTheme; }

    // What the window's menus and status bar act on.
    IEditTarget *editTarget() const;
    IAiEditTarget *aiEditTarget() const;
    TextSurface *textSurface() const;
    void setAllFolded(bool folded);
    bool canFold() const;
    // Headings go to the formatted editor in its mode, else to the source; emphasis to the source.
    bool canSetHeadingLevel() const;
    void setHeadingLevel(int level);
    bool canWrapSelection() const;
    void wrapSelection(const QString &marker);
    // Block editing in the formatted mode: a drawn block opens in the bar under the editor,
    // the rest of the note is locked, and closing the bar writes the block back.
    bool isEditingBlock() const;
    BlockEditBar *blockEditBar() const { return m_blockBar; }
    void openBlockEdit(int position);
    void showBlockEditBar(const QString &markdown);
    void finishBlockEdit();
    void deleteEditedBlock();
    void changeBlockKind(const QString &kind);
    void previewBlockSource(const QString &markdown);
    // Bold, italic, strike-out or another inline marker on the selection of the editor shown.
    void toggleInlineMarker(const QString &marker);
    // Whether the window runs the toolbar's AI requests; the AI button shows only then.
    void setAiAvailable(bool on);
    // Recolours monochrome toolbar icons for a dark palette.
    void retintToolbarIcons();
    // Disables the editing controls in the reading mode and while the note is locked.
    void updateEditLock();
    int currentHeadingOrdinal() const;
    bool selectFirstTemplateField();

    // In-note navigation: a 1-based source line (selecting `term` in it when given), a heading
    // by its ordinal in the reading view or the formatted editor, a source line shown in the
    // editor of the mode.
    void goToLine(int line, const QString &term = QString());
    bool goToHeading(int ordinal);
    void showSourceLine(int line, bool focus);

    // The outline panel beside the note; null until first shown.
    OutlinePanel *outlinePanel() const { return m_outline; }
    void setOutlineShown(bool on);
    void refreshOutline();
    void followOutline();

    // The front-matter properties panel beside the note; null until first shown.
    PropertiesNotePanel *propertiesPanel() const { return m_props; }
    void setPropertiesShown(bool on);
    void refreshProperties();
    // Rewrites only the front matter's lines through `transform`, as one undo step.
    void editFrontMatter(const std::function<QString(const QString &)> &transform);
    // The edit of a property from elsewhere: 2 while a block is edited (nothing changed), 1 when
    // the transform changes nothing, 0 when applied.
    int applyFrontMatterEdit(const std::function<QString(const QString &)> &transform);
    // Writes the colours of the theme the note names into its front matter.
    void customizeNoteTheme();

    // The note's connections beside it (backlinks, outgoing links, mentions); null until first
    // shown.
    LinksPanel *linksPanel() const { return m_links; }
    void setLinksShown(bool on);

    // The template bar under the toolbar, shown while the note lies in a templates folder.
    void updateTemplateBar();
    void showTemplatePreview();
    QDialog *createTemplatePreviewDialog();
    bool showsTemplateFields() const { return m_showTemplateFields; }

    // Chapters of the binder that holds the note: position, neighbours and missing chapters.
    void updateChapterBar();
    void goToAdjacentChapter(int step);
    void createMissingChapters();
    void openChapterEntry(const QString &name);

    // IFileTab
    QString filePath() const override;
    QString title() const override;
    bool isModified() const override;
    bool save() override;
    bool canSaveAs() const override { return true; }
    bool saveTo(const QString &path) override;
    QString defaultSuffix() const override { return QStringLiteral(".md"); }
    bool setFilePath(const QString &path) override;
    QString kindLabel() const override;
    QJsonObject fileTabViewState() const override;
    void fileTabApplyViewState(const QJsonObject &state) override;
    bool prepareClose() override;
    bool keepLoaded() const override { return false; }

    // IZoomable
    ZoomRange zoomRange() const override;
    int zoomPercent() const override;
    void setZoomPercent(int percent) override;
    void zoomIn() override;
    void zoomOut() override;
    QMetaObject::Connection connectZoomChanged(QObject *context,
                                               std::function<void()> callback) override;

    // IPrintable
    bool canPrint(QString *reason) const override;
    PrintJobInfo printInfo() const override;
    int printThemeKind() const override { return 1; }
    bool isPrintThemeInUse(const QString &themeId) const override;
    bool render(pageprint::PagePainter &painter) override;
    // Print colours: the named style, or the applied theme made light when it would paint the
    // page dark. `changed` tells whether the result differs from the applied theme.
    ContentTheme printTheme(const QString &styleName, bool *changed = nullptr) const;
    // The applied theme's text is light: its page would be dark.
    bool isDarkCanvas() const;
    // Prints the reading view's document onto the painter's pages.
    bool printWithReader(pageprint::PagePainter &painter);
    // The page choices of a PDF written from the note; the export menu sets them.
    struct PdfChoices
    {
        int paper = 0; // 1 Letter, anything else A4
        bool pageNumbers = false;
        bool wideMargins = false;
    };
    void setPdfChoices(const PdfChoices &choices) { m_pdfChoices = choices; }
    // Writes the reading view's content to a PDF file through a temporary file beside it; the
    // target is untouched on failure. Callers load the reading view first.
    bool writePdf(const QString &pdfPath, const QString &title, const QString &noteText);
    // Loads another note into the reading view and writes it as a PDF with default choices.
    bool writePdfFor(const QString &noteText, const QString &notePath, const QString &pdfPath);
    // Whether the note follows an academic layout norm, filling `out` when it does; answers
    // from the last look-up for the same front matter within two seconds.
    bool layoutProfileFor(const QString &markdown, layoutprofile::Profile *out);
    bool
    layoutProfileFor(const QString &markdown, const QString &notePath, layoutprofile::Profile *out);
    using QWidget::render;

    // ContentThemeHost
    void applyContentTheme(const ContentTheme &theme) override;

    // IAiSurface
    QString aiSurfaceKind() const override;
    aicontext::SurfaceContext aiSurface() const override;

signals:
    void modifiedChanged(bool modified);
    void typstPdfFinished(const QString &typPath, const QString &pdf, const QString &erro);
    void wikilinkActivated(const QString &target);
    void tagActivated(const QString &tag);
    void openNote(const QString &absolutePath);
    void openNoteAt(const QString &absolutePath, int line, const QString &term);
    void openThemeList();
    void aiAssistRequested(int mode);
    void aiSetupRequested();
    void askVaultRequested();
    void statusMessage(const QString &text);
    void historyRequested();
    void linkActivated(const QString &href);
    void hoveredLinkChanged(const QString &href);
    void surfaceCursorMoved();
    void surfaceSelectionChanged();
    void surfaceTextChanged();

protected:
    void changeEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void cycleMode();
    void captureSplitRatio();
    void applySplitRatio();
    void ensureReadingView();
    void ensureFormattedEditor();
    void buildBlockEditBar();
    void loadFormattedEditor();
    void loadFormattedOrSource();
    // Larger notes open in the source editor: the formatted document would hold the GUI for
    // seconds.
    static constexpr int kFormattedLoadLimit = 256 * 1024;
    // Carries the formatted editor's edits into the source editor.
    void pushFormattedText();
    void refreshReadingView();
    void clearReadingView();
    void rewireSurfaceSignals();
    void ensureOutline();
    void ensureProps();
    void ensureLinksPanel();
    void fillThemeChoices();
    void sizePanel(QWidget *panel, int width);
    void onContentsChange(int position, int removed, int added);
    void onContentsChanged();
    void onConfigChanged();
    void followSourceScroll(int value);
    void followReadingScroll(int value);
    // Hands the template state to the editors; true when the formatted editor's show-syntax
    // flag changed.
    bool applyTemplateMode();
    void buildTemplateBar();
    void setShowTemplateFields(bool on);
    void insertTemplateField(const QString &snippet);
    void recomputeTemplatesFlag();
    void buildToolbar();
    void buildChapterBar();
    void buildEditMenus();
    void buildModeSwitch();
    void buildViewOptions();
    void fillFormatMenu(QMenu *menu);
    void fillHeadingMenu(QMenu *menu);
    void refreshInlineChecks();
    void setReadingColumn(bool on);
    void setTypewriter(bool on);
    void setConcealMarkup(bool on);
    // The formatted editor is shown and takes the commands.
    bool formattedServes() const;
    // The note's characters are on screen (source editor shown).
    bool sourceOnScreen() const;
    void mergeFormattedFormat(const std::function<void(QTextCharFormat &, bool)> &apply,
                              const std::function<bool(const QTextCharFormat &)> &isOn);
    void fillChapterMenu(QMenu *menu);
    QString baseFolder() const;
    static int featureMaskFromConfig();
    bool targetIsNote(const QString &target);
    void reportExport(const QString &target, bool ok);

    MarkdownEditor *m_source = nullptr;
    MarkdownPreview *m_reading = nullptr;
    WysiwygEditor *m_formatted = nullptr;
    QWidget *m_formattedPage = nullptr;
    BlockEditBar *m_blockBar = nullptr;
    // The block's Markdown as it was when its edit began, and its kind.
    QString m_blockOpened;
    QString m_blockKind;
    int m_blockAiToken = 0;
    QString m_blockAiMessage;
    QTimer *m_formattedPushTimer = nullptr;
    QTimer *m_formattedLoadTimer = nullptr;
    bool m_pushingFormatted = false;
    // The source holds formatted edits since the last load or save: an undo back to the
    // formatted document's clean state must reach the source too.
    bool m_pushedSinceLoad = false;
    int m_pushedRevision = -1;
    QSplitter *m_contentSplitter = nullptr;
    QStackedWidget *m_pages = nullptr;
    QSplitter *m_editorSplitter = nullptr;
    QToolBar *m_toolbar = nullptr;
    QAction *m_boldAction = nullptr;
    QAction *m_italicAction = nullptr;
    QToolButton *m_headingButton = nullptr;
    QToolButton *m_formatButton = nullptr;
    QToolButton *m_insertButton = nullptr;
    QToolButton *m_aiButton = nullptr;
    QAction *m_aiButtonAction = nullptr;
    QButtonGroup *m_modeButtons = nullptr;
    QLabel *m_readOnlyHint = nullptr;
    QAction *m_readOnlyHintAction = nullptr;
    QAction *m_readingColumnAction = nullptr;
    QAction *m_typewriterAction = nullptr;
    QAction *m_concealAction = nullptr;
    QList<QPair<QObject *, QIcon>> m_iconCache;
    PdfChoices m_pdfChoices;
    struct LayoutProfileMemo
    {
        QString key;
        qint64 filledMs = 0;
        bool found = false;
        std::shared_ptr<layoutprofile::Profile> profile;
    } m_layoutProfileMemo;
    // The note that writePdfFor is writing, whose norm decides the paper.
    QString m_pdfNotePath;
    OutlinePanel *m_outline = nullptr;
    PropertiesNotePanel *m_props = nullptr;
    QAction *m_propsToggle = nullptr;
    QTimer *m_propsTimer = nullptr;
    QAction *m_outlineToggle = nullptr;
    QTimer *m_outlineTimer = nullptr;
    LinksPanel *m_links = nullptr;
    QAction *m_linksToggle = nullptr;
    QTimer *m_linksTextTimer = nullptr;
    QWidget *m_templateBar = nullptr;
    QToolButton *m_templateField = nullptr;
    QToolButton *m_templateSyntax = nullptr;
    bool m_showTemplateFields = true;
    bool m_formattedSyntaxShown = false;
    QAction *m_chapterPrev = nullptr;
    QAction *m_chapterNext = nullptr;
    QAction *m_chapterPosAction = nullptr;
    QToolButton *m_chapterPos = nullptr;
    QTimer *m_readingTimer = nullptr;
    QTimer *m_themeTimer = nullptr;

    int m_mode = BothMode;
    int m_splitRatio = 50;
    QString m_workspaceRoot;
    bool m_inTemplatesFolder = false;
    bool m_readOnly = false;
    QString m_readOnlyReason;
    bool m_sourceChanged = false;
    int m_lastRevision = -1;
    bool m_scrollSyncing = false;
    int m_featureMask = 0;
    bool m_hasContentTheme = false;
    ContentTheme m_contentTheme; // the window's
    ContentTheme m_appliedTheme; // the window's refined by the note's own
    QString m_missingTheme;
    QString m_exportError;
    QList<QMetaObject::Connection> m_surfaceConnections;
};
