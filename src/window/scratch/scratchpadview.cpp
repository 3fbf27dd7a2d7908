#include "window/scratch/scratchpadview.h"

#include "ai/aicontext.h"
#include "editors/code/codeeditor.h"
#include "editors/markdown/editor/markdowneditor.h"
#include "window/tabs/codehostededitor.h"
#include "window/tabs/editortab.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextCursor>
#include <QVBoxLayout>

ScratchpadView::ScratchpadView(QWidget *parent)
    : QWidget(parent)
{
    // The tab code finds the code editor inside a page marked so.
    setProperty("zuEditorTabHost", true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *bar = new QWidget(this);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(6, 3, 6, 3);
    m_notice = new QLabel(tr("Rascunho — não é um arquivo em disco: sobrevive ao fechar o app, "
                             "mas é descartado se você fechar esta aba."),
                          bar);
    m_notice->setWordWrap(true);
    row->addWidget(m_notice, 1);
    m_modeButton = new QPushButton(bar);
    m_modeButton->setObjectName(QStringLiteral("scratchpadModeButton"));
    m_modeButton->setAutoDefault(false);
    row->addWidget(m_modeButton);
    auto *save = new QPushButton(tr("Salvar em disco..."), bar);
    save->setAutoDefault(false);
    row->addWidget(save);
    layout->addWidget(bar);

    m_stack = new QStackedWidget(this);
    m_code = new CodeEditor(m_stack);
    m_code->setObjectName(QStringLiteral("scratchpadEditor"));
    m_code->setLanguage(QStringLiteral("md"));
    m_codeTab = new EditorTab(CodeHostedEditor::of(m_code), m_stack);
    m_stack->addWidget(m_codeTab);
    layout->addWidget(m_stack, 1);

    setFocusProxy(m_code);
    updateModeButton();
    updateNoticeColour();
    connect(m_modeButton, &QPushButton::clicked, this, [this] {
        setMode(m_mode == Code ? Markdown : Code);
    });
    connect(save, &QPushButton::clicked, this, &ScratchpadView::saveToDiskRequested);
}

void ScratchpadView::ensureMarkdownEditor()
{
    if (m_markdown)
        return;
    m_markdown = new MarkdownEditor(m_stack);
    m_markdown->setObjectName(QStringLiteral("scratchpadMarkdownEditor"));
    m_markdown->setPlaceholderText(tr("Rascunho sem arquivo: sobrevive ao fechar o app, mas é "
                                      "descartado se você fechar esta aba."));
    if (!m_root.isEmpty())
        m_markdown->setWorkspaceRoot(m_root);
    connect(
        m_markdown, &MarkdownEditor::wikilinkActivated, this, &ScratchpadView::wikilinkActivated);
    connect(m_markdown, &MarkdownEditor::tagActivated, this, &ScratchpadView::tagActivated);
    connect(
        m_markdown, &MarkdownEditor::aiAssistRequested, this, &ScratchpadView::aiAssistRequested);
    m_stack->addWidget(m_markdown);
}

void ScratchpadView::setMode(Mode mode)
{
    if (mode == m_mode)
        return;
    const QString current = text();
    m_mode = mode;
    QWidget *shown = nullptr;
    if (mode == Markdown) {
        ensureMarkdownEditor();
        if (m_markdown->toPlainText() != current) {
            if (m_markdown->document()->isEmpty()) {
                m_markdown->setPlainText(current);
            } else {
                // One undo step for the whole replacement.
                QTextCursor cursor(m_markdown->document());
                cursor.beginEditBlock();
                cursor.select(QTextCursor::Document);
                cursor.insertText(current);
                cursor.endEditBlock();
            }
        }
        m_stack->setCurrentWidget(m_markdown);
        shown = m_markdown;
    } else {
        if (m_code->allText() != current)
            m_code->setAllText(current);
        m_code->setModified(false);
        m_stack->setCurrentWidget(m_codeTab);
        shown = m_code;
    }
    setFocusProxy(shown);
    updateModeButton();
    shown->setFocus();
    emit modeChanged(m_mode);
}

QString ScratchpadView::text() const
{
    if (m_mode == Markdown && m_markdown)
        return m_markdown->toPlainText();
    return m_code->allText();
}

void ScratchpadView::setText(const QString &text)
{
    if (m_mode == Markdown && m_markdown) {
        m_markdown->setPlainText(text);
        return;
    }
    m_code->setAllText(text);
    m_code->setModified(false);
}

void ScratchpadView::setWorkspaceRoot(const QString &root)
{
    m_root = root;
    m_code->setWorkspaceRoot(root);
    if (m_markdown)
        m_markdown->setWorkspaceRoot(root);
}

TextSurface *ScratchpadView::textSurface() const
{
    if (m_mode == Markdown && m_markdown)
        return m_markdown;
    return m_code;
}

QString ScratchpadView::aiSurfaceKind() const
{
    return m_mode == Markdown ? QStringLiteral("note") : QStringLiteral("code");
}

aicontext::SurfaceContext ScratchpadView::aiSurface() const
{
    aicontext::SurfaceContext context;
    context.kind = aiSurfaceKind();
    context.title = tr("Rascunho");
    IAiEditTarget *target = (m_mode == Markdown && m_markdown)
                                ? static_cast<IAiEditTarget *>(m_markdown)
                                : static_cast<IAiEditTarget *>(m_code);
    context.hasEditor = true;
    context.editable = !target->isReadOnly();
    context.language = target->languageName();
    context.selection = target->selectedText();
    target->cursorPosition(&context.caretLine, &context.caretColumn);
    return context;
}

void ScratchpadView::updateModeButton()
{
    if (m_mode == Code) {
        m_modeButton->setText(tr("Editar como Markdown"));
        m_modeButton->setToolTip(tr("Troca para o editor das notas: corretor ortográfico, "
                                    "autocompletar de [[ e Ctrl+clique em wikilinks e etiquetas. "
                                    "O texto vai junto."));
    } else {
        m_modeButton->setText(tr("Editar como código"));
        m_modeButton->setToolTip(tr("Volta ao editor de código, com a barra de Linhas, Caixa, "
                                    "macros e busca. O texto vai junto."));
    }
}

void ScratchpadView::updateNoticeColour()
{
    const bool light = palette().color(QPalette::Window).lightness() >= 128;
    const QColor colour = light ? QColor(160, 96, 0) : QColor(255, 213, 79);
    m_notice->setStyleSheet(QStringLiteral("color:%1;").arg(colour.name()));
}

void ScratchpadView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange)
        updateNoticeColour();
    QWidget::changeEvent(event);
}
