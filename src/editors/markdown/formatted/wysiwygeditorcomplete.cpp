// Completion in the formatted editor (wiki-link targets, citation keys, a calculation result),
// the calculation at the caret, and the hint for formulas under the caret.

#include "academic/bibliography/biblib.h"
#include "editors/markdown/calc/unitcalc.h"
#include "editors/markdown/dialect/mdext.h"
#include "editors/markdown/formatted/wysiwygeditor.h"
#include "editors/markdown/markdownhost.h"
#include "editors/markdown/richtext/mdproperty.h"
#include "editors/markdown/richtext/writestate.h"
#include "workspace/links/notenames.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QListView>
#include <QScrollBar>
#include <QStringListModel>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextTable>

namespace {

bool unitCalcOn()
{
    return MarkdownHost::instance().config(QStringLiteral("featureUnitCalc"), false).toBool();
}

int popupWidth(QCompleter *completer, int maxRows)
{
    QAbstractItemView *view = completer->popup();
    QAbstractItemModel *model = completer->completionModel();
    int width = 0;
    const int rows = std::min(model->rowCount(), maxRows);
    for (int i = 0; i < rows; ++i)
        width = std::max(width, view->sizeHintForIndex(model->index(i, 0)).width());
    return width + view->verticalScrollBar()->sizeHint().width();
}

} // namespace

QCompleter *WysiwygEditor::completer()
{
    if (!m_completer) {
        m_completer = new QCompleter(this);
        m_completer->setWidget(this);
        m_completer->setCompletionMode(QCompleter::PopupCompletion);
        m_completer->setCaseSensitivity(Qt::CaseInsensitive);
        m_completer->setModel(new QStringListModel(m_completer));
        if (auto *list = qobject_cast<QListView *>(m_completer->popup()))
            list->setUniformItemSizes(true);
        connect(m_completer,
                qOverload<const QString &>(&QCompleter::activated),
                this,
                &WysiwygEditor::insertWikilinkCompletion);
    }
    return m_completer;
}

bool WysiwygEditor::completionPopupVisible() const
{
    return m_completer && m_completer->popup()->isVisible();
}

int WysiwygEditor::wikilinkQueryStart() const
{
    const QTextCursor cursor = textCursor();
    const QString left = cursor.block().text().left(cursor.positionInBlock());
    const int open = int(left.lastIndexOf(QStringLiteral("[[")));
    if (open < 0)
        return -1;
    const QString typed = left.mid(open + 2);
    if (typed.contains(QLatin1Char('[')) || typed.contains(QLatin1Char(']')))
        return -1;
    return cursor.block().position() + open + 2;
}

int WysiwygEditor::citationQueryStart() const
{
    if (!MarkdownHost::instance().config(QStringLiteral("featureCitations"), false).toBool())
        return -1;
    const QTextCursor cursor = textCursor();
    const int start = mdext::citationKeyStart(cursor.block().text(), cursor.positionInBlock());
    return start >= 0 ? cursor.block().position() + start : -1;
}

void WysiwygEditor::updateCompleter()
{
    if (m_readingMode)
        return;
    m_calcCompleting = false;
    const int w = wikilinkQueryStart();
    const int c = w < 0 ? citationQueryStart() : -1;
    if (w < 0 && c < 0) {
        if (m_completer)
            m_completer->popup()->hide();
        m_completionList = 0;
        return;
    }
    QCompleter *popup = completer();
    auto *model = qobject_cast<QStringListModel *>(popup->model());
    if (w >= 0 && m_completionList != 1) {
        model->setStringList(notenames::completionNames(m_workspaceRoot));
        m_completionList = 1;
    } else if (w < 0 && m_completionList != 2) {
        model->setStringList(biblib::citationKeys(m_workspaceRoot));
        m_completionList = 2;
    }
    QTextCursor typed(document());
    typed.setPosition(w >= 0 ? w : c);
    typed.setPosition(textCursor().position(), QTextCursor::KeepAnchor);
    popup->setCompletionPrefix(typed.selectedText());
    if (popup->completionCount() == 0) {
        popup->popup()->hide();
        return;
    }
    QRect rect = cursorRect();
    rect.setWidth(popupWidth(popup, 200));
    popup->complete(rect);
}

void WysiwygEditor::insertWikilinkCompletion(const QString &name)
{
    if (m_calcCompleting) {
        m_calcCompleting = false;
        insertCalculationResult(textCursor().position());
        return;
    }
    QTextCursor cursor = textCursor();
    const int caret = cursor.position();
    const int c = citationQueryStart();
    if (c >= 0) {
        QTextCharFormat format = currentCharFormat();
        format.clearProperty(wysiwyg::RawSource);
        format.clearProperty(wysiwyg::SpanKind);
        cursor.beginEditBlock();
        cursor.setPosition(c);
        cursor.setPosition(caret, QTextCursor::KeepAnchor);
        cursor.insertText(name.section(QLatin1Char(' '), 0, 0), format);
        cursor.endEditBlock();
        setTextCursor(cursor);
        m_completionList = 0;
        return;
    }
    const int w = wikilinkQueryStart();
    if (w < 0)
        return;
    QTextCharFormat f = currentCharFormat();
    f.clearProperty(wysiwyg::RawSource);
    f.clearProperty(wysiwyg::SpanKind);
    f.clearProperty(wysiwyg::DisplayText);
    cursor.beginEditBlock();
    cursor.setPosition(w);
    cursor.setPosition(caret, QTextCursor::KeepAnchor);
    cursor.insertText(name, f);
    const QTextBlock block = cursor.block();
    const int inBlock = cursor.position() - block.position();
    if (block.text().mid(inBlock, 2) == QLatin1String("]]"))
        cursor.setPosition(cursor.position() + 2);
    else
        cursor.insertText(QStringLiteral("]]"), f);
    QTextCursor item(document());
    item.setPosition(std::max(block.position(), w - 2));
    item.setPosition(cursor.position(), QTextCursor::KeepAnchor);
    QTextCharFormat link = f;
    link.setProperty(wysiwyg::RawSource, item.selectedText());
    link.setProperty(wysiwyg::SpanKind, int(wysiwyg::RunKind::Wikilink));
    styleInlineKind(link, int(wysiwyg::RunKind::Wikilink));
    item.setCharFormat(link);
    cursor.endEditBlock();
    setTextCursor(cursor);
    setCurrentCharFormat(f);
    m_completionList = 0;
}

// ---- calculation

WysiwygEditor::Calculation WysiwygEditor::calculationAt(int position) const
{
    Calculation none;
    if (m_readingMode || !unitCalcOn())
        return none;
    const QTextBlock block = document()->findBlock(position);
    if (!block.isValid() || block.blockFormat().hasProperty(QTextFormat::BlockCodeFence)
        || isGeneratedBlock(block))
        return none;
    QTextCursor at(document());
    at.setPosition(position);
    if (at.currentTable())
        return none;
    const QString text = block.text();
    const int inBlock = position - block.position();
    const int lineStart = int(text.lastIndexOf(wysiwyg::kLineBreak, std::max(0, inBlock - 1))) + 1;
    int lineEnd = int(text.indexOf(wysiwyg::kLineBreak, inBlock));
    if (lineEnd < 0)
        lineEnd = int(text.size());
    if (lineStart > inBlock && inBlock > 0)
        return none;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const int from = fragment.position() - block.position();
        const int to = from + fragment.length();
        if (to <= lineStart || from >= lineEnd)
            continue;
        const QTextCharFormat f = fragment.charFormat();
        if (f.fontFixedPitch() || f.hasProperty(wysiwyg::RawSource) || f.isImageFormat())
            return none;
    }
    QTextCursor line(document());
    line.setPosition(block.position() + lineStart);
    line.setPosition(block.position() + lineEnd, QTextCursor::KeepAnchor);
    QTextDocument scratch;
    QTextCursor into(&scratch);
    into.insertFragment(line.selection());
    QString markdown = wysiwyg::toMarkdown(&scratch);
    while (markdown.endsWith(QLatin1Char('\n')))
        markdown.chop(1);
    markdown = markdown.section(QLatin1Char('\n'), -1);
    const unitcalc::LineResult r = unitcalc::evaluate(markdown);
    if (r.status == unitcalc::NoCalculation)
        return none;
    Calculation out;
    out.status = r.status;
    out.text = r.text;
    int end = lineEnd;
    while (end > lineStart && text.at(end - 1).isSpace())
        --end;
    out.insertColumn = end;
    out.blockPosition = block.position();
    return out;
}

bool WysiwygEditor::insertCalculationResult(int position)
{
    const Calculation c = calculationAt(position);
    if (c.status != unitcalc::Result)
        return false;
    QTextCursor cursor(document());
    cursor.setPosition(c.blockPosition + c.insertColumn);
    QTextCharFormat format = plainCharFormat(cursor.charFormat());
    format.setForeground(m_colors.text);
    cursor.insertText(QLatin1Char(' ') + c.text, format);
    setTextCursor(cursor);
    return true;
}

void WysiwygEditor::offerCalculation()
{
    const Calculation r = calculationAt(textCursor().position());
    if (r.status == unitcalc::Error) {
        emit gestureRefused(r.text);
        return;
    }
    if (r.status != unitcalc::Result) {
        emit gestureRefused(tr("Nada a calcular: o Ctrl+Espaço grava o resultado de uma linha de "
                               "conta terminada em “=”, fora de código e de fórmula."));
        return;
    }
    hideSlashMenu();
    QCompleter *popup = completer();
    if (auto *model = qobject_cast<QStringListModel *>(popup->model()))
        model->setStringList({r.text});
    m_completionList = 0;
    m_calcCompleting = true;
    popup->setCompletionPrefix(QString());
    QRect rect = cursorRect();
    rect.setWidth(popupWidth(popup, 200));
    popup->complete(rect);
    popup->popup()->setCurrentIndex(popup->completionModel()->index(0, 0));
}

// ---- formula hint

int WysiwygEditor::formulaAtCaret() const
{
    const int caret = textCursor().position();
    for (int q : {caret - 1, caret}) {
        if (q >= 0 && !drawnBlockSourceAt(q).isEmpty())
            return q;
    }
    return -1;
}

int WysiwygEditor::drawnBlockAtCaret() const
{
    const QTextBlock first = generatedItemStart(textCursor().block());
    return blockSourceMarkdown(first).isEmpty() ? -1 : first.position();
}

void WysiwygEditor::updateFormulaHint()
{
    if (m_readingMode || isReadOnly() || m_blockBeingEdited >= 0) {
        m_formulaHint = -1;
        return;
    }
    int p = formulaAtCaret();
    const bool formula = p >= 0;
    if (!formula)
        p = drawnBlockAtCaret();
    if (p == m_formulaHint)
        return;
    m_formulaHint = p;
    if (p < 0)
        return;
    emit editHintChanged(
        formula ? tr("Fórmula sob o cursor: Ctrl+Enter (ou duplo clique) abre a fonte para editar.")
                : tr("Bloco desenhado sob o cursor: Ctrl+Enter abre a fonte para editar."));
}
