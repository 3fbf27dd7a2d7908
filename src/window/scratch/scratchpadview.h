#pragma once

#include "window/viewapi/iaisurface.h"

#include <QWidget>

class CodeEditor;
class EditorTab;
class MarkdownEditor;
class QLabel;
class QPushButton;
class QStackedWidget;
class TextSurface;

// A tab of text without a file: edited in the code editor or in the notes' Markdown editor,
// the text carried from one to the other. It lives in the window session until its tab is
// closed or it is saved to disk.
class ScratchpadView : public QWidget, public IAiSurface
{
    Q_OBJECT

public:
    enum Mode { Code = 0, Markdown = 1 };
    Q_ENUM(Mode)

    explicit ScratchpadView(QWidget *parent = nullptr);

    Mode mode() const { return m_mode; }
    void setMode(Mode mode);
    QString text() const;
    bool isEmpty() const { return text().isEmpty(); }
    void setText(const QString &text);
    void setWorkspaceRoot(const QString &root);
    TextSurface *textSurface() const;

    CodeEditor *codeEditor() const { return m_code; }
    EditorTab *codeTab() const { return m_codeTab; }
    MarkdownEditor *markdownEditor() const { return m_markdown; }

    QString aiSurfaceKind() const override;
    aicontext::SurfaceContext aiSurface() const override;

signals:
    void saveToDiskRequested();
    void wikilinkActivated(const QString &target);
    void tagActivated(const QString &tag);
    void aiAssistRequested(int mode);
    void modeChanged(ScratchpadView::Mode mode);

protected:
    void changeEvent(QEvent *event) override;

private:
    void ensureMarkdownEditor();
    void updateModeButton();
    void updateNoticeColour();

    Mode m_mode = Code;
    QString m_root;
    CodeEditor *m_code = nullptr;
    EditorTab *m_codeTab = nullptr;
    MarkdownEditor *m_markdown = nullptr;
    QStackedWidget *m_stack = nullptr;
    QLabel *m_notice = nullptr;
    QPushButton *m_modeButton = nullptr;
};
