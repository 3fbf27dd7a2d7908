#include "window/notepage.h"

#include "editors/markdown/editor/markdowneditor.h"
#include "editors/markdown/preview/markdownpreview.h"
#include "window/icons.h"

#include <QAction>
#include <QFileInfo>
#include <QJsonObject>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolBar>
#include <QVBoxLayout>

NotePage::NotePage(QWidget *parent)
    : QWidget(parent)
{
    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("markdownViewBar"));
    m_toolbar->setMovable(false);
    m_toolbar->setIconSize(QSize(16, 16));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    m_previewAction = new QAction(icons::icon(QStringLiteral("eye")), tr("Prévia"), this);
    m_previewAction->setObjectName(QStringLiteral("notePreviewToggle"));
    m_previewAction->setCheckable(true);
    m_previewAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+V")));
    m_previewAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    m_toolbar->addAction(m_previewAction);

    m_editor = new MarkdownEditor(this);
    m_preview = new MarkdownPreview(this);
    m_stack = new QStackedWidget(this);
    m_stack->addWidget(m_editor);
    m_stack->addWidget(m_preview);

    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->addWidget(m_toolbar);
    box->addWidget(m_stack, 1);

    connect(m_previewAction, &QAction::toggled, this, &NotePage::setPreviewShown);
    connect(m_editor, &MarkdownEditor::modifiedChanged, this, &NotePage::modifiedChanged);
    connect(m_editor, &MarkdownEditor::wikilinkActivated, this, &NotePage::wikilinkActivated);
    connect(m_editor, &MarkdownEditor::tagActivated, this, &NotePage::tagActivated);
    connect(m_editor, &MarkdownEditor::gestureRefused, this, &NotePage::statusMessage);
    setFocusProxy(m_editor);
}

bool NotePage::load(const QString &path)
{
    return m_editor->loadFile(path);
}

void NotePage::setWorkspaceRoot(const QString &root)
{
    m_editor->setWorkspaceRoot(root);
}

QString NotePage::markdownText() const
{
    return m_editor->text();
}

void NotePage::replaceText(const QString &text)
{
    QTextCursor cursor(m_editor->document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(text);
    cursor.endEditBlock();
    if (isPreviewShown())
        refreshPreview();
}

void NotePage::goToLine(int line)
{
    setPreviewShown(false);
    m_editor->goToLine(line);
    m_editor->setFocus(Qt::OtherFocusReason);
}

bool NotePage::isPreviewShown() const
{
    return m_stack->currentWidget() == m_preview;
}

void NotePage::setPreviewShown(bool on)
{
    if (m_previewAction->isChecked() != on) {
        const QSignalBlocker blocker(m_previewAction);
        m_previewAction->setChecked(on);
    }
    if (on)
        refreshPreview();
    m_stack->setCurrentWidget(on ? static_cast<QWidget *>(m_preview) : m_editor);
    setFocusProxy(m_stack->currentWidget());
}

void NotePage::refreshPreview()
{
    m_preview->setMarkdown(m_editor->text());
}

QString NotePage::filePath() const
{
    return m_editor->filePath();
}

QString NotePage::title() const
{
    return m_editor->displayName();
}

bool NotePage::isModified() const
{
    return m_editor->isModified();
}

bool NotePage::save()
{
    return m_editor->save();
}

bool NotePage::saveTo(const QString &path)
{
    return m_editor->saveAs(path);
}

bool NotePage::setFilePath(const QString &path)
{
    Q_UNUSED(path);
    return false;
}

QJsonObject NotePage::fileTabViewState() const
{
    QJsonObject state;
    state.insert(QStringLiteral("caret"), m_editor->textCursor().position());
    state.insert(QStringLiteral("scroll"), m_editor->verticalScrollBar()->value());
    if (isPreviewShown())
        state.insert(QStringLiteral("preview"), true);
    return state;
}

void NotePage::fileTabApplyViewState(const QJsonObject &state)
{
    if (state.isEmpty())
        return;
    QTextCursor cursor = m_editor->textCursor();
    cursor.setPosition(qBound(0,
                              state.value(QStringLiteral("caret")).toInt(),
                              m_editor->document()->characterCount() - 1));
    m_editor->setTextCursor(cursor);
    m_editor->verticalScrollBar()->setValue(state.value(QStringLiteral("scroll")).toInt());
    if (state.value(QStringLiteral("preview")).toBool())
        setPreviewShown(true);
}
