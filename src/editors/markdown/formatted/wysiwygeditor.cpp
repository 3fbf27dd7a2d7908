#include "editors/markdown/formatted/wysiwygeditor.h"

#include "app/config/appconfig.h"
#include "app/config/fontconfig.h"
#include "app/config/spellservice.h"
#include "app/runtime/askaction.h"
#include "app/text/frontmatter.h"
#include "app/themes/markdownstyle.h"
#include "editors/markdown/calendar/calendartable.h"
#include "editors/markdown/dialect/mdext.h"
#include "editors/markdown/formatted/wysiwygspellhighlighter.h"
#include "editors/markdown/formatted/wysiwygstickyscroll.h"
#include "editors/markdown/model/documentfill.h"
#include "editors/markdown/model/documentimages.h"
#include "editors/markdown/model/generatedsections.h"
#include "editors/markdown/richtext/mdproperty.h"
#include "editors/markdown/richtext/writestate.h"
#include "editors/markdown/services/admonition.h"
#include "editors/markdown/services/callout.h"
#include "window/viewapi/contenttheme.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kMinZoom = 0.5;
constexpr double kMaxZoom = 3.0;
constexpr int kReadingColumnWidth = 760;
constexpr int kDocumentMargin = 24;

QString kindLabel(const QString &type)
{
    switch (callout::kindOf(type)) {
    case callout::Tip:
        return QCoreApplication::translate("MarkdownPreview", "Dica");
    case callout::Important:
        return QCoreApplication::translate("MarkdownPreview", "Importante");
    case callout::Warning:
        return QCoreApplication::translate("MarkdownPreview", "Atenção");
    case callout::Caution:
        return QCoreApplication::translate("MarkdownPreview", "Cuidado");
    case callout::Danger:
        return QCoreApplication::translate("MarkdownPreview", "Perigo");
    default:
        return QCoreApplication::translate("MarkdownPreview", "Nota");
    }
}

int spanKind(const QTextCharFormat &format)
{
    return format.hasProperty(wysiwyg::SpanKind) ? format.intProperty(wysiwyg::SpanKind) : -1;
}

} // namespace

WysiwygEditor::WysiwygEditor(QWidget *parent)
    : QTextEdit(parent)
{
    setObjectName(QStringLiteral("wysiwygEditor"));
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    setAcceptRichText(true);
    setTabChangesFocus(false);
    document()->setDocumentMargin(kDocumentMargin);

    m_colors = MarkdownStyle::instance().colors(2);
    m_font = MarkdownStyle::instance().font;
    blockRemovalConfirmation = &WysiwygEditor::confirmBlockRemoval;

    m_spell = new WysiwygSpellHighlighter(document(), this);
    m_spell->setEditor(this);

    connect(
        document(), &QTextDocument::modificationChanged, this, &WysiwygEditor::modificationChanged);
    connect(this, &QTextEdit::cursorPositionChanged, this, [this] {
        if (m_editHintActive && !m_editHintPlacing
            && textCursor().blockNumber() != m_editHintBlock) {
            m_editHintActive = false;
            emit editHintChanged(QString());
        }
    });
    connect(&SpellService::instance(), &SpellService::dictionariesLoaded, this, [this] {
        if (m_spell && !m_readingMode)
            m_spell->rehighlight();
    });
    connect(&AppConfig::instance(), &AppConfig::changed, this, &WysiwygEditor::settingsChanged);

    const AppConfig &config = AppConfig::instance();
    m_spellEnabled = config.spellEnabled;
    m_stickyEnabled = config.stickyScroll;
    m_inputRules = config.markdownInputRules;

    m_sticky = new WysiwygStickyScroll(this);

    connect(this, &QTextEdit::cursorPositionChanged, this, [this] {
        if (m_typewriter)
            centerCaretLine();
    });
    connect(&MarkdownStyle::instance(), &MarkdownStyle::changed, this, [this] { applyTheme(); });
    connect(&FontConfig::instance(), &FontConfig::changed, this, [this] { applyTheme(); });
    connect(this, &QTextEdit::cursorPositionChanged, this, &WysiwygEditor::caretMoved);
    connect(this, &QTextEdit::cursorPositionChanged, this, &WysiwygEditor::updateFormulaHint);
    applyTheme();
    // Setting up the empty document is no change of a note.
    document()->setModified(false);
}

WysiwygEditor::~WysiwygEditor()
{
    // The strip watches the viewport, which outlives this part of the editor.
    delete m_sticky;
    m_sticky = nullptr;
    // The document can outlive the editor.
    if (document())
        disconnect(document(), nullptr, this, nullptr);
}

void WysiwygEditor::loadMarkdown(const QString &markdown)
{
    m_generatedFingerprints.clear();
    m_pendingChangeStart = -1;
    m_readingMarkdown = m_readingMode ? markdown : QString();
    m_locale = markdown.startsWith(QLatin1String("---")) ? frontmatter::documentLocale(markdown)
                                                         : QLocale();
    const QString text = m_readingMode ? expandForReading(markdown) : markdown;

    if (QTextDocument *old = document())
        disconnect(old, &QTextDocument::contentsChange, this, nullptr);
    m_pendingChangeStart = -1;

    auto *built = new QTextDocument(this);
    built->setDocumentMargin(kDocumentMargin);
    built->setUndoRedoEnabled(false);
    QTextCharFormat base;
    base.setForeground(QBrush(m_colors.text));
    base.setFontUnderline(false);
    const bool keepTemplateSyntax = !m_readingMode && m_templateSyntaxShown;
    wysiwyg::fillDocument(text, built, base, keepTemplateSyntax ? 1 : 0);
    applyCalloutTitles(built);
    if (!m_readingMode) {
        expandGeneratedForEditing(built);
        flagUnmatchedContainers(built);
    } else {
        wysiwyg::applyDisplayTexts(built);
        wysiwyg::fillTableOfContents(built,
                                     wysiwyg::anchorHeadings(built),
                                     QCoreApplication::translate("WysiwygEditor", "Sumário"));
        const auto noProblem = [](const QString &) {
            return QString();
        };
        wysiwyg::renderFences(
            built, QStringLiteral("mermaid"), mermaidRenderer(0), noProblem, &m_drawnImageCounter);
        wysiwyg::renderFences(
            built, QStringLiteral("smiles"), smilesRenderer(0), noProblem, &m_drawnImageCounter);
        if (text.contains(QLatin1String("calend"), Qt::CaseInsensitive)) {
            calendartable::replaceCodeBlocks(
                built, m_locale, QDate::currentDate(), calendartable::colorsFrom(m_colors));
        }
        const auto noMathProblem = [](const QString &, bool) {
            return QString();
        };
        wysiwyg::renderDisplayMath(built, mathRenderer(0), noMathProblem);
    }
    m_styleApplied = false;
    applyTheme(built);
    installDocument(built);
    headingBlocks();
    applyFolding();
    if (m_sticky)
        m_sticky->refresh();
    built->setUndoRedoEnabled(true);
    built->setModified(false);
}

void WysiwygEditor::installDocument(QTextDocument *built)
{
    QTextDocument *old = document();
    if (!built || built == old)
        return;
    m_hoveredFold = -1;
    m_hoveredDrawn = -1;
    m_copiedDrawn = -1;
    // QTextEdit deletes its own first document in setDocument; only ours is ours to delete.
    const QPointer<QTextDocument> owned = old && old->parent() == this ? old : nullptr;
    if (old)
        disconnect(old, nullptr, this, nullptr);
    if (m_spell)
        m_spell->setDocument(nullptr);
    setDocument(built);
    if (m_spell && !m_readingMode)
        m_spell->setDocument(built);
    connect(built, &QTextDocument::modificationChanged, this, &WysiwygEditor::modificationChanged);
    delete owned.data();
}

void WysiwygEditor::applyCalloutTitles(QTextDocument *document)
{
    if (!document)
        return;
    struct Pending
    {
        int position;
        int length;
        QTextCharFormat format;
        QString shown;
    };
    QList<Pending> pending;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat format = fragment.charFormat();
            const int kind = spanKind(format);
            if (format.hasProperty(wysiwyg::DisplayText))
                continue;
            const QString source = format.stringProperty(wysiwyg::RawSource);
            QString shown;
            if (kind == int(wysiwyg::RunKind::ContainerClose)) {
                shown = QStringLiteral(" ");
            } else if (kind == int(wysiwyg::RunKind::CalloutHeader)) {
                const callout::Header header = callout::parseHeader(source);
                if (!header.matched)
                    continue;
                shown = header.title.isEmpty() ? kindLabel(header.type) : header.title;
            } else if (kind == int(wysiwyg::RunKind::ContainerOpen)) {
                const admonition::Opening opening = admonition::parseOpening(source);
                if (!opening.matched)
                    continue;
                if (!opening.title.isEmpty())
                    shown = opening.title;
                else if (opening.isDetails)
                    shown = QCoreApplication::translate("MarkdownPreview", "Detalhes");
                else
                    shown = kindLabel(opening.type);
            } else {
                continue;
            }
            format.setProperty(wysiwyg::DisplayText, shown);
            pending.append({fragment.position(), fragment.length(), format, shown});
        }
    }
    // Last first, so the positions found above stay valid.
    for (auto it = pending.crbegin(); it != pending.crend(); ++it) {
        QTextCursor cursor(document);
        cursor.setPosition(it->position);
        cursor.setPosition(it->position + it->length, QTextCursor::KeepAnchor);
        cursor.insertText(it->shown, it->format);
    }
}

void WysiwygEditor::flagUnmatchedContainers(QTextDocument *document)
{
    if (!document)
        return;
    struct Marker
    {
        int position;
        int length;
    };
    QList<Marker> open;
    QList<Marker> unmatched;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int kind = spanKind(fragment.charFormat());
            if (kind == int(wysiwyg::RunKind::ContainerOpen)) {
                open.append({fragment.position(), fragment.length()});
            } else if (kind == int(wysiwyg::RunKind::ContainerClose)) {
                if (open.isEmpty())
                    unmatched.append({fragment.position(), fragment.length()});
                else
                    open.removeLast();
            }
        }
    }
    unmatched.append(open);
    std::sort(unmatched.begin(), unmatched.end(), [](const Marker &a, const Marker &b) {
        return a.position < b.position;
    });
    QTextCharFormat flag;
    flag.setProperty(wysiwyg::UnmatchedContainer, true);
    for (const Marker &marker : unmatched) {
        QTextCursor cursor(document);
        cursor.setPosition(marker.position);
        cursor.setPosition(marker.position + marker.length, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(flag);
    }
}

QString WysiwygEditor::markdown() const
{
    if (m_readingMode)
        return m_readingMarkdown;
    return wysiwyg::toMarkdown(document());
}

void WysiwygEditor::setReadingMode(bool on)
{
    m_readingMode = on;
    setReadOnly(on);
    m_inputRules = !on && AppConfig::instance().markdownInputRules;
    if (m_spell)
        m_spell->setDocument(on ? nullptr : document());
}

void WysiwygEditor::setContentStyle(const ContentTheme &style)
{
    m_ownColorsSet = style.hasMarkdownTheme;
    m_ownColors = style.markdownColors;
    m_ownFont = style.markdownFont;
    m_ownSyntaxSet = style.hasCodeTheme && style.codeColors.size() >= 6;
    m_ownSyntax = m_ownSyntaxSet ? style.codeColors.mid(0, 6) : QList<QColor>();
    applyTheme();
}

void WysiwygEditor::applyReadingMargins()
{
    const int side = m_readingColumn ? std::max(0, (width() - kReadingColumnWidth) / 2) : 0;
    setViewportMargins(side, 0, side, 0);
}

void WysiwygEditor::setReadingColumn(bool on)
{
    if (on == m_readingColumn)
        return;
    m_readingColumn = on;
    applyReadingMargins();
    if (m_sticky)
        m_sticky->refresh();
}

void WysiwygEditor::setTypewriterScrolling(bool on)
{
    m_typewriter = on;
    if (on)
        centerCaretLine();
}

void WysiwygEditor::centerCaretLine()
{
    QScrollBar *bar = verticalScrollBar();
    if (bar->maximum() <= 0)
        return;
    const int delta = cursorRect().center().y() - viewport()->height() / 2;
    if (delta != 0)
        bar->setValue(bar->value() + delta);
}

void WysiwygEditor::storeZoom(double factor)
{
    factor = std::clamp(factor, kMinZoom, kMaxZoom);
    if (qFuzzyCompare(factor, m_zoom))
        return;
    m_zoom = factor;
    applyTheme();
    emit zoomChanged(m_zoom);
}

void WysiwygEditor::setZoomFactor(double factor)
{
    storeZoom(factor);
}

void WysiwygEditor::wheelEvent(QWheelEvent *event)
{
    const int delta = event->angleDelta().y();
    if (!(event->modifiers() & Qt::ControlModifier) || delta == 0) {
        QTextEdit::wheelEvent(event);
        return;
    }
    if ((m_wheelRemainder > 0 && delta < 0) || (m_wheelRemainder < 0 && delta > 0))
        m_wheelRemainder = 0;
    const int total = m_wheelRemainder + delta;
    const int steps = total / 120;
    m_wheelRemainder = total - steps * 120;
    if (steps != 0)
        storeZoom(m_zoom + steps * 0.1);
    event->accept();
}

void WysiwygEditor::resizeEvent(QResizeEvent *event)
{
    QTextEdit::resizeEvent(event);
    if (m_readingColumn)
        applyReadingMargins();
}

void WysiwygEditor::setBaseDirectory(const QString &directory)
{
    if (directory != m_baseDirectory)
        m_baseDirectory = directory;
}

void WysiwygEditor::markCalendarsToday(const QDate &day)
{
    calendartable::refreshToday(document(), day, calendartable::colorsFrom(m_colors));
}

int WysiwygEditor::currentHeadingLevel() const
{
    return textCursor().blockFormat().headingLevel();
}

void WysiwygEditor::beginBlockEdit(int position)
{
    m_blockBeingEdited = position;
    setReadOnly(true);
    viewport()->update();
}

void WysiwygEditor::beginDrawnBlockEdit(int position)
{
    beginBlockEdit(position);
    m_drawnBlockEdit = true;
}

void WysiwygEditor::endBlockEdit()
{
    undoPreviewSteps();
    m_lastEditedBlock = m_blockBeingEdited;
    m_blockBeingEdited = -1;
    m_drawnBlockEdit = false;
    setReadOnly(m_readingMode);
    viewport()->update();
}

void WysiwygEditor::restoreCaretAfterBlockEdit()
{
    if (m_lastEditedBlock >= 0) {
        QTextCursor cursor(document());
        const int last = std::max(0, document()->characterCount() - 1);
        cursor.setPosition(std::min(m_lastEditedBlock, last));
        setTextCursor(cursor);
        ensureCursorVisible();
    }
    setFocus(Qt::OtherFocusReason);
}

QString WysiwygEditor::drawnBlockSourceAt(int position) const
{
    if (position < 0)
        return {};
    const QTextBlock block = document()->findBlock(position);
    if (!block.isValid() || !block.blockFormat().stringProperty(wysiwyg::RawBlockSource).isEmpty())
        return {};
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.position() == position && fragment.charFormat().isImageFormat())
            return fragment.charFormat().stringProperty(wysiwyg::MathSource);
    }
    return {};
}

bool WysiwygEditor::confirmBlockRemoval(const QString &text)
{
    QMessageBox *box = askaction::makeBox(
        nullptr,
        QCoreApplication::translate("WysiwygEditor", "Remover o bloco"),
        QCoreApplication::translate("WysiwygEditor", "Remover este bloco da nota?"),
        QCoreApplication::translate("WysiwygEditor", "Remover"),
        askaction::Destructive,
        QMessageBox::Question);
    box->setInformativeText(text.section(QLatin1Char('\n'), 0, 0));
    return askaction::exec(box);
}

void WysiwygEditor::settingsChanged()
{
    const AppConfig &config = AppConfig::instance();
    const bool rules = config.markdownInputRules && !m_readingMode;
    const bool spell = config.spellEnabled;
    const bool sticky = config.stickyScroll;
    if (rules == m_inputRules && spell == m_spellEnabled && sticky == m_stickyEnabled)
        return;
    const bool spellChanged = spell != m_spellEnabled;
    m_inputRules = rules;
    m_spellEnabled = spell;
    m_stickyEnabled = sticky;
    if (spellChanged && !m_readingMode && m_spell)
        m_spell->rehighlight();
    if (m_sticky)
        m_sticky->refresh();
}

void WysiwygEditor::caretMoved()
{
    // A page break draws differently while the caret is on it.
    const QTextBlock block = textCursor().block();
    const int number = block.blockNumber();
    if (number == m_lastCaretBlock)
        return;
    const QTextBlock left = document()->findBlockByNumber(m_lastCaretBlock);
    m_lastCaretBlock = number;
    if ((left.isValid() && mdext::isPageBreak(left.text())) || mdext::isPageBreak(block.text()))
        viewport()->update();
}

void WysiwygEditor::toggleHeadingLevel(int level)
{
    setHeadingLevel(currentHeadingLevel() == level ? 0 : level);
}

void WysiwygEditor::setHeadingLevel(int level)
{
    if (level < 0 || level > 6 || isReadOnly())
        return;
    QTextCursor cursor = textCursor();
    const QTextBlock block = cursor.block();
    if (!block.blockFormat().stringProperty(wysiwyg::RawBlockSource).isEmpty())
        return;
    if (block.blockFormat().hasProperty(QTextFormat::BlockCodeFence) || cursor.currentTable())
        return;
    cursor.beginEditBlock();
    QTextBlockFormat format = block.blockFormat();
    if (level == 0)
        format.clearProperty(QTextFormat::HeadingLevel);
    else
        format.setHeadingLevel(level);
    cursor.setBlockFormat(format);
    // Headings are bold as the converter makes them; body text is not.
    QTextCursor whole(block);
    whole.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    QTextCharFormat weight;
    weight.setFontWeight(level > 0 ? QFont::Bold : QFont::Normal);
    whole.mergeCharFormat(weight);
    restyleBlock(block);
    cursor.endEditBlock();
    syncTypingFormat(block);
}
