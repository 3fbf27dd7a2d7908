// The note tab's side panels and in-note navigation: the outline beside the note, and the
// jumps to a source line, a heading or a text.

#include "academic/binders/binder.h"
#include "academic/binders/binderoutline.h"
#include "app/text/frontmatter.h"
#include "app/themes/markdownstyle.h"
#include "app/themes/mdthemeservice.h"
#include "documents/export/exporttheme.h"
#include "editors/markdown/editor/markdowneditor.h"
#include "editors/markdown/formatted/wysiwygeditor.h"
#include "editors/markdown/mdoutline.h"
#include "editors/markdown/notetab/markdownview.h"
#include "editors/markdown/preview/markdownpreview.h"
#include "workspace/links/outlinepanel.h"
#include "workspace/properties/propertiesnotepanel.h"

#include <QAction>
#include <QDir>
#include <QSplitter>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>

#include <optional>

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

// ---- properties

void MarkdownView::ensureProps()
{
    if (m_props)
        return;
    m_props = new PropertiesNotePanel(this);
    m_props->hide();
    connect(m_props,
            &PropertiesNotePanel::setPropertyRequested,
            this,
            [this](const QString &key, const QString &value) {
                editFrontMatter([key, value](const QString &text) {
                    return frontmatter::setValue(text, key, value);
                });
            });
    connect(
        m_props, &PropertiesNotePanel::removePropertyRequested, this, [this](const QString &key) {
            editFrontMatter(
                [key](const QString &text) { return frontmatter::removeKey(text, key); });
        });
    connect(m_props, &PropertiesNotePanel::setThemeRequested, this, [this](const QString &name) {
        editFrontMatter([name](const QString &text) { return exporttheme::setNamed(text, name); });
        m_themeTimer->stop();
        applyNoteTheme();
    });
    connect(m_props,
            &PropertiesNotePanel::customizeThemeRequested,
            this,
            &MarkdownView::customizeNoteTheme);
    connect(
        m_props, &PropertiesNotePanel::openThemeListRequested, this, &MarkdownView::openThemeList);
    fillThemeChoices();
    connect(&MdThemeService::instance(),
            &MdThemeService::catalogUpdated,
            this,
            &MarkdownView::fillThemeChoices);
    m_contentSplitter->addWidget(m_props);
    const int index = m_contentSplitter->indexOf(m_props);
    m_contentSplitter->setStretchFactor(index, 0);
    m_contentSplitter->setCollapsible(index, true);
    m_propsTimer = new QTimer(this);
    m_propsTimer->setSingleShot(true);
    m_propsTimer->setInterval(250);
    connect(m_propsTimer, &QTimer::timeout, this, &MarkdownView::refreshProperties);
    updateEditLock();
}

void MarkdownView::setPropertiesShown(bool on)
{
    if (m_propsToggle && m_propsToggle->isChecked() != on) {
        const QSignalBlocker blocker(m_propsToggle);
        m_propsToggle->setChecked(on);
    }
    if (!on) {
        if (m_props)
            m_props->hide();
        return;
    }
    ensureProps();
    m_props->show();
    refreshProperties();
    sizePanel(m_props, 240);
}

void MarkdownView::refreshProperties()
{
    if (!m_props || !m_props->isVisibleTo(this))
        return;
    m_props->setMissingTheme(m_missingTheme);
    m_props->setNoteText(m_source->rawText());
}

void MarkdownView::fillThemeChoices()
{
    if (!m_props)
        return;
    MdThemeService &service = MdThemeService::instance();
    QList<QPair<QString, QString>> choices;
    for (const mdthemecatalog::Theme &preset : service.userPresets())
        choices.append({preset.key, preset.name.isEmpty() ? preset.key : preset.name});
    for (const mdthemecatalog::Theme &theme : service.catalog().themes)
        choices.append({theme.key, MdThemeService::builtinDisplayName(theme.key, theme.name)});
    m_props->setThemes(choices);
    m_props->setMissingTheme(m_missingTheme);
}

void MarkdownView::editFrontMatter(const std::function<QString(const QString &)> &transform)
{
    pushFormattedText();
    const QString before = m_source->rawText();
    const QString after = transform(before);
    if (after == before)
        return;
    const int oldLines = frontmatter::blockLineCount(before);
    const int newLines = frontmatter::blockLineCount(after);
    const QStringList lines = after.split(QLatin1Char('\n'));
    QString replacement;
    for (int i = 0; i < newLines && i < lines.size(); ++i)
        replacement += lines[i] + QLatin1Char('\n');
    // Only the front matter's lines change: the body keeps its caret, folds and history.
    QTextDocument *doc = m_source->document();
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    cursor.movePosition(QTextCursor::Start);
    const QTextBlock last = doc->findBlockByNumber(oldLines);
    if (oldLines > 0 && !last.isValid())
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    else if (oldLines > 0)
        cursor.setPosition(last.position(), QTextCursor::KeepAnchor);
    if (cursor.hasSelection() || !replacement.isEmpty())
        cursor.insertText(replacement);
    cursor.endEditBlock();
    refreshProperties();
}

int MarkdownView::applyFrontMatterEdit(const std::function<QString(const QString &)> &transform)
{
    if (m_formatted && m_formatted->blockBeingEdited() >= 0)
        return 2;
    pushFormattedText();
    if (transform(m_source->rawText()) == m_source->rawText())
        return 1;
    editFrontMatter(transform);
    return 0;
}

void MarkdownView::customizeNoteTheme()
{
    const exporttheme::NoteTheme spec = exporttheme::fromFrontMatter(m_source->rawText());
    if (spec.kind != exporttheme::NoteTheme::Named)
        return;
    MdThemeService &service = MdThemeService::instance();
    std::optional<mdthemecatalog::Theme> found;
    for (const mdthemecatalog::Theme &preset : service.userPresets()) {
        if (preset.key == spec.name) {
            found = preset;
            break;
        }
    }
    const mdthemecatalog::Catalog catalog = service.catalog();
    if (!found) {
        if (const mdthemecatalog::Theme *theme = catalog.find(spec.name))
            found = *theme;
    }
    if (!found)
        return;
    mdthemecatalog::Theme copy = *found;
    copy.font = mdthemecatalog::fontFor(copy, MarkdownStyle::instance().font).family();
    copy.fonts.clear();
    editFrontMatter(
        [copy](const QString &text) { return exporttheme::writeFrontMatter(text, copy); });
    m_themeTimer->stop();
    applyNoteTheme();
}
