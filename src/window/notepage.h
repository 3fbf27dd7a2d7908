#pragma once

#include "window/ifiletab.h"

#include <QWidget>

class MarkdownEditor;
class MarkdownPreview;
class QAction;
class QStackedWidget;
class QToolBar;

// The tab page of a Markdown note until the full note tab exists: the Markdown source
// editor, with a rendered preview that a toolbar toggle shows in its place.
class NotePage : public QWidget, public IFileTab
{
    Q_OBJECT

public:
    explicit NotePage(QWidget *parent = nullptr);

    bool load(const QString &path);
    void setWorkspaceRoot(const QString &root);
    MarkdownEditor *editor() const { return m_editor; }
    QToolBar *toolbar() const { return m_toolbar; }
    QString markdownText() const;
    // Replaces the whole text as one undoable step.
    void replaceText(const QString &text);
    void goToLine(int line);
    bool isPreviewShown() const;
    void setPreviewShown(bool on);

    // IFileTab
    QString filePath() const override;
    QString title() const override;
    bool isModified() const override;
    bool save() override;
    bool canSaveAs() const override { return true; }
    bool saveTo(const QString &path) override;
    QString defaultSuffix() const override { return QStringLiteral(".md"); }
    bool setFilePath(const QString &path) override;
    QString kindLabel() const override { return tr("Nota"); }
    QJsonObject fileTabViewState() const override;
    void fileTabApplyViewState(const QJsonObject &state) override;

signals:
    void modifiedChanged(bool modified);
    void statusMessage(const QString &text);
    void wikilinkActivated(const QString &target);
    void tagActivated(const QString &tag);

private:
    void refreshPreview();

    MarkdownEditor *m_editor = nullptr;
    MarkdownPreview *m_preview = nullptr;
    QStackedWidget *m_stack = nullptr;
    QToolBar *m_toolbar = nullptr;
    QAction *m_previewAction = nullptr;
};
