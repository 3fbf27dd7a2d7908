#include "editors/markdown/formatted/wysiwygeditor.h"

#include "app/config/appconfig.h"
#include "app/runtime/askaction.h"
#include "app/text/frontmatter.h"
#include "app/themes/markdownstyle.h"
#include "editors/markdown/calendar/calendartable.h"
#include "editors/markdown/model/documentfill.h"
#include "editors/markdown/richtext/mdproperty.h"
#include "editors/markdown/richtext/writestate.h"
#include "editors/markdown/services/admonition.h"
#include "editors/markdown/services/callout.h"

#include <QAbstractTextDocumentLayout>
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

    connect(
        document(), &QTextDocument::modificationChanged, this, &WysiwygEditor::modificationChanged);

    const AppConfig &config = AppConfig::instance();
    m_spellEnabled = config.spellEnabled;
    m_stickyEnabled = config.stickyScroll;
    m_inputRules = config.markdownInputRules;
    connect(&AppConfig::instance(), &AppConfig::changed, this, &WysiwygEditor::settingsChanged);

    connect(this, &QTextEdit::cursorPositionChanged, this, [this] {
        if (m_typewriter)
            centerCaretLine();
    });
    connect(&MarkdownStyle::instance(), &MarkdownStyle::changed, this, [this] {
        m_colors = MarkdownStyle::instance().colors(2);
        m_font = MarkdownStyle::instance().font;
        applyTheme();
    });
    applyTheme();
}

WysiwygEditor::~WysiwygEditor()
{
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
    const QString text = markdown;

    if (QTextDocument *old = document()) {
        disconnect(old, &QTextDocument::contentsChange, this, nullptr);
    }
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
        flagUnmatchedContainers(built);
    } else if (text.contains(QLatin1String("calend"), Qt::CaseInsensitive)) {
        calendartable::replaceCodeBlocks(
            built, m_locale, QDate::currentDate(), calendartable::colorsFrom(m_colors));
    }
    applyTheme(built);
    installDocument(built);
    built->setUndoRedoEnabled(true);
    built->setModified(false);
}

void WysiwygEditor::installDocument(QTextDocument *built)
{
    QTextDocument *old = document();
    if (!built || built == old)
        return;
    // QTextEdit deletes its own first document in setDocument; only ours is ours to delete.
    const QPointer<QTextDocument> owned = old && old->parent() == this ? old : nullptr;
    if (old)
        disconnect(old, nullptr, this, nullptr);
    setDocument(built);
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
    for (; m_blockEditUndoSteps > 0; --m_blockEditUndoSteps)
        document()->undo();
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

void WysiwygEditor::applyTheme(QTextDocument *target)
{
    QTextDocument *doc = target ? target : document();
    QFont font = m_font;
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * m_zoom);
    else if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, int(std::lround(font.pixelSize() * m_zoom))));
    doc->setDefaultFont(font);
    if (!target) {
        QPalette palette = this->palette();
        if (m_colors.text.isValid())
            palette.setColor(QPalette::Text, m_colors.text);
        setPalette(palette);
    }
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
    m_inputRules = rules;
    m_spellEnabled = spell;
    m_stickyEnabled = sticky;
}
