#pragma once

#include "window/viewapi/ihostededitor.h"

#include <QObject>
#include <QPointer>

class CodeEditor;

// The code editor behind the editor tab's interface. A child of its editor, so it lives
// exactly as long as the editor does.
class CodeHostedEditor : public QObject, public IHostedEditor
{
    Q_OBJECT

public:
    explicit CodeHostedEditor(CodeEditor *editor);

    CodeEditor *codeEditor() const { return m_editor; }
    // The adapter of an editor, made on first use.
    static CodeHostedEditor *of(CodeEditor *editor);

    QWidget *editorWidget() override;
    QString filePath() const override;
    void setFilePath(const QString &path) override;
    QString workspaceRoot() const override;
    QString displayName() const override;
    QString languageLabel() const override;
    bool isModified() const override;
    bool save() override;
    bool saveAs(const QString &path) override;
    void applyLanguageForPath() override;
    void applyEditorConfig() override;
    QString allText() const override;
    int caretLine() const override;
    void goToLineColumn(int line, int column) override;
    void ensureLineVisible(int line) override;
    void insertAtCaret(const QString &text) override;
    void setFocusToEditor() override;
    bool symbolsOverride(QList<codeoutline::Symbol> *symbols) const override;
    qint64 caretPosition() const override;
    qint64 anchorPosition() const override;
    qint64 firstVisibleLine() const override;
    qint64 horizontalOffset() const override;
    void setSelection(qint64 anchor, qint64 caret) override;
    void setFirstVisibleLine(qint64 line) override;
    void setHorizontalOffset(qint64 offset) override;
    IZoomable *zoomable() override;
    IPrintable *printable() override;
    IAiEditTarget *aiEditTarget() override;
    void connectChanges(QObject *context,
                        std::function<void()> cursorMoved,
                        std::function<void()> textChanged,
                        std::function<void()> symbolsOverrideChanged) override;
    IHostedEditor *createSplitView(QWidget *parent) override;

private:
    CodeEditor *m_editor = nullptr;
};
