#pragma once

#include <QList>
#include <QString>

#include <functional>

namespace codeoutline {
struct Symbol;
}

class IAiEditTarget;
class IPrintable;
class IZoomable;
class QObject;
class QWidget;

// What an editor tab needs of the code editor it hosts. Positions are those of the editor
// (byte offsets for Scintilla); a view state only ever goes back to the same editor kind.
class IHostedEditor
{
public:
    virtual ~IHostedEditor() = default;

    virtual QWidget *editorWidget() = 0;
    virtual QString filePath() const = 0;
    virtual void setFilePath(const QString &path) = 0;
    virtual QString workspaceRoot() const = 0;
    // The file name, or "sem título".
    virtual QString displayName() const = 0;
    // The language's name, "Texto" when none.
    virtual QString languageLabel() const = 0;
    virtual bool isModified() const = 0;
    virtual bool save() = 0;
    // Keeps the old path when writing fails.
    virtual bool saveAs(const QString &path) = 0;
    virtual void applyLanguageForPath() = 0;
    virtual void applyEditorConfig() = 0;
    virtual QString allText() const = 0;
    virtual int caretLine() const = 0;
    virtual void goToLineColumn(int line, int column) = 0;
    virtual void ensureLineVisible(int line) = 0;
    virtual void insertAtCaret(const QString &text) = 0;
    virtual void setFocusToEditor() = 0;
    // True with the list when a symbol list was set on the editor from outside.
    virtual bool symbolsOverride(QList<codeoutline::Symbol> *symbols) const = 0;

    virtual qint64 caretPosition() const = 0;
    virtual qint64 anchorPosition() const = 0;
    virtual qint64 firstVisibleLine() const = 0;
    virtual qint64 horizontalOffset() const = 0;
    virtual void setSelection(qint64 anchor, qint64 caret) = 0;
    virtual void setFirstVisibleLine(qint64 line) = 0;
    virtual void setHorizontalOffset(qint64 offset) = 0;

    virtual IZoomable *zoomable() = 0;
    virtual IPrintable *printable() = 0;
    virtual IAiEditTarget *aiEditTarget() = 0;

    // The editor's change notifications, delivered while `context` lives.
    virtual void connectChanges(QObject *context,
                                std::function<void()> cursorMoved,
                                std::function<void()> textChanged,
                                std::function<void()> symbolsOverrideChanged)
        = 0;
    // A second editor, child of `parent`, on the same text, file and language.
    virtual IHostedEditor *createSplitView(QWidget *parent) = 0;
};
