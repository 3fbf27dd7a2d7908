// The note tab's side panels and in-note navigation: the outline beside the note, and the
// jumps to a source line, a heading or a text.

#include "academic/binders/binder.h"
#include "academic/binders/binderoutline.h"
#include "editors/markdown/editor/markdowneditor.h"
#include "editors/markdown/formatted/wysiwygeditor.h"
#include "editors/markdown/mdoutline.h"
#include "editors/markdown/notetab/markdownview.h"
#include "editors/markdown/preview/markdownpreview.h"
#include "workspace/links/outlinepanel.h"

#include <QAction>
#include <QDir>
#include <QSplitter>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>

namespace {

// The editor whose rendered document the outline and heading jumps use, or null.
QTextEdit *renderedEditor(int mode, WysiwygEditor *formatted, MarkdownPreview *reading)
{
    if (mode == MarkdownView::FormattedMode && formatted)
        return formatted;
    if (mode == MarkdownView::ReadingMode && reading)
        return reading;
    return nullptr;
}

} // namespace

void MarkdownView::ensureOutline()
{
    if (m_outline)
        return;
    m_outline = new OutlinePanel(this);
    m_outline->hide();
    connect(m_outline, &OutlinePanel::headingActivated, this, [this](int line, int ordinal) {
        if (renderedEditor(m_mode, m_formatted, m_reading) && goToHeading(ordinal))
            return;
        goToLine(line + 1);
    });
    connect(m_outline, &OutlinePanel::chapterActivated, this, &MarkdownView::openChapterEntry);
    connect(m_outline,
            &OutlinePanel::createMissingRequested,
            this,
            &MarkdownView::createMissingChapters);
    m_contentSplitter->insertWidget(0, m_outline);
    m_contentSplitter->setStretchFactor(0, 0);
    m_contentSplitter->setCollapsible(0, true);
    m_outlineTimer = new QTimer(this);
    m_outlineTimer->setSingleShot(true);
    m_outlineTimer->setInterval(100);
    connect(m_outlineTimer, &QTimer::timeout, this, &MarkdownView::refreshOutline);
}

void MarkdownView::sizePanel(QWidget *panel, int width)
{
    QList<int> sizes = m_contentSplitter->sizes();
    const int index = m_contentSplitter->indexOf(panel);
    if (index < 0 || index >= sizes.size())
        return;
    sizes[index] = width;
    m_contentSplitter->setSizes(sizes);
}

void MarkdownView::setOutlineShown(bool on)
{
    if (m_outlineToggle && m_outlineToggle->isChecked() != on) {
        const QSignalBlocker blocker(m_outlineToggle);
        m_outlineToggle->setChecked(on);
    }
    if (!on) {
        if (m_outline)
            m_outline->hide();
        return;
    }
    ensureOutline();
    m_outline->show();
    refreshOutline();
    followOutline();
    sizePanel(m_outline, 220);
}

void MarkdownView::refreshOutline()
{
    if (!m_outline || !m_outline->isVisibleTo(this))
        return;
    const QString path = filePath();
    const QString root = path.isEmpty() ? QString() : binder::rootOf(path);
    if (root.isEmpty())
        m_outline->setChapters({}, QString());
    else
        m_outline->setChapters(binder::tableOfContents(root, true),
                               QDir(root).relativeFilePath(path));
    if (QTextEdit *rendered = renderedEditor(m_mode, m_formatted, m_reading))
        m_outline->setHeadings(mdoutline::fromDocument(rendered->document()));
    else
        m_outline->setText(m_source->rawText());
}

void MarkdownView::followOutline()
{
    if (!m_outline || !m_outline->isVisibleTo(this))
        return;
    if (QTextEdit *rendered = renderedEditor(m_mode, m_formatted, m_reading)) {
        const int caret = rendered->textCursor().blockNumber();
        int ordinal = -1;
        int index = 0;
        for (QTextBlock b = rendered->document()->begin(); b.isValid() && b.blockNumber() <= caret;
             b = b.next()) {
            if (b.blockFormat().headingLevel() > 0)
                ordinal = index++;
        }
        m_outline->highlightHeading(ordinal);
        return;
    }
    m_outline->highlightLine(m_source->textCursor().blockNumber());
}

bool MarkdownView::goToHeading(int ordinal)
{
    QTextEdit *editor = renderedEditor(m_mode, m_formatted, m_reading);
    if (ordinal < 0 || !editor)
        return false;
    int index = 0;
    for (QTextBlock b = editor->document()->begin(); b.isValid(); b = b.next()) {
        if (b.blockFormat().headingLevel() <= 0)
            continue;
        if (index++ != ordinal)
            continue;
        if (m_formatted && editor == m_formatted)
            m_formatted->revealBlock(b);
        editor->setTextCursor(QTextCursor(b));
        editor->ensureCursorVisible();
        editor->setFocus();
        return true;
    }
    return false;
}

void MarkdownView::goToLine(int line, const QString &term)
{
    if (term.isEmpty()) {
        const QList<mdoutline::Heading> headings = mdoutline::headings(m_source->rawText());
        for (int i = 0; i < headings.size(); ++i) {
            if (headings[i].line == line - 1 && goToHeading(i))
                return;
        }
    }
    const int target = line <= 1 ? 0 : line - 1;
    QTextDocument *doc = m_source->document();
    if (!doc->findBlockByNumber(target).isValid())
        return;
    // The switch to the source comes first: leaving the formatted mode writes its edits into
    // the source, which the cursor below must already see.
    if (m_mode == ReadingMode || m_mode == FormattedMode) {
        setMode(BothMode);
        emit statusMessage(
            tr("Modo de edição de texto: o salto é por linha, que só existe no texto cru."));
    }
    const QTextBlock block = doc->findBlockByNumber(target);
    if (!block.isValid())
        return;
    m_source->revealBlock(target);
    QTextCursor cursor(block);
    if (!term.isEmpty()) {
        const int at = int(block.text().indexOf(term, 0, Qt::CaseInsensitive));
        if (at >= 0) {
            cursor.setPosition(block.position() + at);
            cursor.setPosition(block.position() + at + int(term.size()), QTextCursor::KeepAnchor);
        }
    }
    m_source->setTextCursor(cursor);
    m_source->setFocus();
    m_source->ensureCursorVisible();
}
