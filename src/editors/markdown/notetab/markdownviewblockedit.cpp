// Block editing in the formatted mode: a drawn block opens in the bar under the editor with its
// Markdown, is redrawn while it is typed, and is written back when the bar closes.
#include "editors/markdown/calendar/calendarblock.h"
#include "editors/markdown/calendar/calendartable.h"
#include "editors/markdown/formatted/wysiwygeditor.h"
#include "editors/markdown/notetab/blockeditbar.h"
#include "editors/markdown/notetab/markdownview.h"

#include <QApplication>
#include <QStackedWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

QString editorLabel(const char *text)
{
    return QCoreApplication::translate("MarkdownEditor", text);
}

QString blockKindLabel(const QString &kind)
{
    if (kind == QLatin1String("mermaid"))
        return editorLabel("Diagrama (Mermaid)");
    if (kind == QLatin1String("smiles"))
        return editorLabel("Estrutura (SMILES)");
    if (kind == QLatin1String("math") || kind == QLatin1String("math-inline"))
        return editorLabel("Fórmula (LaTeX)");
    if (kind == QLatin1String("calendar"))
        return editorLabel("Calendário");
    if (kind == QLatin1String("code"))
        return editorLabel("Bloco de código");
    return {};
}

} // namespace

bool MarkdownView::isEditingBlock() const
{
    return m_formatted && m_formatted->blockBeingEdited() >= 0;
}

void MarkdownView::buildBlockEditBar()
{
    m_formattedPage = new QWidget(this);
    m_formattedPage->setObjectName(QStringLiteral("formattedPage"));
    auto *layout = new QVBoxLayout(m_formattedPage);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_formatted, 1);
    m_blockBar = new BlockEditBar(m_formattedPage);
    m_blockBar->hide();
    layout->addWidget(m_blockBar, 0);
    m_pages->addWidget(m_formattedPage);

    connect(m_formatted, &WysiwygEditor::editBlockRequested, this, &MarkdownView::openBlockEdit);
    connect(m_formatted,
            &WysiwygEditor::blockEditFinishRequested,
            this,
            &MarkdownView::finishBlockEdit);
    connect(m_blockBar, &BlockEditBar::closeRequested, this, &MarkdownView::finishBlockEdit);
    connect(m_blockBar, &BlockEditBar::kindChangeRequested, this, &MarkdownView::changeBlockKind);
    connect(m_blockBar, &BlockEditBar::sourceEdited, this, &MarkdownView::previewBlockSource);
    connect(m_blockBar, &BlockEditBar::aiConnectRequested, this, &MarkdownView::aiSetupRequested);
    connect(m_blockBar, &BlockEditBar::deleteRequested, this, &MarkdownView::deleteEditedBlock);
}

void MarkdownView::openBlockEdit(int position)
{
    if (!m_formatted || !m_blockBar || m_mode != FormattedMode)
        return;
    if (isEditingBlock())
        finishBlockEdit();
    pushFormattedText();
    QString markdown = m_formatted->drawnBlockSourceAt(position);
    const bool inlineObject = !markdown.isEmpty();
    if (!inlineObject) {
        const QTextBlock first
            = WysiwygEditor::generatedItemStart(m_formatted->document()->findBlock(position));
        markdown = m_formatted->blockSourceMarkdown(first);
        if (markdown.isEmpty())
            return;
        position = first.position();
    }
    m_blockOpened = markdown;
    if (inlineObject)
        m_formatted->beginDrawnBlockEdit(position);
    else
        m_formatted->beginBlockEdit(position);
    showBlockEditBar(markdown);
    m_blockBar->focusSource();
    updateEditLock();
}

void MarkdownView::showBlockEditBar(const QString &markdown)
{
    if (!m_blockBar)
        return;
    const WysiwygEditor::BlockSourceParts parts = WysiwygEditor::splitBlockSource(markdown);
    const QString &kind = parts.kind;
    QList<QPair<QString, QString>> kinds;
    if (!kind.isEmpty() && kind != QLatin1String("math-inline")) {
        if (kind == QLatin1String("calendar"))
            kinds.append({kind, blockKindLabel(kind)});
        for (const char *id : {"mermaid", "smiles", "math", "code"})
            kinds.append({QLatin1String(id), blockKindLabel(QLatin1String(id))});
    }
    QString title = blockKindLabel(kind);
    if (kind.isEmpty() || kind == QLatin1String("code"))
        title = tr("Conteúdo gerado");
    m_blockKind = kind;
    m_blockAiMessage.clear();
    ++m_blockAiToken;
    m_blockBar->open(title, parts.head, parts.body, parts.tail, kinds, kind);
    // No AI edit service reaches the note tab: the bar offers none.
    m_blockBar->setAiAvailable(false);
}

void MarkdownView::previewBlockSource(const QString &markdown)
{
    if (!isEditingBlock() || !m_blockBar)
        return;
    if (m_formatted->previewBlockSource(markdown)) {
        m_blockBar->setStatus(m_blockAiMessage);
        m_blockAiMessage.clear();
        return;
    }
    m_blockAiMessage.clear();
    QString error;
    QString kind;
    const QString body = WysiwygEditor::fencedParagraph(markdown, &kind);
    if (kind == QLatin1String("calendar"))
        error = calendartable::errorText(calendarblock::parse(body));
    if (error.isEmpty())
        error = tr("Não desenhou — o último desenho válido continua na tela.");
    m_blockBar->setError(error);
}

void MarkdownView::changeBlockKind(const QString &kind)
{
    if (!isEditingBlock() || !m_blockBar)
        return;
    const QString markdown = WysiwygEditor::blockSource(kind, m_blockBar->source());
    if (kind == QLatin1String("code")) {
        m_blockBar->hide();
        m_formatted->applyBlockSource(markdown);
        m_formatted->endBlockEdit();
        m_blockOpened.clear();
        updateEditLock();
        return;
    }
    showBlockEditBar(markdown);
    m_blockBar->focusSource();
    if (!m_formatted->previewBlockSource(markdown))
        m_blockBar->setError(tr("Não desenhou — o último desenho válido continua na tela."));
}

void MarkdownView::finishBlockEdit()
{
    if (!isEditingBlock() || !m_blockBar)
        return;
    const bool focusInside = m_blockBar->isAncestorOf(QApplication::focusWidget());
    const QString text = m_blockBar->blockText();
    m_blockBar->hide();
    m_formatted->applyBlockSource(text);
    m_formatted->endBlockEdit();
    m_blockOpened.clear();
    updateEditLock();
    if (focusInside)
        m_formatted->restoreCaretAfterBlockEdit();
}

void MarkdownView::deleteEditedBlock()
{
    if (!isEditingBlock() || !m_blockBar)
        return;
    const bool focusInside = m_blockBar->isAncestorOf(QApplication::focusWidget());
    m_blockBar->hide();
    m_formatted->applyBlockSource(QString());
    m_formatted->endBlockEdit();
    m_blockOpened.clear();
    updateEditLock();
    if (focusInside)
        m_formatted->restoreCaretAfterBlockEdit();
}

// The close question must see what the bar holds, or its text would go unasked.
bool MarkdownView::prepareClose()
{
    finishBlockEdit();
    return true;
}

void MarkdownView::hideEvent(QHideEvent *event)
{
    // A tab out of sight keeps no block open: the text must be whole when it moves.
    finishBlockEdit();
    QWidget::hideEvent(event);
}
