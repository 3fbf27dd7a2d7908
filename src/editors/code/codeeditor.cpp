#include "editors/code/codeeditor.h"

#include "app/config/spellservice.h"
#include "editors/code/codeeditorsettingssource.h"
#include "editors/code/minimap/minimap.h"
#include "editors/code/sci.h"
#include "editors/code/stickyscroll/stickyscroll.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QScreen>
#include <QShortcut>
#include <QTimer>

#include <cstring>

CodeEditor::CodeEditor(QWidget *parent)
    : QsciScintillaBase(parent)
{
    send(SCI_SETCODEPAGE, SC_CP_UTF8);
    send(SCI_SETMARGINTYPEN, LineNumberMargin, SC_MARGIN_NUMBER);

    m_lineNumbersShown = settings().config.lineNumbers;
    applyIndentation();

    send(SCI_SETCARETLINEVISIBLE, 1);
    send(SCI_STYLESETBACK, STYLE_BRACELIGHT, sci::rgb(QColor(207, 229, 255)));

    send(SCI_SETMULTIPLESELECTION, 1);
    send(SCI_SETADDITIONALSELECTIONTYPING, 1);
    send(SCI_SETMULTIPASTE, SC_MULTIPASTE_EACH);
    send(SCI_SETVIRTUALSPACEOPTIONS, SCVS_RECTANGULARSELECTION);
    send(SCI_SETSCROLLWIDTH, 1);
    send(SCI_SETSCROLLWIDTHTRACKING, 1);

    send(SCI_MARKERDEFINE, BookmarkMarker, SC_MARK_CIRCLE);
    send(SCI_MARKERSETFORE, BookmarkMarker, sci::rgb(QColor(16, 92, 158)));
    send(SCI_MARKERSETBACK, BookmarkMarker, sci::rgb(QColor(61, 165, 245)));
    send(SCI_SETMARGINTYPEN, SymbolMargin, SC_MARGIN_SYMBOL);
    send(SCI_SETMARGINWIDTHN, SymbolMargin, 14);
    send(SCI_SETMARGINMASKN, SymbolMargin, 1 << BookmarkMarker);
    send(SCI_SETMARGINSENSITIVEN, SymbolMargin, 1);
    send(SCI_SETMARGINWIDTHN, FoldMargin, 0);

    auto roundBox = [this](int indicator, const QColor &colour, int fill, int outline) {
        send(SCI_INDICSETSTYLE, indicator, INDIC_ROUNDBOX);
        send(SCI_INDICSETFORE, indicator, sci::rgb(colour));
        send(SCI_INDICSETALPHA, indicator, fill);
        send(SCI_INDICSETOUTLINEALPHA, indicator, outline);
        send(SCI_INDICSETUNDER, indicator, 1);
    };
    auto squiggle = [this](int indicator, const QColor &colour) {
        send(SCI_INDICSETSTYLE, indicator, INDIC_SQUIGGLE);
        send(SCI_INDICSETFORE, indicator, sci::rgb(colour));
        send(SCI_INDICSETUNDER, indicator, 0);
    };
    roundBox(OccurrenceIndicator, QColor(255, 165, 0), 55, 190);
    roundBox(MarkAllIndicator, QColor(211, 47, 47), 80, 200);
    roundBox(FindHighlightIndicator, QColor(229, 168, 0), 80, 200);
    squiggle(SpellIndicator, QColor(217, 83, 79));
    squiggle(DiagnosticErrorIndicator, QColor(217, 83, 79));
    squiggle(DiagnosticWarningIndicator, QColor(224, 160, 0));
    for (int indicator : {RangeMarkIndicator0, RangeMarkIndicator1}) {
        send(SCI_INDICSETSTYLE, indicator, INDIC_STRAIGHTBOX);
        send(SCI_INDICSETUNDER, indicator, 1);
    }
    send(SCI_INDICSETSTYLE, RangeMarkIndicator2, INDIC_SQUIGGLE);
    send(SCI_INDICSETUNDER, RangeMarkIndicator2, 0);
    send(SCI_INDICSETSTYLE, RangeMarkIndicator3, INDIC_POINTCHARACTER);
    send(SCI_INDICSETUNDER, RangeMarkIndicator3, 0);
    roundBox(SnippetFieldIndicator, QColor(138, 143, 153), 40, 170);
    for (int i = 0; i < 4; ++i) {
        send(SCI_INDICSETSTYLE, BracketIndicatorFirst + i, INDIC_TEXTFORE);
        send(SCI_INDICSETUNDER, BracketIndicatorFirst + i, 0);
    }

    send(SCI_SETMOUSEDWELLTIME, 600);

    // Scintilla 3.10 has no end-of-line annotations; the style is still reserved so that
    // the annotation texts get their look once they are drawn.
    m_eolAnnotationStyle = int(send(SCI_ALLOCATEEXTENDEDSTYLES, 1));

    applyStyles();

    connect(this, &QsciScintillaBase::SCN_SAVEPOINTLEFT, this, [this] {
        if (!m_quietSavePoint)
            emit modificationChanged(true);
    });
    connect(this, &QsciScintillaBase::SCN_SAVEPOINTREACHED, this, [this] {
        if (!m_quietSavePoint)
            emit modificationChanged(m_modifiedBySettings);
    });
    connect(this,
            &QsciScintillaBase::SCN_MODIFIED,
            this,
            [this](int, int type, const char *, int, int linesAdded, int, int, int, int, int) {
                onModified(type);
                if (linesAdded == 0)
                    return;
                emit linesChanged();
                if (!m_lineWidthUpdateQueued) {
                    m_lineWidthUpdateQueued = true;
                    QTimer::singleShot(0, this, [this] {
                        m_lineWidthUpdateQueued = false;
                        updateLineNumberWidth();
                    });
                }
            });
    connect(this, &QsciScintillaBase::SCN_ZOOM, this, [this] {
        updateLineNumberWidth();
        emit zoomChanged();
        layoutEolAnnotations();
    });
    connect(this, &QsciScintillaBase::SCN_MARGINCLICK, this, [this](int position, int, int margin) {
        onMarginClick(position, margin);
    });
    connect(
        this, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) { onUpdateUi(updated); });
    connect(this, &QsciScintillaBase::SCN_STYLENEEDED, this, [this](int position) {
        if (m_customLexerKind != codelex::None)
            codelex::styleRange(this, m_customLexerKind, send(SCI_GETENDSTYLED), position);
    });

    m_spellTimer = new QTimer(this);
    m_spellTimer->setSingleShot(true);
    m_spellTimer->setInterval(600);
    connect(m_spellTimer, &QTimer::timeout, this, &CodeEditor::checkVisibleSpelling);
    connect(&SpellService::instance(), &SpellService::dictionariesLoaded, this, [this] {
        if (SpellService::instance().enabled)
            m_spellTimer->start();
    });
    m_bracketColourTimer = new QTimer(this);
    m_bracketColourTimer->setSingleShot(true);
    m_bracketColourTimer->setInterval(150);
    connect(m_bracketColourTimer, &QTimer::timeout, this, &CodeEditor::updateBracketColours);

    auto &source = CodeEditorSettingsSource::instance();
    connect(&source, &CodeEditorSettingsSource::fontChanged, this, &CodeEditor::applyStyles);
    readCodeEditorConfig(m_configSnapshot);
    connect(&source, &CodeEditorSettingsSource::configChanged, this, &CodeEditor::applyConfig);

    send(SCI_SETYCARETPOLICY,
         m_configSnapshot.typewriterScroll ? (CARET_STRICT | CARET_EVEN) : CARET_EVEN,
         0);

    auto *definition = new QShortcut(QKeySequence(Qt::Key_F12), this);
    definition->setContext(Qt::WidgetWithChildrenShortcut);
    connect(definition, &QShortcut::activated, this, [this] {
        const QString word = wordAtCaret();
        if (!word.isEmpty())
            emit goToDefinitionRequested(word, int(sci::currentPos(this)));
    });
    auto *usages = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F12), this);
    usages->setContext(Qt::WidgetWithChildrenShortcut);
    connect(usages, &QShortcut::activated, this, [this] {
        const QString word = wordAtCaret();
        if (!word.isEmpty())
            emit findUsagesRequested(word);
    });
    connectEditingAids();

    m_minimap = new Minimap(this);
    m_stickyScroll = new StickyScroll(this);
    m_minimap->relayout();
}

CodeEditor::~CodeEditor() = default;

void CodeEditor::setStickyLinesProvider(StickyLinesProvider provider)
{
    m_stickyLinesProvider = std::move(provider);
    if (m_stickyScroll)
        m_stickyScroll->refreshSticky();
}

const CodeEditorSettings &CodeEditor::settings()
{
    return CodeEditorSettingsSource::instance().settings();
}

int CodeEditor::eolModeForCode(int code)
{
    // Scintilla's end-of-line modes in the order of the TextSurface codes 0 CR LF, 1 LF, 2 CR.
    static constexpr int modes[3] = {SC_EOL_CRLF, SC_EOL_LF, SC_EOL_CR};
    return modes[code];
}

long CodeEditor::send(unsigned int message, long wParam, long lParam) const
{
    return sci::send(this, message, wParam, lParam);
}

// ---- IEditTarget

void CodeEditor::undo()
{
    send(SCI_UNDO);
}

void CodeEditor::redo()
{
    send(SCI_REDO);
}

void CodeEditor::cut()
{
    send(SCI_CUT);
}

void CodeEditor::copy()
{
    send(SCI_COPY);
}

void CodeEditor::paste()
{
    send(SCI_PASTE);
}

// ---- notifications

void CodeEditor::onModified(int modificationType)
{
    if (m_savedIsDocument && (modificationType & (SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE))) {
        m_savedIsDocument = false;
        m_savedCopy = sci::textRange(this, 0, sci::length(this));
    }
    if (!(modificationType & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT)))
        return;
    emit textChanged();
    if (m_minimap)
        m_minimap->markDirty();
    if (SpellService::instance().enabled)
        m_spellTimer->start();
    if (m_configSnapshot.bracketPairColors)
        m_bracketColourTimer->start();
}

namespace {

// Alt with a letter or digit is a menu mnemonic ("Alt+A" opens "Arquivo"): Scintilla has no
// binding for it and would type the character instead.
bool isMnemonicKey(const QKeyEvent *key)
{
    const Qt::KeyboardModifiers mods = key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    return mods == Qt::AltModifier
           && ((key->key() >= Qt::Key_A && key->key() <= Qt::Key_Z)
               || (key->key() >= Qt::Key_0 && key->key() <= Qt::Key_9));
}

} // namespace

bool CodeEditor::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride
        && isMnemonicKey(static_cast<QKeyEvent *>(event))) {
        event->ignore(); // the window's mnemonic or shortcut goes first
        return true;
    }
    return QsciScintillaBase::event(event);
}

void CodeEditor::keyPressEvent(QKeyEvent *event)
{
    if (isMnemonicKey(event)) {
        event->ignore();
        return;
    }
    handleKeyPress(event);
}

void CodeEditor::onUpdateUi(int updated)
{
    if (m_minimap) {
        m_minimap->relayout();
        if (updated & (SC_UPDATE_V_SCROLL | SC_UPDATE_H_SCROLL | SC_UPDATE_CONTENT))
            m_stickyScroll->refreshSticky();
    }
    if (updated & (SC_UPDATE_V_SCROLL | SC_UPDATE_H_SCROLL)) {
        if (SpellService::instance().enabled)
            m_spellTimer->start();
        if (updated & SC_UPDATE_H_SCROLL)
            layoutEolAnnotations();
    }
    // Typing moves the caret with only the content flag set.
    if (!(updated & (SC_UPDATE_SELECTION | SC_UPDATE_CONTENT)))
        return;
    int line = 0;
    int column = 0;
    caretLineColumn(&line, &column);
    if (line != m_lastCaretLine || column != m_lastCaretColumn) {
        m_lastCaretLine = line;
        m_lastCaretColumn = column;
        emit cursorPositionChanged(line, column);
    }
    emit selectionChanged();

    long match = -1;
    const long brace = braceAtCaret(&match);
    if (brace < 0)
        send(SCI_BRACEHIGHLIGHT, -1, -1);
    else if (match < 0)
        send(SCI_BRACEBADLIGHT, brace);
    else
        send(SCI_BRACEHIGHLIGHT, brace, match);
}

// ---- paths

void CodeEditor::setFilePath(const QString &path)
{
    if (m_filePath == path)
        return;
    m_filePath = path;
    applyLanguage();
}

QString CodeEditor::displayName() const
{
    return m_filePath.isEmpty() ? tr("sem título") : QFileInfo(m_filePath).fileName();
}

// ---- settings

void CodeEditor::readCodeEditorConfig(CodeEditorConfig &config)
{
    config = settings().config;
}

void CodeEditor::applyConfig()
{
    const CodeEditorConfig old = m_configSnapshot;
    readCodeEditorConfig(m_configSnapshot);
    const CodeEditorConfig &now = m_configSnapshot;
    // The application hands the spelling settings to the spell service; the marks follow.
    if (now.spellEnabled != old.spellEnabled || now.spellLanguages != old.spellLanguages)
        m_spellTimer->start();
    if (now.rulers != old.rulers)
        applyRulers();
    if (now.bracketPairColors != old.bracketPairColors)
        updateBracketColours();
    if (now.typewriterScroll != old.typewriterScroll) {
        send(SCI_SETYCARETPOLICY,
             now.typewriterScroll ? (CARET_STRICT | CARET_EVEN) : CARET_EVEN,
             0);
    }
    if (now.lineNumbers != old.lineNumbers && now.lineNumbers != m_lineNumbersShown) {
        m_lineNumbersShown = now.lineNumbers;
        updateLineNumberWidth();
    }
    if (!m_indentationLocked
        && (now.indentUseTabs != old.indentUseTabs || now.indentWidth != old.indentWidth
            || now.indentDetect != old.indentDetect
            || now.editorConfigEnabled != old.editorConfigEnabled))
        applyIndentation();
    if (m_minimap) {
        m_minimap->relayout();
        m_minimap->markDirty();
        m_stickyScroll->refreshSticky();
    }
}

void CodeEditor::restoreCaret(int line, int column)
{
    line = qMin(line, qMax(0, int(send(SCI_GETLINECOUNT)) - 1));
    long pos = send(SCI_POSITIONFROMLINE, line);
    if (column > 0) {
        const long moved = send(SCI_POSITIONRELATIVE, pos, column);
        pos = moved > pos ? moved : sci::length(this);
    }
    send(SCI_GOTOPOS, pos);
}

// ---- TextSurface

void CodeEditor::caretPosition(int *line, int *column) const
{
    caretLineColumn(line, column);
}

int CodeEditor::lineCount() const
{
    return qMax(1, int(send(SCI_GETLINECOUNT)));
}

void CodeEditor::goToLine(int line)
{
    send(SCI_ENSUREVISIBLEENFORCEPOLICY, line);
    send(SCI_GOTOLINE, line);
    setFocus();
}

bool CodeEditor::hasSelection() const
{
    return !send(SCI_GETSELECTIONEMPTY);
}

void CodeEditor::selectionStats(int *characters, int *lines) const
{
    const long start = send(SCI_GETSELECTIONSTART);
    const long end = send(SCI_GETSELECTIONEND);
    int startLine = 0, startColumn = 0, endLine = 0, endColumn = 0;
    selectionLineColumns(&startLine, &startColumn, &endLine, &endColumn);
    if (characters)
        *characters = utf16Index(end) - utf16Index(start);
    if (lines) {
        *lines = endLine - startLine;
        if (!(endColumn == 0 && endLine > startLine))
            *lines += 1;
    }
}

// ---- IAiEditTarget

bool CodeEditor::isReadOnly() const
{
    return send(SCI_GETREADONLY) != 0;
}

QString CodeEditor::selectedText() const
{
    return QString::fromUtf8(
        sci::textRange(this, send(SCI_GETSELECTIONSTART), send(SCI_GETSELECTIONEND)));
}

void CodeEditor::selectionRange(int *startLine,
                                int *startColumn,
                                int *endLine,
                                int *endColumn) const
{
    selectionLineColumns(startLine, startColumn, endLine, endColumn);
}

void CodeEditor::cursorPosition(int *line, int *column) const
{
    caretLineColumn(line, column);
}

QString CodeEditor::lineText(int line) const
{
    if (line < 0 || line >= send(SCI_GETLINECOUNT))
        return {};
    return QString::fromUtf8(sci::textRange(
        this, send(SCI_POSITIONFROMLINE, line), send(SCI_POSITIONFROMLINE, line + 1)));
}

void CodeEditor::replaceSelection(const QString &text)
{
    // By length, so that a NUL in the text does not cut it short.
    const QByteArray bytes = text.toUtf8();
    const long start = send(SCI_GETSELECTIONSTART);
    const long end = send(SCI_GETSELECTIONEND);
    send(SCI_BEGINUNDOACTION);
    const long newEnd = sci::replaceRange(this, start, end, bytes);
    send(SCI_ENDUNDOACTION);
    send(SCI_SETEMPTYSELECTION, newEnd);
    send(SCI_SCROLLCARET);
}

void CodeEditor::focusEditor()
{
    setFocus();
}

bool CodeEditor::undoLastEdit()
{
    if (!send(SCI_CANUNDO))
        return false;
    send(SCI_UNDO);
    return true;
}

QWidget *CodeEditor::viewport() const
{
    return QAbstractScrollArea::viewport();
}

QRect CodeEditor::cursorRect() const
{
    const long pos = sci::currentPos(this);
    const int x = int(send(SCI_POINTXFROMPOSITION, 0, pos));
    const int y = int(send(SCI_POINTYFROMPOSITION, 0, pos));
    const int height = int(send(SCI_TEXTHEIGHT, send(SCI_LINEFROMPOSITION, pos)));
    return QRect(x, y, 1, height);
}

QScreen *CodeEditor::screen() const
{
    return QWidget::screen();
}

void CodeEditor::aiSelectRange(int startLine, int startColumn, int endLine, int endColumn)
{
    setSelectionBytes(positionAt(startLine, startColumn), positionAt(endLine, endColumn));
    send(SCI_SCROLLCARET);
}

void CodeEditor::textTargetSelectRange(int startLine, int startColumn, int endLine, int endColumn)
{
    aiSelectRange(startLine, startColumn, endLine, endColumn);
    setFocus();
}

// ---- text access

long CodeEditor::positionAt(int line, int column) const
{
    const long lines = send(SCI_GETLINECOUNT);
    const long length = sci::length(this);
    if (line < 0)
        return 0;
    if (line >= lines)
        return length;
    long pos = send(SCI_POSITIONFROMLINE, line);
    if (column > 0) {
        // Scintilla answers 0 when the move runs past the document end.
        const long moved = send(SCI_POSITIONRELATIVE, pos, column);
        pos = moved > pos ? moved : length;
    }
    return pos;
}

void CodeEditor::setSelectionBytes(long anchor, long caret)
{
    send(SCI_SETSEL, anchor, caret);
}

int CodeEditor::caretLineColumn(int *line, int *column) const
{
    const long pos = sci::currentPos(this);
    const long l = send(SCI_LINEFROMPOSITION, pos);
    const int c = int(send(SCI_COUNTCHARACTERS, send(SCI_POSITIONFROMLINE, l), pos));
    if (line)
        *line = int(l);
    if (column)
        *column = c;
    return c;
}

void CodeEditor::selectionLineColumns(int *startLine,
                                      int *startColumn,
                                      int *endLine,
                                      int *endColumn) const
{
    const auto lineColumn = [this](long pos, int *line, int *column) {
        const long l = send(SCI_LINEFROMPOSITION, pos);
        if (line)
            *line = int(l);
        if (column)
            *column = int(send(SCI_COUNTCHARACTERS, send(SCI_POSITIONFROMLINE, l), pos));
    };
    lineColumn(send(SCI_GETSELECTIONSTART), startLine, startColumn);
    lineColumn(send(SCI_GETSELECTIONEND), endLine, endColumn);
}

QString CodeEditor::wordBeforeCaret() const
{
    const long caret = sci::currentPos(this);
    const long start = send(SCI_WORDSTARTPOSITION, caret, 1);
    if (start >= caret)
        return {};
    return QString::fromUtf8(sci::textRange(this, start, caret));
}

int CodeEditor::utf16Index(long bytePos) const
{
    if (bytePos <= 0)
        return 0;
    return int(send(SCI_COUNTCODEUNITS, 0, bytePos));
}

long CodeEditor::bytePosition(int utf16Index) const
{
    if (utf16Index < 1)
        return 0;
    const long pos = send(SCI_POSITIONRELATIVECODEUNITS, 0, utf16Index);
    if (pos > 0)
        return pos;
    return allText().left(utf16Index).toUtf8().size();
}

QString CodeEditor::allText() const
{
    return QString::fromUtf8(sci::textRange(this, 0, sci::length(this)));
}

void CodeEditor::setAllText(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    setAllUtf8(bytes.constData(), bytes.size());
}

// `data` ends with a NUL byte past `size`, as a QByteArray's does.
void CodeEditor::setAllUtf8(const char *data, qsizetype size)
{
    if (!std::memchr(data, 0, size_t(size))) {
        sci::sendText(this, SCI_SETTEXT, 0, data);
        return;
    }
    // SCI_SETTEXT stops at a NUL byte; add the bytes by length instead.
    send(SCI_BEGINUNDOACTION);
    send(SCI_DELETERANGE, 0, sci::length(this));
    send(SCI_SETEMPTYSELECTION, 0);
    sci::sendText(this, SCI_ADDTEXT, long(size), data);
    send(SCI_SETEMPTYSELECTION, 0);
    send(SCI_ENDUNDOACTION);
}

void CodeEditor::replaceTextKeepView(const QString &text)
{
    int line = 0;
    int column = 0;
    caretLineColumn(&line, &column);
    const long firstVisible = send(SCI_GETFIRSTVISIBLELINE);
    send(SCI_BEGINUNDOACTION);
    setAllText(text);
    send(SCI_ENDUNDOACTION);
    restoreCaret(line, column);
    send(SCI_SETFIRSTVISIBLELINE, firstVisible);
}

void CodeEditor::insertAtCaret(const QString &text)
{
    const long caret = sci::currentPos(this);
    sci::replaceRange(this, caret, caret, text.toUtf8());
}

void CodeEditor::insertAt(int line, int column, const QString &text)
{
    const long pos = positionAt(line, column);
    sci::replaceRange(this, pos, pos, text.toUtf8());
}

void CodeEditor::replaceLines(int startLine, int count, const QString &text)
{
    const long lines = send(SCI_GETLINECOUNT);
    if (startLine < 0 || startLine > lines)
        return;
    const long length = sci::length(this);
    const long start = startLine >= lines ? length : send(SCI_POSITIONFROMLINE, startLine);
    long end = start;
    if (count > 0) {
        const long endLine = qMin<long>(startLine + long(count), lines);
        end = endLine >= lines ? length : send(SCI_POSITIONFROMLINE, endLine);
    }
    QString replacement = text;
    replacement.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    replacement.replace(u'\r', u'\n');
    if (!replacement.isEmpty() && end < length)
        replacement.append(u'\n');

    const QString eol = lineEndingNear(startLine);
    if (eol != QLatin1String("\n"))
        replacement.replace(u'\n', eol);

    const bool readOnly = isReadOnly();
    if (readOnly)
        send(SCI_SETREADONLY, 0);
    send(SCI_BEGINUNDOACTION);
    sci::replaceRange(this, start, end, replacement.toUtf8());
    send(SCI_ENDUNDOACTION);
    if (readOnly)
        send(SCI_SETREADONLY, 1);
}

void CodeEditor::goToLineColumn(int line, int column)
{
    send(SCI_GOTOPOS, positionAt(line, column));
}

QString CodeEditor::wordAt(long position) const
{
    const long start = send(SCI_WORDSTARTPOSITION, position, 1);
    const long end = send(SCI_WORDENDPOSITION, position, 1);
    if (end <= start)
        return {};
    return QString::fromUtf8(sci::textRange(this, start, end));
}

QString CodeEditor::wordAtCaret() const
{
    return wordAt(sci::currentPos(this));
}

// ---- brackets

long CodeEditor::braceAtCaret(long *match) const
{
    const auto isBrace = [](char c) {
        return c == '(' || c == ')' || c == '[' || c == ']' || c == '{' || c == '}';
    };
    const long caret = sci::currentPos(this);
    long brace = -1;
    if (caret < sci::length(this) && isBrace(char(send(SCI_GETCHARAT, caret))))
        brace = caret;
    else if (caret > 0 && isBrace(char(send(SCI_GETCHARAT, caret - 1))))
        brace = caret - 1;
    if (match)
        *match = brace < 0 ? -1 : send(SCI_BRACEMATCH, brace, 0);
    return brace;
}
