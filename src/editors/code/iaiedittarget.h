#pragma once

#include <QRect>
#include <QString>
#include <QtPlugin>

class QScreen;
class QWidget;

// An editor that the AI edits in place and reads for its context.
class IAiEditTarget
{
public:
    virtual ~IAiEditTarget() = default;

    virtual bool isReadOnly() const = 0;
    virtual QString selectedText() const = 0;
    virtual void
    selectionRange(int *startLine, int *startColumn, int *endLine, int *endColumn) const = 0;
    virtual void cursorPosition(int *line, int *column) const = 0;
    virtual int lineCount() const = 0;
    virtual QString lineText(int line) const = 0;
    virtual QString text() const = 0;
    virtual QString filePath() const = 0;
    virtual QString workspaceRoot() const = 0;
    virtual QString languageName() const = 0;
    // Selects and scrolls the caret end into view; the focus does not change.
    virtual void selectRange(int startLine, int startColumn, int endLine, int endColumn) = 0;
    virtual void replaceSelection(const QString &text) = 0;
    virtual void focusEditor() = 0;
    virtual bool undoLastEdit() = 0;
    virtual QWidget *viewport() const = 0;
    virtual QRect cursorRect() const = 0;
    virtual QScreen *screen() const = 0;
};

#define IAiEditTarget_iid "IAiEditTarget"
Q_DECLARE_INTERFACE(IAiEditTarget, IAiEditTarget_iid)
