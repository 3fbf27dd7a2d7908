#include "editors/markdown/editor/markdowneditor.h"

#include "app/files/fileio.h"
#include "app/store/store.h"
#include "app/text/textcodec.h"
#include "app/themes/markdownstyle.h"
#include "editors/markdown/editor/foldmark.h"
#include "editors/markdown/editor/markdownhighlighter.h"
#include "editors/markdown/editor/markdownstickyscroll.h"
#include "editors/markdown/editor/mdfoldgutter.h"
#include "editors/markdown/editor/mdoutlinetracker.h"
#include "editors/markdown/find/docfind.h"
#include "editors/markdown/markdownhost.h"
#include "window/viewapi/contenttheme.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QListView>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStringListModel>
#include <QTextBlock>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// Tabs dragged between panes carry this type; they are not text to insert.
const char *const kTabMimeType = "application/x-orvelle-tab";

bool sameFactor(double a, double b)
{
    return std::abs(a - b) * 1000000000000. <= qMin(std::abs(a), std::abs(b));
}

} // namespace

MarkdownEditor::MarkdownEditor(QWidget *parent)
    : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setFrameShape(QFrame::NoFrame);
    setTabChangesFocus(false);
    document()->setDocumentMargin(24);
    applyStyle();

    m_highlighter = new MarkdownHighlighter(document());
    // A large note is coloured lazily: what is on screen at each paint, the rest in slices.
    m_colourTimer = new QTimer(this);
    m_colourTimer->setInterval(0);
    connect(m_colourTimer, &QTimer::timeout, this, &MarkdownEditor::colourSlice);
    connect(m_highlighter, &MarkdownHighlighter::coloursPending, this, [this] {
        colourVisibleBlocks();
        m_colourNext = 0;
        m_colourTimer->start();
    });
    m_outlineTracker = new MdOutlineTracker(document(), this);
    connect(this, &QPlainTextEdit::textChanged, this, [this] { m_outlineDirty = true; });

    m_gutter = new MdFoldGutter(this);

    m_foldTimer = new QTimer(this);
    m_foldTimer->setSingleShot(true);
    m_foldTimer->setInterval(250);
    connect(m_foldTimer, &QTimer::timeout, this, [this] {
        if (m_foldedCount > 0)
            applyFolds();
        m_gutter->update();
    });
    connect(this, &QPlainTextEdit::textChanged, m_foldTimer, qOverload<>(&QTimer::start));
    connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect &rect, int dy) {
        if (dy != 0)
            m_gutter->scroll(0, dy);
        else
            m_gutter->update(0, rect.y(), m_gutter->width(), rect.height());
    });
    updateMargins();

    connect(
        document(), &QTextDocument::modificationChanged, this, &MarkdownEditor::modifiedChanged);
    connect(document(),
            &QTextDocument::contentsChange,
            this,
            [this](int position, int removed, int added) {
                if (added == removed && m_lastRevision == document()->revision())
                    return;
                m_lastRevision = document()->revision();
                if (document()->findBlock(position) != document()->findBlock(position + added))
                    m_outlineBlockCount = -1;
            });
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &MarkdownEditor::onCaretMoved);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        if (m_fieldNavigation && !m_selectingField && textCursor().blockNumber() != m_fieldBlock) {
            m_fieldNavigation = false;
            emit fieldHintChanged(QString());
        }
    });
    connect(&MarkdownStyle::instance(), &MarkdownStyle::changed, this, [this] {
        applyStyle();
        rehighlightDocument();
    });

    MarkdownHost &host = MarkdownHost::instance();
    syncSpellFromConfig();
    m_typewriterScroll = host.config(QStringLiteral("typewriterScroll"), false).toBool();
    if (m_typewriterScroll)
        centerCursor();
    m_spellEnabled = host.config(QStringLiteral("spellEnabled"), false).toBool();
    m_spellLanguages = host.config(QStringLiteral("spellLanguages")).toStringList();
    m_stickyEnabled = host.config(QStringLiteral("stickyScroll"), false).toBool();
    connect(&host, &MarkdownHost::configChanged, this, &MarkdownEditor::onConfigChanged);
    connect(&host, &MarkdownHost::dictionariesLoaded, this, &MarkdownEditor::rehighlightDocument);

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
            &MarkdownEditor::onCompletionChosen);

    // Ctrl over a link turns the pointer into a hand without a button held.
    QPlainTextEdit::viewport()->setMouseTracking(true);

    m_sticky = new MarkdownStickyScroll(this);
    m_sticky->refresh();
}

MarkdownEditor::~MarkdownEditor()
{
    // The strip watches the viewport, which outlives this part of the editor.
    delete m_sticky;
    m_sticky = nullptr;
}

// ---- appearance

void MarkdownEditor::applyStyle()
{
    QFont font = m_themeStyleActive ? m_themeFont : MarkdownStyle::instance().font;
    const MarkdownColors colors
        = m_themeStyleActive ? m_themeColors : MarkdownStyle::instance().colors(2);
    if (!qFuzzyCompare(m_zoomFactor, 1.0))
        font.setPointSizeF(qMax(1.0, font.pointSizeF() * m_zoomFactor));
    if (m_styleApplied && font == m_appliedFont && colors == m_appliedColors)
        return;
    m_styleApplied = true;
    m_appliedFont = font;
    m_appliedColors = colors;
    setFont(font);
    document()->setDefaultFont(font);

    const QColor text = colors.text;
    const double luma = 0.299 * text.redF() + 0.587 * text.greenF() + 0.114 * text.blueF();
    const QColor background = luma < 0.5 ? QColor(253, 253, 251) : QColor(30, 30, 30);
    QPalette pal = palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setBrush(group, QPalette::HighlightedText, Qt::NoBrush);
    setPalette(pal);
    const QColor selection
        = background.lightness() >= 128 ? QColor(168, 205, 250) : QColor(38, 79, 120);
    setStyleSheet(QStringLiteral("QPlainTextEdit { color:%1; background-color:%2; "
                                 "selection-background-color:%3; }")
                      .arg(text.name(), background.name(), selection.name()));
}

void MarkdownEditor::applyContentTheme(const ContentTheme &theme)
{
    const int dark = theme.group == 1 ? 1 : 0;
    if (dark != m_darkTheme) {
        m_darkTheme = dark;
        applyStyle();
        rehighlightDocument();
    }
    if (theme.hasMarkdownTheme == m_themeStyleActive
        && (!theme.hasMarkdownTheme
            || (theme.markdownColors == m_themeColors && theme.markdownFont == m_themeFont)))
        return;
    m_themeStyleActive = theme.hasMarkdownTheme;
    m_themeColors = theme.markdownColors;
    m_themeFont = theme.markdownFont;
    applyStyle();
    m_highlighter->setCustomColors(m_themeStyleActive, m_themeColors);
    rehighlightDocument();
}

void MarkdownEditor::updateMargins()
{
    int side = 0;
    if (m_centredColumn)
        side = qMax(0, (width() - 760) / 2);
    setViewportMargins(side + 14, 0, side, 0);
    const QRect cr = contentsRect();
    m_gutter->setGeometry(cr.left() + side, cr.top(), 14, cr.height());
}

bool MarkdownEditor::isFormatShortcut(QKeyEvent *event) const
{
    if (QPlainTextEdit::isReadOnly())
        return false;
    const Qt::KeyboardModifiers mods = event->modifiers();
    const int key = event->key();
    if (mods == Qt::ControlModifier)
        return (key >= Qt::Key_1 && key <= Qt::Key_6) || key == Qt::Key_B || key == Qt::Key_I;
    if (mods == (Qt::ControlModifier | Qt::ShiftModifier))
        return key == Qt::Key_C || key == Qt::Key_H || key == Qt::Key_X;
    return false;
}

int MarkdownEditor::markMatches(const QString &text,
                                bool regex,
                                bool caseSensitive,
                                bool wholeWord,
                                const QColor &colour,
                                QList<QTextEdit::ExtraSelection> &target,
                                int limit)
{
    QTextCharFormat format;
    format.setBackground(colour);
    const QList<QTextCursor> matches = docfind::findAll(
        document(), text, regex, caseSensitive, wholeWord, limit > 0 ? limit : 0);
    for (const QTextCursor &c : matches) {
        if (c.selectionStart() == c.selectionEnd())
            continue;
        QTextEdit::ExtraSelection sel;
        sel.cursor = c;
        sel.format = format;
        target.append(sel);
    }
    refreshExtraSelections();
    return int(matches.size());
}

void MarkdownEditor::refreshExtraSelections()
{
    setExtraSelections(m_markSelections + m_highlightSelections);
}

QString MarkdownEditor::displayName() const
{
    return m_filePath.isEmpty() ? tr("sem título") : QFileInfo(m_filePath).fileName();
}

QString MarkdownEditor::rawText() const
{
    QString text = document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

QByteArray MarkdownEditor::encodedText(bool *ok) const
{
    TextFileFormat format;
    format.encoding = m_encoding;
    format.bom = m_writeBom;
    format.lineEnding = m_lineEnding;
    const QString text = rawText();
    QByteArray bytes;
    const bool exact = textcodec::encode(text, format, &bytes);
    if (!exact) {
        const QString stored = textcodec::convertLineEndings(text, m_lineEnding);
        QStringEncoder encoder(
            QStringConverter::Encoding(
                m_encoding == QStringConverter::System ? QStringConverter::Latin1 : m_encoding),
            m_writeBom ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
        bytes = encoder.encode(stored);
    }
    if (ok)
        *ok = exact;
    return bytes;
}

bool MarkdownEditor::markupDimmed() const
{
    return m_highlighter && m_highlighter->dimMarkup();
}

void MarkdownEditor::rehighlightDocument()
{
    if (m_highlighter && m_highlighterAttached)
        m_highlighter->rehighlightAll();
}

void MarkdownEditor::colourVisibleBlocks()
{
    if (m_colouring || !m_highlighterAttached || !m_highlighter->isLazy())
        return;
    QTextBlock block = firstVisibleBlock();
    if (!block.isValid())
        return;
    // A margin either side, so that a short scroll shows coloured lines already.
    constexpr int margin = 60;
    const int first = block.blockNumber();
    int last = first;
    qreal top = blockBoundingGeometry(block).translated(contentOffset()).top();
    const int bottom = viewport()->height();
    while (block.isValid() && top <= bottom) {
        last = block.blockNumber();
        top += blockBoundingRect(block).height();
        block = block.next();
    }
    // Colours are no edit of the text: nobody listening to the document needs to hear them.
    m_colouring = true;
    const bool blocked = document()->blockSignals(true);
    m_highlighter->colourWanted(qMax(0, first - margin), last + margin);
    document()->blockSignals(blocked);
    m_colouring = false;
}

void MarkdownEditor::colourSlice()
{
    if (!m_highlighterAttached || !m_highlighter->isLazy()) {
        m_colourTimer->stop();
        return;
    }
    QElapsedTimer clock;
    clock.start();
    m_colouring = true;
    const bool blocked = document()->blockSignals(true);
    while (m_colourNext >= 0 && clock.elapsed() < 8)
        m_colourNext = m_highlighter->colourSome(m_colourNext, 200);
    document()->blockSignals(blocked);
    m_colouring = false;
    if (m_colourNext < 0)
        m_colourTimer->stop();
}

namespace {

// Ctrl+K belongs to the window ("Perguntar à IA"); Qt's text widgets would take it on Linux
// to delete to the end of the line, which cuts the very selection the user meant to ask about.
bool isWindowAiKey(const QKeyEvent *key)
{
    return key->key() == Qt::Key_K
           && (key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

} // namespace

// Keys the editor handles itself before the window's shortcuts: Ctrl+Space (the calculation
// result) and Ctrl+Shift+[ and ] (folding the section).
bool MarkdownEditor::isEditorKey(QKeyEvent *key) const
{
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::ControlModifier && key->key() == Qt::Key_Space)
        return !QPlainTextEdit::isReadOnly()
               && MarkdownHost::instance()
                      .config(QStringLiteral("featureUnitCalc"), false)
                      .toBool();
    if (mods == (Qt::ControlModifier | Qt::ShiftModifier))
        return key->key() == Qt::Key_BracketLeft || key->key() == Qt::Key_BraceLeft
               || key->key() == Qt::Key_BracketRight || key->key() == Qt::Key_BraceRight;
    return false;
}

bool MarkdownEditor::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (isWindowAiKey(key)) {
            event->ignore(); // the window's shortcut, when it has one, goes first
            return true;
        }
        if (isFormatShortcut(key) || isEditorKey(key)) {
            event->accept();
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress && isWindowAiKey(static_cast<QKeyEvent *>(event))) {
        event->accept(); // no shortcut took it: nothing happens
        return true;
    }
    return QPlainTextEdit::event(event);
}

bool MarkdownEditor::canInsertFromMimeData(const QMimeData *source) const
{
    if (source && source->hasFormat(QLatin1String(kTabMimeType)))
        return false;
    if (source && (source->hasUrls() || source->hasImage()))
        return true;
    return QPlainTextEdit::canInsertFromMimeData(source);
}

void MarkdownEditor::onConfigChanged()
{
    MarkdownHost &host = MarkdownHost::instance();
    const bool typewriter = host.config(QStringLiteral("typewriterScroll"), false).toBool();
    if (typewriter != m_typewriterScroll) {
        m_typewriterScroll = typewriter;
        if (typewriter)
            centerCursor();
    }
    const bool spell = host.config(QStringLiteral("spellEnabled"), false).toBool();
    const QStringList languages = host.config(QStringLiteral("spellLanguages")).toStringList();
    const bool spellChanged = spell != m_spellEnabled || languages != m_spellLanguages;
    m_spellEnabled = spell;
    m_spellLanguages = languages;
    m_stickyEnabled = host.config(QStringLiteral("stickyScroll"), false).toBool();
    if (m_sticky)
        m_sticky->refresh();
    if (spellChanged) {
        syncSpellFromConfig();
        rehighlightDocument();
    }
}

// ---- loading and saving

void MarkdownEditor::setTextFromFile(const QString &text)
{
    const QString lf = textcodec::convertLineEndings(text, textcodec::Lf);
    m_highlighter->loadText(lf.size(), [&] { setPlainText(lf); });
}

bool MarkdownEditor::loadFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return loadBytes(file.readAll(), path);
}

bool MarkdownEditor::loadBytes(const QByteArray &bytes, const QString &path)
{
    m_encoding = textcodec::detectEncoding(bytes);
    // The detector forgives a cut-off sequence at the end (it also judges heads of files); a
    // whole note that ends mid-sequence is not UTF-8 and would lose its last bytes on saving.
    if (m_encoding == QStringConverter::Utf8 && !textcodec::hasBom(bytes)) {
        QStringDecoder strict(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        const QString probe = strict.decode(bytes);
        if (strict.hasError() || probe.toUtf8() != bytes)
            m_encoding = QStringConverter::System;
    }
    m_writeBom = textcodec::hasBom(bytes);
    const QString decoded = textcodec::makeDecoder(m_encoding).decode(bytes);
    m_lineEnding = textcodec::detectLineEnding(decoded);
    setTextFromFile(decoded);
    m_filePath = path;
    document()->setModified(false);
    m_savedText = rawText();
    if (m_highlighter)
        m_highlighter->setActiveBlock(textCursor().blockNumber());
    return true;
}

bool MarkdownEditor::writeTo(const QString &path)
{
    bool exact = false;
    const QByteArray bytes = encodedText(&exact);
    if (!exact) {
        m_saveError = tr("O texto tem caracteres que a codificação %1 não representa; escolha "
                         "outra codificação para salvar.")
                          .arg(textcodec::encodingName(m_encoding));
        return false;
    }
    QString error;
    if (!fileio::saveAtomically(path, bytes, &error)) {
        m_saveError = error;
        return false;
    }
    m_saveError.clear();
    return true;
}

bool MarkdownEditor::save()
{
    if (m_filePath.isEmpty()) {
        m_saveError = tr("A nota ainda não tem arquivo.");
        return false;
    }
    if (!writeTo(m_filePath))
        return false;
    document()->setModified(false);
    m_savedText = rawText();
    return true;
}

bool MarkdownEditor::saveAs(const QString &path)
{
    if (!writeTo(path))
        return false;
    m_filePath = path;
    document()->setModified(false);
    m_savedText = rawText();
    return true;
}

QStringConverter::Encoding MarkdownEditor::encoding() const
{
    return QStringConverter::Encoding(m_encoding);
}

bool MarkdownEditor::hasBom() const
{
    return m_writeBom;
}

int MarkdownEditor::lineEnding() const
{
    return m_lineEnding;
}

bool MarkdownEditor::isModified() const
{
    return document()->isModified();
}

void MarkdownEditor::setEncoding(QStringConverter::Encoding encoding)
{
    if (int(encoding) == m_encoding)
        return;
    m_encoding = encoding;
    document()->setModified(true);
}

void MarkdownEditor::setBom(bool bom)
{
    if (bom == m_writeBom)
        return;
    m_writeBom = bom;
    document()->setModified(true);
}

void MarkdownEditor::setLineEnding(int code)
{
    if (code == m_lineEnding)
        return;
    m_lineEnding = code;
    document()->setModified(true);
}

bool MarkdownEditor::reloadWithEncoding(QStringConverter::Encoding encoding)
{
    if (m_filePath.isEmpty())
        return false;
    QFile file(m_filePath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    m_encoding = encoding;
    m_writeBom = textcodec::hasBom(bytes);
    const QString decoded = textcodec::makeDecoder(m_encoding).decode(bytes);
    m_lineEnding = textcodec::detectLineEnding(decoded);
    setTextFromFile(decoded);
    document()->setModified(false);
    m_savedText = rawText();
    return true;
}

// ---- view settings

void MarkdownEditor::setWorkspaceRoot(const QString &root)
{
    m_workspaceRoot = root;
}

void MarkdownEditor::setCentredColumn(bool on)
{
    if (on == m_centredColumn)
        return;
    m_centredColumn = on;
    updateMargins();
}

void MarkdownEditor::setTypewriterScroll(bool on)
{
    if (on == m_typewriterScroll)
        return;
    m_typewriterScroll = on;
    if (on)
        centerCursor();
}

void MarkdownEditor::setDimMarkup(bool on)
{
    m_highlighter->setDimMarkup(on);
}

void MarkdownEditor::setTemplateMode(bool on)
{
    m_templateMode = on;
    m_highlighter->setTemplateFields(on);
}

void MarkdownEditor::setHighlightingEnabled(bool on)
{
    if (!m_highlighter || on == m_highlighterAttached)
        return;
    const bool wasBlocked = document()->blockSignals(true);
    if (on) {
        m_highlighter->setDocument(document());
        m_highlighter->rehighlightAll();
    } else {
        m_highlighter->setDocument(nullptr);
    }
    m_highlighterAttached = on;
    document()->blockSignals(wasBlocked);
}

bool MarkdownEditor::applyZoom(double factor)
{
    const double f = qBound(0.5, factor, 3.0);
    if (sameFactor(f, m_zoomFactor))
        return false;
    m_zoomFactor = f;
    applyStyle();
    rehighlightDocument();
    emit zoomChanged(m_zoomFactor);
    return true;
}

void MarkdownEditor::setZoomFactor(double factor)
{
    applyZoom(factor);
}

void MarkdownEditor::wheelEvent(QWheelEvent *event)
{
    const int y = event->angleDelta().y();
    if (!(event->modifiers() & Qt::ControlModifier) || y == 0) {
        QPlainTextEdit::wheelEvent(event);
        return;
    }
    int r = m_wheelRemainder;
    if ((r > 0 && y < 0) || (r < 0 && y > 0))
        r = 0;
    const int t = r + y;
    const int steps = t / 120;
    m_wheelRemainder = t - steps * 120;
    if (steps != 0)
        applyZoom(m_zoomFactor + steps * 0.1);
    event->accept();
}

void MarkdownEditor::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    updateMargins();
}

void MarkdownEditor::paintEvent(QPaintEvent *event)
{
    colourVisibleBlocks();
    QPlainTextEdit::paintEvent(event);
}

void MarkdownEditor::onCaretMoved()
{
    if (m_highlighter && m_highlighterAttached)
        m_highlighter->setActiveBlock(textCursor().blockNumber());
    if (m_typewriterScroll)
        centerCursor();
}

void MarkdownEditor::syncSpellFromConfig()
{
    MarkdownHost &host = MarkdownHost::instance();
    host.configureSpelling(host.config(QStringLiteral("spellLanguages")).toStringList(),
                           host.config(QStringLiteral("spellEnabled"), false).toBool());
}

// ---- change markers and folds

void MarkdownEditor::setDiffMarkers(const QList<int> &added,
                                    const QList<int> &modified,
                                    const QList<int> &deleted)
{
    m_addedLines = QSet<int>(added.cbegin(), added.cend());
    m_modifiedLines = QSet<int>(modified.cbegin(), modified.cend());
    m_deletedLines = QSet<int>(deleted.cbegin(), deleted.cend());
    m_gutter->update();
}

void MarkdownEditor::clearDiffMarkers()
{
    if (m_addedLines.isEmpty() && m_modifiedLines.isEmpty() && m_deletedLines.isEmpty())
        return;
    m_addedLines.clear();
    m_modifiedLines.clear();
    m_deletedLines.clear();
    m_gutter->update();
}

QList<mdoutline::Heading> MarkdownEditor::outlineHeadings()
{
    if (!m_outlineDirty)
        return m_outline;
    m_outline = m_outlineTracker->headings();
    m_outlineDirty = false;
    m_outlineBlockCount = document()->blockCount();
    ++m_outlineGeneration;
    return m_outline;
}

int MarkdownEditor::sectionEnd(const QList<mdoutline::Heading> &outline, int entry) const
{
    for (int k = entry + 1; k < outline.size(); ++k) {
        if (outline[k].level <= outline[entry].level)
            return outline[k].line - 1;
    }
    return document()->blockCount() - 1;
}

void MarkdownEditor::applyFolds()
{
    const QList<mdoutline::Heading> outline = outlineHeadings();
    const int n = document()->blockCount();
    QList<bool> hidden(n, false);
    QSet<int> headingLines;
    int count = 0;
    for (int i = 0; i < outline.size(); ++i) {
        const int line = outline[i].line;
        headingLines.insert(line);
        const QTextBlock block = document()->findBlockByNumber(line);
        if (!block.isValid() || !dynamic_cast<FoldMark *>(block.userData()))
            continue;
        ++count;
        const int end = qMin(sectionEnd(outline, i), n - 1);
        for (int b = line + 1; b <= end; ++b)
            hidden[b] = true;
    }
    m_foldedCount = count;

    bool changed = false;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const int number = block.blockNumber();
        if (dynamic_cast<FoldMark *>(block.userData()) && !headingLines.contains(number))
            block.setUserData(nullptr);
        const bool visible = !hidden[number];
        if (block.isVisible() != visible) {
            block.setVisible(visible);
            changed = true;
        }
    }
    if (!changed)
        return;
    QTextCursor caret = textCursor();
    QTextBlock caretBlock = caret.block();
    if (!caretBlock.isVisible()) {
        QTextBlock b = caretBlock;
        while (b.isValid() && !b.isVisible())
            b = b.previous();
        if (b.isValid()) {
            caret.setPosition(b.position() + b.length() - 1);
            setTextCursor(caret);
        }
    }
    document()->markContentsDirty(0, document()->characterCount());
    document()->documentLayout()->update();
    QPlainTextEdit::viewport()->update();
    m_gutter->update();
    if (m_sticky)
        m_sticky->invalidate();
}

void MarkdownEditor::foldAll()
{
    for (const mdoutline::Heading &e : outlineHeadings()) {
        QTextBlock block = document()->findBlockByNumber(e.line);
        if (block.isValid() && !dynamic_cast<FoldMark *>(block.userData()))
            block.setUserData(new FoldMark);
    }
    applyFolds();
}

void MarkdownEditor::unfoldAll()
{
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        if (dynamic_cast<FoldMark *>(block.userData()))
            block.setUserData(nullptr);
    }
    applyFolds();
}

void MarkdownEditor::toggleFoldAtCaret()
{
    const QList<mdoutline::Heading> outline = outlineHeadings();
    const int index = mdoutline::headingAt(outline, textCursor().blockNumber());
    if (index >= 0)
        toggleFold(outline[index].line);
}

QList<int> MarkdownEditor::foldedHeadingLines() const
{
    QList<int> lines;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        if (dynamic_cast<FoldMark *>(block.userData()))
            lines.append(block.blockNumber());
    }
    return lines;
}

int MarkdownEditor::headingAtGutterY(int y)
{
    const QList<mdoutline::Heading> outline = outlineHeadings();
    if (outline.isEmpty())
        return -1;
    QTextBlock block = firstVisibleBlock();
    double top = blockBoundingGeometry(block).translated(contentOffset()).top();
    auto firstAtOrAfter = [&](int number) {
        return int(std::lower_bound(outline.cbegin(),
                                    outline.cend(),
                                    number,
                                    [](const mdoutline::Heading &e, int n) { return e.line < n; })
                   - outline.cbegin());
    };
    int entry = firstAtOrAfter(block.blockNumber());
    while (block.isValid() && top <= y && entry < outline.size()) {
        const double height = blockBoundingRect(block).height();
        if (block.isVisible()) {
            while (entry < outline.size() && outline[entry].line < block.blockNumber())
                ++entry;
            if (entry < outline.size() && outline[entry].line == block.blockNumber() && y >= top
                && y < top + qMin(height, 30.0))
                return block.blockNumber();
        }
        top += height;
        block = block.next();
    }
    return -1;
}

void MarkdownEditor::toggleFold(int blockNumber)
{
    const QList<mdoutline::Heading> outline = outlineHeadings();
    const bool heading = std::any_of(
        outline.cbegin(), outline.cend(), [&](const auto &e) { return e.line == blockNumber; });
    if (!heading)
        return;
    QTextBlock block = document()->findBlockByNumber(blockNumber);
    if (dynamic_cast<FoldMark *>(block.userData()))
        block.setUserData(nullptr);
    else
        block.setUserData(new FoldMark);
    applyFolds();
}

void MarkdownEditor::setFoldedHeadings(const QList<int> &blockNumbers)
{
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        block.setUserData(nullptr);
    for (int number : blockNumbers) {
        QTextBlock block = document()->findBlockByNumber(number);
        if (block.isValid())
            block.setUserData(new FoldMark);
    }
    applyFolds();
}

void MarkdownEditor::revealBlock(int blockNumber)
{
    const QTextBlock target = document()->findBlockByNumber(blockNumber);
    if (m_foldedCount == 0 || !target.isValid() || target.isVisible())
        return;
    const QList<mdoutline::Heading> outline = outlineHeadings();
    for (int j = 0; j < outline.size(); ++j) {
        QTextBlock heading = document()->findBlockByNumber(outline[j].line);
        if (!dynamic_cast<FoldMark *>(heading.userData()))
            continue;
        if (blockNumber > outline[j].line && blockNumber <= sectionEnd(outline, j))
            heading.setUserData(nullptr);
    }
    applyFolds();
}

void MarkdownEditor::replaceLines(int firstLine, int count, const QString &text)
{
    const QTextBlock first = document()->findBlockByNumber(firstLine);
    if (!first.isValid())
        return;
    QTextCursor c(document());
    c.beginEditBlock();
    if (count > 0) {
        const int last = qMin(firstLine + count, document()->blockCount()) - 1;
        const QTextBlock lastBlock = document()->findBlockByNumber(last);
        c.setPosition(first.position());
        c.setPosition(lastBlock.position() + lastBlock.length() - 1, QTextCursor::KeepAnchor);
        c.removeSelectedText();
        if (!text.isEmpty()) {
            c.insertText(text);
        } else if (!c.atEnd()) {
            c.deleteChar();
        } else if (c.position() > 0) {
            // The last lines go: take the line break before them instead.
            c.deletePreviousChar();
        }
    } else if (!text.isEmpty()) {
        c.setPosition(first.position());
        c.insertText(text + QLatin1Char('\n'));
    }
    c.endEditBlock();
}

// ---- edit, find and AI targets

void MarkdownEditor::undo()
{
    QPlainTextEdit::undo();
}

void MarkdownEditor::redo()
{
    QPlainTextEdit::redo();
}

void MarkdownEditor::cut()
{
    QPlainTextEdit::cut();
}

void MarkdownEditor::copy()
{
    QPlainTextEdit::copy();
}

void MarkdownEditor::paste()
{
    QPlainTextEdit::paste();
}

bool MarkdownEditor::isReadOnly() const
{
    return QPlainTextEdit::isReadOnly();
}

bool MarkdownEditor::findNext(const QString &text,
                              bool regex,
                              bool caseSensitive,
                              bool wholeWord,
                              bool forward,
                              bool fromSelectionStart,
                              bool wrap)
{
    const QTextCursor hit = docfind::findNext(document(),
                                              textCursor(),
                                              text,
                                              regex,
                                              caseSensitive,
                                              wholeWord,
                                              forward,
                                              fromSelectionStart,
                                              wrap);
    if (hit.isNull())
        return false;
    revealBlock(hit.block().blockNumber());
    setTextCursor(hit);
    ensureCursorVisible();
    return true;
}

void MarkdownEditor::replaceCurrent(const QString &replacement)
{
    QTextCursor c = textCursor();
    if (!c.hasSelection() || QPlainTextEdit::isReadOnly())
        return;
    const int start = c.selectionStart();
    c.insertText(replacement);
    c.setPosition(start);
    c.setPosition(start + int(replacement.size()), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

void MarkdownEditor::replaceAll(
    const QString &text, bool regex, bool caseSensitive, bool wholeWord, const QString &replacement)
{
    if (QPlainTextEdit::isReadOnly())
        return;
    docfind::replaceAll(document(), text, regex, caseSensitive, wholeWord, replacement);
}

FindPosition MarkdownEditor::matchPosition(
    const QString &text, bool regex, bool caseSensitive, bool wholeWord, int limit)
{
    return docfind::matchPosition(
        document(), textCursor(), text, regex, caseSensitive, wholeWord, limit);
}

QString MarkdownEditor::findSeed() const
{
    return docfind::selectedText(textCursor());
}

QList<FindHit>
MarkdownEditor::findAll(const QString &text, bool regex, bool caseSensitive, bool wholeWord)
{
    return docfind::findHits(document(), text, regex, caseSensitive, wholeWord);
}

void MarkdownEditor::replaceInSelection(
    const QString &text, bool regex, bool caseSensitive, bool wholeWord, const QString &replacement)
{
    if (QPlainTextEdit::isReadOnly())
        return;
    docfind::replaceInSelection(
        document(), textCursor(), text, regex, caseSensitive, wholeWord, replacement);
}

int MarkdownEditor::markAll(const QString &text, bool regex, bool caseSensitive, bool wholeWord)
{
    m_markSelections.clear();
    return markMatches(
        text, regex, caseSensitive, wholeWord, QColor(211, 47, 47, 90), m_markSelections, 0);
}

void MarkdownEditor::clearMarks()
{
    m_markSelections.clear();
    refreshExtraSelections();
}

int MarkdownEditor::highlightMatches(const QString &text,
                                     bool regex,
                                     bool caseSensitive,
                                     bool wholeWord)
{
    m_highlightSelections.clear();
    return markMatches(text,
                       regex,
                       caseSensitive,
                       wholeWord,
                       QColor(229, 168, 0, 90),
                       m_highlightSelections,
                       10000);
}

void MarkdownEditor::clearHighlights()
{
    m_highlightSelections.clear();
    refreshExtraSelections();
}

void MarkdownEditor::selectRange(int startLine, int startColumn, int endLine, int endColumn)
{
    revealBlock(startLine);
    const QTextCursor c
        = docfind::rangeCursor(document(), startLine, startColumn, endLine, endColumn);
    if (c.isNull())
        return;
    setTextCursor(c);
    ensureCursorVisible();
    setFocus();
}

QString MarkdownEditor::selectedText() const
{
    return findSeed();
}

void MarkdownEditor::selectionRange(int *startLine,
                                    int *startColumn,
                                    int *endLine,
                                    int *endColumn) const
{
    docfind::selectionRange(textCursor(), startLine, startColumn, endLine, endColumn);
}

void MarkdownEditor::cursorPosition(int *line, int *column) const
{
    caretPosition(line, column);
}

int MarkdownEditor::lineCount() const
{
    return document()->blockCount();
}

QString MarkdownEditor::lineText(int line) const
{
    const QTextBlock block = document()->findBlockByNumber(line);
    if (line < 0 || !block.isValid())
        return {};
    return block.text() + QLatin1Char('\n');
}

QString MarkdownEditor::text() const
{
    return toPlainText();
}

QString MarkdownEditor::languageName() const
{
    return QStringLiteral("Markdown");
}

void MarkdownEditor::replaceSelection(const QString &text)
{
    textCursor().insertText(text);
}

void MarkdownEditor::focusEditor()
{
    setFocus();
}

bool MarkdownEditor::undoLastEdit()
{
    if (!document()->isUndoAvailable())
        return false;
    QPlainTextEdit::undo();
    return true;
}

QWidget *MarkdownEditor::viewport() const
{
    return QPlainTextEdit::viewport();
}

QRect MarkdownEditor::cursorRect() const
{
    return QPlainTextEdit::cursorRect();
}

QScreen *MarkdownEditor::screen() const
{
    return QWidget::screen();
}

void MarkdownEditor::caretPosition(int *line, int *column) const
{
    const QTextCursor c = textCursor();
    *line = c.blockNumber();
    *column = c.positionInBlock();
}

void MarkdownEditor::goToLine(int line)
{
    revealBlock(line);
    QTextBlock block = document()->findBlockByNumber(line);
    if (!block.isValid())
        block = document()->lastBlock();
    QTextCursor c(block);
    setTextCursor(c);
    ensureCursorVisible();
    setFocus();
}

bool MarkdownEditor::hasSelection() const
{
    return textCursor().hasSelection();
}

void MarkdownEditor::selectionStats(int *characters, int *lines) const
{
    const QTextCursor c = textCursor();
    *characters = c.selectionEnd() - c.selectionStart();
    const QTextBlock s = document()->findBlock(c.selectionStart());
    const QTextBlock e = document()->findBlock(c.selectionEnd());
    const int first = s.blockNumber();
    const int last = e.blockNumber();
    if (first == last)
        *lines = 1;
    else
        *lines = c.selectionEnd() == e.position() ? last - first : last - first + 1;
}
