#pragma once

#include "codeintel/symbols/codeoutline.h"
#include "window/viewapi/ihostededitor.h"
#include "window/viewapi/izoomable.h"

#include <QPlainTextEdit>

// A plain-text editor behind the editor tab's interface, for builds and tests without the
// Scintilla code editor. Positions are character offsets; saving writes UTF-8.
class PlainHostedEditor : public QPlainTextEdit, public IHostedEditor, public IZoomable
{
    Q_OBJECT

public:
    explicit PlainHostedEditor(QWidget *parent = nullptr);

    bool loadFile(const QString &path, QString *error = nullptr);
    void setWorkspaceRoot(const QString &root) { m_root = root; }
    void setSymbolsOverride(bool active, const QList<codeoutline::Symbol> &symbols);

    // IHostedEditor
    QWidget *editorWidget() override { return this; }
    QString filePath() const override { return m_path; }
    void setFilePath(const QString &path) override { m_path = path; }
    QString workspaceRoot() const override { return m_root; }
    QString displayName() const override;
    QString languageLabel() const override;
    bool isModified() const override;
    bool save() override;
    bool saveAs(const QString &path) override;
    void applyLanguageForPath() override {}
    void applyEditorConfig() override {}
    QString allText() const override { return toPlainText(); }
    int caretLine() const override;
    void goToLineColumn(int line, int column) override;
    void ensureLineVisible(int line) override;
    void insertAtCaret(const QString &text) override;
    void setFocusToEditor() override { setFocus(); }
    bool symbolsOverride(QList<codeoutline::Symbol> *symbols) const override;
    qint64 caretPosition() const override;
    qint64 anchorPosition() const override;
    qint64 firstVisibleLine() const override;
    qint64 horizontalOffset() const override;
    void setSelection(qint64 anchor, qint64 caret) override;
    void setFirstVisibleLine(qint64 line) override;
    void setHorizontalOffset(qint64 offset) override;
    IZoomable *zoomable() override { return this; }
    IPrintable *printable() override { return nullptr; }
    IAiEditTarget *aiEditTarget() override { return nullptr; }
    void connectChanges(QObject *context,
                        std::function<void()> cursorMoved,
                        std::function<void()> textChanged,
                        std::function<void()> symbolsOverrideChanged) override;
    IHostedEditor *createSplitView(QWidget *parent) override;

    // IZoomable
    ZoomRange zoomRange() const override { return {false, false, 50, 300}; }
    int zoomPercent() const override { return m_zoom; }
    void setZoomPercent(int percent) override;
    void zoomIn() override { setZoomPercent(m_zoom + 10); }
    void zoomOut() override { setZoomPercent(m_zoom - 10); }
    QMetaObject::Connection connectZoomChanged(QObject *context,
                                               std::function<void()> callback) override;

signals:
    void symbolsOverrideChanged();
    void zoomChanged();

private:
    QString m_path;
    QString m_root;
    int m_zoom = 100;
    int m_basePointSize = 0;
    bool m_overrideActive = false;
    QList<codeoutline::Symbol> m_override;
};
