#pragma once

#include "app/themes/markdowncolors.h"

#include <QDate>
#include <QFont>
#include <QHash>
#include <QLocale>
#include <QTextEdit>

#include <functional>

class QTimer;

// Edits a Markdown note in formatted form: a QTextEdit over a document that the converter fills
// from the note's Markdown and writes back to it. Also serves, read-only, as the reading view.
class WysiwygEditor : public QTextEdit
{
    Q_OBJECT

public:
    explicit WysiwygEditor(QWidget *parent = nullptr);
    ~WysiwygEditor() override;

    // Builds a new document from `markdown` and installs it; the load is never an undo step and
    // never marks the note as changed.
    void loadMarkdown(const QString &markdown);
    void installDocument(QTextDocument *document);
    // Callout headers and container lines keep their Markdown but show a title.
    static void applyCalloutTitles(QTextDocument *document);
    // Container markers without a partner get a flag, so they can be drawn as faults.
    static void flagUnmatchedContainers(QTextDocument *document);

    // In reading mode the text as loaded; otherwise the document written back to Markdown.
    QString markdown() const;

    void setReadingMode(bool on);
    bool isReadingMode() const { return m_readingMode; }
    void setReadingColumn(bool on);
    bool readingColumn() const { return m_readingColumn; }
    QMargins readingMargins() const { return viewportMargins(); }
    void setTypewriterScrolling(bool on);
    void setZoomFactor(double factor);
    double zoomFactor() const { return m_zoom; }
    void setBaseDirectory(const QString &directory);
    QString baseDirectory() const { return m_baseDirectory; }
    // Restyles the calendar tables of the document for `day`.
    void markCalendarsToday(const QDate &day);
    void setFilePath(const QString &path) { m_filePath = path; }
    void setWorkspaceRoot(const QString &root) { m_workspaceRoot = root; }
    void setTemplateSyntaxShown(bool on) { m_templateSyntaxShown = on; }

    int currentHeadingLevel() const;
    void beginBlockEdit(int position);
    void beginDrawnBlockEdit(int position);
    void endBlockEdit();
    void restoreCaretAfterBlockEdit();
    int blockBeingEdited() const { return m_blockBeingEdited; }
    QString drawnBlockSourceAt(int position) const;

    // Colours and font in force, zoom applied; runs on `target` or the editor's own document.
    void applyTheme(QTextDocument *target = nullptr);
    MarkdownColors contentColors() const { return m_colors; }
    QLocale documentLocale() const { return m_locale; }

    static bool confirmBlockRemoval(const QString &text);
    std::function<bool(const QString &)> blockRemovalConfirmation;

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
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyReadingMargins();
    void centerCaretLine();
    void settingsChanged();
    void storeZoom(double factor);

    int m_lastCaretBlock = -1;
    int m_wheelRemainder = 0;
    bool m_spellEnabled = false;
    bool m_stickyEnabled = false;
    QString m_filePath;
    QString m_workspaceRoot;
    QString m_baseDirectory;
    MarkdownColors m_colors;
    QFont m_font;
    int m_blockBeingEdited = -1;
    int m_lastEditedBlock = -1;
    int m_blockEditUndoSteps = 0;
    bool m_drawnBlockEdit = false;
    QLocale m_locale;
    QHash<QString, QString> m_generatedFingerprints;
    int m_pendingChangeStart = -1;
    double m_zoom = 1.0;
    bool m_inputRules = true;
    bool m_readingColumn = false;
    bool m_typewriter = false;
    bool m_templateSyntaxShown = false;
    bool m_readingMode = false;
    QString m_readingMarkdown;
    QTimer *m_resizeTimer = nullptr;
};
