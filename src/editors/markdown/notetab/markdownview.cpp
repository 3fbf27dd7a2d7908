#include "editors/markdown/notetab/markdownview.h"

#include "academic/templates/templateplaceholders.h"

#include "ai/aicontext.h"
#include "app/files/audionotes.h"
#include "app/files/pathutil.h"
#include "app/text/textcodec.h"
#include "app/text/textpatch.h"
#include "app/themes/markdownstyle.h"
#include "app/themes/mdthemeservice.h"
#include "diagrams/paint/paintcache.h"
#include "documents/export/exporttheme.h"
#include "documents/pandoc/pandocbridge.h"
#include "documents/pandoc/pandocinput.h"
#include "editors/markdown/dialect/mdext.h"
#include "editors/markdown/editor/markdowneditor.h"
#include "editors/markdown/formatted/wysiwygeditor.h"
#include "editors/markdown/markdownhost.h"
#include "editors/markdown/notetab/blockeditbar.h"
#include "editors/markdown/notetab/pandocexportrun.h"
#include "editors/markdown/preview/markdownpreview.h"
#include "editors/markdown/richtext/mdproperty.h"
#include "window/viewapi/zoomstate.h"
#include "workspace/links/linkspanel.h"
#include "workspace/links/outlinepanel.h"
#include "workspace/properties/propertiesnotepanel.h"
#include "workspace/search/specialfolders.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonArray>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QStackedWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString kModeNames[] = {QStringLiteral("editor"),
                              QStringLiteral("ambos"),
                              QStringLiteral("leitura"),
                              QStringLiteral("wysiwyg")};

// Ctrl+E steps through the modes in this order.
constexpr int kModeCycle[] = {0, 1, 3, 2};

const char *const kFeatureKeys[]
    = {"featureCitations", "featureCrossRefs", "featureUnitCalc", "featureAcademicLayout"};

// The formats the program hands to pandoc because it does not write them itself.
struct PandocFormat
{
    const char *format;
    const char *suffix;
    const char *label;
    const char *filter;
};

constexpr PandocFormat kPandocFormats[] = {
    {"rtf", ".rtf", QT_TRANSLATE_NOOP("MarkdownView", "RTF (.rtf)"), "RTF (*.rtf)"},
};

constexpr int kNoteThemeDelayMs = 400;

namespace key {
const QString caret = QStringLiteral("caret");
const QString anchor = QStringLiteral("anchor");
const QString scrollV = QStringLiteral("scrollV");
const QString scrollH = QStringLiteral("scrollH");
const QString splitRatio = QStringLiteral("splitRatio");
const QString folded = QStringLiteral("folded");
const QString foldedRich = QStringLiteral("foldedRich");
const QString mode = QStringLiteral("mode");
} // namespace key

int clampRatio(int ratio)
{
    return qBound(5, ratio, 95);
}

// Links that the reading view does not handle itself go to the window.
bool previewHandlesLink(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("copy") || scheme == QLatin1String("tag")
        || scheme == QLatin1String("http") || scheme == QLatin1String("https")
        || scheme == QLatin1String("mailto"))
        return true;
    return scheme.isEmpty() && url.path().isEmpty() && !url.fragment().isEmpty();
}

} // namespace

MarkdownView::MarkdownView(QWidget *parent)
    : QWidget(parent)
{
    paintcache::retainUser();
    m_source = new MarkdownEditor(this);
    m_editorSplitter = new QSplitter(Qt::Horizontal, this);
    m_editorSplitter->addWidget(m_source);
    m_pages = new QStackedWidget(this);
    m_pages->addWidget(m_editorSplitter);
    m_contentSplitter = new QSplitter(Qt::Horizontal, this);
    m_contentSplitter->addWidget(m_pages);
    m_contentSplitter->setStretchFactor(0, 1);
    m_contentSplitter->setCollapsible(0, false);

    connect(m_source->verticalScrollBar(),
            &QScrollBar::valueChanged,
            this,
            &MarkdownView::followSourceScroll);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildToolbar();
    buildTemplateBar();
    layout->addWidget(m_toolbar);
    layout->addWidget(m_templateBar);
    layout->addWidget(m_contentSplitter, 1);

    connect(m_source, &MarkdownEditor::modifiedChanged, this, &MarkdownView::modifiedChanged);
    connect(m_source, &MarkdownEditor::wikilinkActivated, this, &MarkdownView::wikilinkActivated);
    connect(m_source, &MarkdownEditor::linkActivated, this, &MarkdownView::linkActivated);
    connect(m_source, &MarkdownEditor::tagActivated, this, &MarkdownView::tagActivated);
    connect(m_source, &MarkdownEditor::aiAssistRequested, this, &MarkdownView::aiAssistRequested);
    connect(m_source, &MarkdownEditor::fieldHintChanged, this, &MarkdownView::statusMessage);
    connect(m_source, &MarkdownEditor::gestureRefused, this, &MarkdownView::statusMessage);
    connect(m_source, &MarkdownEditor::zoomChanged, this, [this](double factor) {
        setZoomPercent(int(std::lround(factor * 100.0)));
    });

    m_readingTimer = new QTimer(this);
    m_readingTimer->setSingleShot(true);
    m_readingTimer->setInterval(250);
    connect(m_readingTimer, &QTimer::timeout, this, [this] {
        if (m_mode != BothMode && m_mode != ReadingMode)
            return;
        ensureReadingView();
        refreshReadingView();
    });
    // Typing in the formatted editor reaches the source editor after a short pause; the
    // source changed from elsewhere reaches the formatted editor the same way.
    m_formattedPushTimer = new QTimer(this);
    m_formattedPushTimer->setSingleShot(true);
    m_formattedPushTimer->setInterval(300);
    // An open block bar's previews are no edits of the note: they wait for the bar to close.
    connect(m_formattedPushTimer, &QTimer::timeout, this, [this] {
        if (!isEditingBlock())
            pushFormattedText();
    });
    m_formattedLoadTimer = new QTimer(this);
    m_formattedLoadTimer->setSingleShot(true);
    m_formattedLoadTimer->setInterval(250);
    connect(m_formattedLoadTimer, &QTimer::timeout, this, [this] {
        if (m_mode == FormattedMode)
            loadFormattedEditor();
    });
    m_themeTimer = new QTimer(this);
    m_themeTimer->setSingleShot(true);
    m_themeTimer->setInterval(kNoteThemeDelayMs);
    connect(m_themeTimer, &QTimer::timeout, this, &MarkdownView::applyNoteTheme);
    connect(&MdThemeService::instance(),
            &MdThemeService::catalogUpdated,
            this,
            &MarkdownView::applyNoteTheme);

    QTextDocument *doc = m_source->document();
    m_lastRevision = doc->revision();
    connect(doc, &QTextDocument::contentsChange, this, &MarkdownView::onContentsChange);
    connect(doc, &QTextDocument::contentsChanged, this, &MarkdownView::onContentsChanged);

    connect(&MarkdownHost::instance(),
            &MarkdownHost::configChanged,
            this,
            &MarkdownView::onConfigChanged);
    m_featureMask = featureMaskFromConfig();

    int configured
        = MarkdownHost::instance().config(QStringLiteral("markdownDefaultView"), 3).toInt();
    if (configured < 0 || configured > 3)
        configured = FormattedMode;
    setMode(configured);

    connect(this, &MarkdownView::surfaceCursorMoved, this, &MarkdownView::refreshInlineChecks);
    connect(this, &MarkdownView::surfaceCursorMoved, this, &MarkdownView::followOutline);
    connect(this, &MarkdownView::surfaceSelectionChanged, this, &MarkdownView::refreshInlineChecks);

    auto *cycle = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_E), this);
    cycle->setContext(Qt::WidgetWithChildrenShortcut);
    connect(cycle, &QShortcut::activated, this, &MarkdownView::cycleMode);

    rewireSurfaceSignals();
}

MarkdownView::~MarkdownView()
{
    // The children go after this part of the view; nothing they signal on their way may reach it.
    const QList<QObject *> children = findChildren<QObject *>();
    for (QObject *child : children)
        disconnect(child, nullptr, this, nullptr);
    disconnect(m_source->document(), nullptr, this, nullptr);
    paintcache::releaseUser();
}

void MarkdownView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        retintToolbarIcons();
        updateTemplateBar();
    }
}

// ---- text and file

bool MarkdownView::loadFile(const QString &path)
{
    if (!m_source->loadFile(path))
        return false;
    updateChapterBar();
    setShowTemplateFields(true);
    recomputeTemplatesFlag();
    applyTemplateMode();
    m_themeTimer->stop();
    applyNoteTheme();
    m_readingTimer->stop();
    if (m_mode == BothMode || m_mode == ReadingMode) {
        ensureReadingView();
        refreshReadingView();
    }
    if (m_mode == FormattedMode)
        loadFormattedOrSource();
    updateTemplateBar();
    return true;
}

bool MarkdownView::loadBytes(const QByteArray &bytes, const QString &path)
{
    m_source->loadBytes(bytes, path);
    updateChapterBar();
    m_themeTimer->stop();
    applyNoteTheme();
    m_readingTimer->stop();
    if (m_mode == BothMode || m_mode == ReadingMode) {
        ensureReadingView();
        refreshReadingView();
    }
    if (m_mode == FormattedMode)
        loadFormattedOrSource();
    return true;
}

QString MarkdownView::markdownText()
{
    pushFormattedText();
    return m_source->rawText();
}

QByteArray MarkdownView::encodedBytes()
{
    pushFormattedText();
    return m_source->encodedText();
}

void MarkdownView::replaceText(const QString &text)
{
    // Only the stretch that differs is replaced, so the caret, the selection and the scroll
    // position stay on their lines when the change is elsewhere.
    QTextDocument *doc = m_source->document();
    const QString after = textcodec::convertLineEndings(text, textcodec::Lf);
    const textpatch::Span span = textpatch::changedSpan(doc->toPlainText(), after);
    if (span.removed == 0 && span.inserted == 0)
        return;
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    cursor.setPosition(int(span.start));
    cursor.setPosition(int(span.start + span.removed), QTextCursor::KeepAnchor);
    cursor.insertText(after.mid(span.start, span.inserted));
    cursor.endEditBlock();
    doc->setModified(true);
}

bool MarkdownView::writeToDisk()
{
    if (m_source->filePath().isEmpty())
        return false;
    pushFormattedText();
    if (!m_source->save())
        return false;
    if (m_formatted) {
        m_formatted->document()->setModified(false);
        m_pushedSinceLoad = false;
    }
    return true;
}

void MarkdownView::setModified(bool modified)
{
    pushFormattedText();
    m_source->document()->setModified(modified);
    if (m_formatted && !modified) {
        m_formatted->document()->setModified(false);
        m_pushedSinceLoad = false;
    }
}

QString MarkdownView::saveError() const
{
    return m_source->saveError();
}

void MarkdownView::setWorkspaceRoot(const QString &root)
{
    m_workspaceRoot = root;
    m_source->setWorkspaceRoot(root);
    if (m_formatted)
        m_formatted->setWorkspaceRoot(root);
    if (m_links)
        m_links->setWorkspaceRoot(root);
    recomputeTemplatesFlag();
    applyTemplateMode();
    updateTemplateBar();
}

bool MarkdownView::isInTemplatesFolder() const
{
    const QString path = m_source->filePath();
    if (m_workspaceRoot.isEmpty() || path.isEmpty())
        return false;
    return vaultwalk::SpecialFolders(m_workspaceRoot).isTemplate(path);
}

bool MarkdownView::selectFirstTemplateField()
{
    // The formatted editor selects the first question field it shows.
    if (m_mode == FormattedMode && m_formatted) {
        for (QTextBlock b = m_formatted->document()->begin(); b.isValid(); b = b.next()) {
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat f = it.fragment().charFormat();
                if (!f.hasProperty(wysiwyg::SpanKind)
                    || f.intProperty(wysiwyg::SpanKind) != int(wysiwyg::RunKind::TemplateQuestion))
                    continue;
                QTextCursor cursor(m_formatted->document());
                cursor.setPosition(it.fragment().position());
                cursor.setPosition(it.fragment().position() + it.fragment().length(),
                                   QTextCursor::KeepAnchor);
                m_formatted->setTextCursor(cursor);
                m_formatted->setFocus();
                return true;
            }
        }
        return false;
    }
    const QList<notetemplate::Prompt> prompts = notetemplate::findPrompts(m_source->rawText());
    if (prompts.isEmpty())
        return false;
    m_source->startFieldNavigation(prompts.first().start, prompts.first().length);
    return true;
}

void MarkdownView::recomputeTemplatesFlag()
{
    m_inTemplatesFolder = isInTemplatesFolder();
}

bool MarkdownView::applyTemplateMode()
{
    m_source->setTemplateMode(m_inTemplatesFolder);
    if (!m_formatted)
        return false;
    m_formatted->setTemplateFieldHighlighting(m_inTemplatesFolder);
    const bool syntax = m_inTemplatesFolder && m_showTemplateFields;
    if (syntax == m_formattedSyntaxShown)
        return false;
    m_formattedSyntaxShown = syntax;
    m_formatted->setTemplateSyntaxShown(syntax);
    return true;
}

QString MarkdownView::baseFolder() const
{
    const QFileInfo info(m_source->filePath());
    if (info.filePath().isEmpty() || !info.isAbsolute() || !info.exists())
        return QString();
    return info.absolutePath();
}

// ---- modes

void MarkdownView::setMode(int index)
{
    if (index < 0 || index > 3)
        return;
    if (m_readOnly && index != ReadingMode)
        return;
    if (m_mode == BothMode && m_editorSplitter->isVisible())
        captureSplitRatio();

    const bool changed = index != m_mode;
    // The source editor's caret is the position to carry; the reading view has no source
    // positions, and the formatted editor's blocks know the source line they came from.
    int carried = -1;
    if (changed && m_mode == FormattedMode && m_formatted) {
        m_formattedLoadTimer->stop();
        pushFormattedText();
        const QTextBlock block = m_formatted->textCursor().block();
        const QVariant line = block.blockFormat().property(QTextFormat::UserProperty + 110);
        carried = line.isValid() ? line.toInt() : -1;
    } else if (changed && m_mode != ReadingMode) {
        carried = m_source->textCursor().blockNumber();
    }

    m_mode = index;
    if (index == FormattedMode) {
        ensureFormattedEditor();
        if (changed || m_formatted->document()->isEmpty())
            loadFormattedEditor();
        m_pages->setCurrentWidget(m_formattedPage);
    } else {
        m_pages->setCurrentWidget(m_editorSplitter);
    }
    if (index == BothMode || index == ReadingMode) {
        ensureReadingView();
        refreshReadingView();
    }
    m_source->setVisible(index != ReadingMode);
    if (m_reading)
        m_reading->setVisible(index == BothMode || index == ReadingMode);
    if (index == BothMode)
        applySplitRatio();
    m_source->setHighlightingEnabled(index != ReadingMode);

    showSourceLine(carried, false);
    if (index == EditorMode || index == FormattedMode)
        clearReadingView();
    if (changed) {
        rewireSurfaceSignals();
        refreshOutline();
        followOutline();
    }
    if (QAbstractButton *button = m_modeButtons ? m_modeButtons->button(m_mode) : nullptr) {
        if (!button->isChecked()) {
            const QSignalBlocker blocker(m_modeButtons);
            button->setChecked(true);
        }
    }
    updateEditLock();
    updateTemplateBar();
}

void MarkdownView::cycleMode()
{
    int position = 0;
    for (int i = 0; i < 4; ++i) {
        if (kModeCycle[i] == m_mode)
            position = i;
    }
    setMode(kModeCycle[(position + 1) % 4]);
    if (m_mode == ReadingMode && m_reading)
        m_reading->setFocus();
    else if (m_mode == FormattedMode && m_formatted)
        m_formatted->setFocus();
    else
        m_source->setFocus();
}

void MarkdownView::captureSplitRatio()
{
    const QList<int> sizes = m_editorSplitter->sizes();
    if (sizes.size() != 2)
        return;
    const int sum = sizes[0] + sizes[1];
    if (sum == 0)
        return;
    m_splitRatio = clampRatio(sizes[0] * 100 / sum);
}

void MarkdownView::applySplitRatio()
{
    // The splitter shares out only the space its sizes do not cover, and that by the widgets'
    // current widths; sizes that fill its width keep the ratio. Rounding the first share up
    // makes the ratio read back from the sizes the same, so it does not creep down.
    int total = m_editorSplitter->isVisible() ? m_editorSplitter->width() : width();
    total = qMax(100, total - m_editorSplitter->handleWidth());
    const int first = (total * m_splitRatio + 99) / 100;
    m_editorSplitter->setSizes({first, total - first});
}

void MarkdownView::setReadOnly(bool on, const QString &reason)
{
    m_readOnly = on;
    m_readOnlyReason = reason;
    if (!on) {
        updateEditLock();
        return;
    }
    m_readOnly = false;
    setMode(ReadingMode);
    m_readOnly = true;
    updateEditLock();
}

bool MarkdownView::focusEditor()
{
    QWidget *target = m_mode == ReadingMode && m_reading ? static_cast<QWidget *>(m_reading)
                                                         : static_cast<QWidget *>(m_source);
    if (m_mode == FormattedMode && m_formatted)
        target = m_formatted;
    if (!target->isVisible())
        return false;
    target->setFocus();
    return target->hasFocus();
}

void MarkdownView::showSourceLine(int line, bool focus)
{
    if (line < 0 || m_mode == ReadingMode)
        return;
    if (m_mode == FormattedMode && m_formatted) {
        // The last block that starts at or above the source line.
        QTextBlock found;
        for (QTextBlock b = m_formatted->document()->begin(); b.isValid(); b = b.next()) {
            const QVariant at = b.blockFormat().property(QTextFormat::UserProperty + 110);
            if (at.isValid() && at.toInt() > line)
                break;
            if (at.isValid())
                found = b;
        }
        if (found.isValid()) {
            m_formatted->revealBlock(found);
            m_formatted->setTextCursor(QTextCursor(found));
            m_formatted->ensureCursorVisible();
        }
        if (focus)
            m_formatted->setFocus();
        return;
    }
    const QTextBlock block = m_source->document()->findBlockByNumber(line);
    if (!block.isValid())
        return;
    m_source->revealBlock(line);
    if (m_source->textCursor().blockNumber() != line)
        m_source->setTextCursor(QTextCursor(block));
    m_source->ensureCursorVisible();
    if (focus)
        m_source->setFocus();
}

// ---- reading view

void MarkdownView::ensureReadingView()
{
    if (m_reading)
        return;
    m_reading = new MarkdownPreview(this);
    m_editorSplitter->insertWidget(1, m_reading);
    m_reading->setVisible(m_mode == BothMode || m_mode == ReadingMode);
    connect(m_reading, &MarkdownPreview::tagActivated, this, &MarkdownView::tagActivated);
    connect(m_reading, &QTextBrowser::anchorClicked, this, [this](const QUrl &url) {
        if (!previewHandlesLink(url))
            emit linkActivated(url.toString());
    });
    connect(m_reading,
            qOverload<const QUrl &>(&QTextBrowser::highlighted),
            this,
            [this](const QUrl &url) { emit hoveredLinkChanged(url.toString()); });
    connect(m_reading, &MarkdownPreview::zoomChanged, this, [this](double factor) {
        setZoomPercent(int(std::lround(factor * 100.0)));
    });
    connect(m_reading->verticalScrollBar(),
            &QScrollBar::valueChanged,
            this,
            &MarkdownView::followReadingScroll);
    m_reading->applyContentTheme(m_appliedTheme);
    m_reading->setZoomFactor(m_source->zoomFactor());
}

void MarkdownView::refreshReadingView()
{
    if (!m_reading)
        return;
    const QString base = baseFolder();
    m_reading->setSearchPaths(base.isEmpty() ? QStringList() : QStringList{base});
    QScrollBar *bar = m_reading->verticalScrollBar();
    const int value = bar->value();
    const bool wasSyncing = m_scrollSyncing;
    m_scrollSyncing = true;
    m_reading->setMarkdown(m_source->rawText());
    bar->setValue(qMin(value, bar->maximum()));
    m_scrollSyncing = wasSyncing;
    refreshOutline();
}

void MarkdownView::ensureFormattedEditor()
{
    if (m_formatted)
        return;
    m_formatted = new WysiwygEditor(this);
    m_formatted->setSourceSurface(m_source);
    m_formatted->setWorkspaceRoot(m_workspaceRoot);
    m_formatted->setFilePath(m_source->filePath());
    m_formatted->setBaseDirectory(baseFolder());
    MarkdownHost &host = MarkdownHost::instance();
    m_formatted->setReadingColumn(
        host.config(QStringLiteral("markdownReadingColumn"), false).toBool());
    m_formatted->setTypewriterScrolling(
        host.config(QStringLiteral("typewriterScroll"), false).toBool());
    m_formatted->setTemplateFieldHighlighting(m_inTemplatesFolder);
    m_formattedSyntaxShown = m_inTemplatesFolder && m_showTemplateFields;
    m_formatted->setTemplateSyntaxShown(m_formattedSyntaxShown);
    m_formatted->setContentStyle(m_appliedTheme);
    m_formatted->setZoomFactor(m_source->zoomFactor());
    connect(m_formatted, &WysiwygEditor::wikilinkActivated, this, &MarkdownView::wikilinkActivated);
    connect(m_formatted, &WysiwygEditor::tagActivated, this, &MarkdownView::tagActivated);
    connect(m_formatted, &WysiwygEditor::linkActivated, this, &MarkdownView::linkActivated);
    connect(
        m_formatted, &WysiwygEditor::hoveredLinkChanged, this, &MarkdownView::hoveredLinkChanged);
    connect(m_formatted, &WysiwygEditor::aiAssistRequested, this, &MarkdownView::aiAssistRequested);
    connect(m_formatted, &WysiwygEditor::gestureRefused, this, &MarkdownView::statusMessage);
    connect(m_formatted, &WysiwygEditor::editHintChanged, this, &MarkdownView::statusMessage);
    connect(m_formatted, &WysiwygEditor::inlineMarkupNeedsOneBlock, this, [this] {
        emit statusMessage(tr("Realce, sobrescrito e subscrito não atravessam parágrafos: "
                              "selecione dentro de um só."));
    });
    connect(m_formatted, &WysiwygEditor::boxCloseIsProtected, this, [this] {
        emit statusMessage(tr("A última linha fecha a caixa e não se apaga. Para desfazer a "
                              "caixa, use “Remover a caixa” no menu de contexto."));
    });
    connect(m_formatted, &WysiwygEditor::boxDissolved, this, [this] {
        emit statusMessage(
            tr("A caixa foi desfeita (faltou uma das tags); o texto ficou. Ctrl+Z desfaz."));
    });
    connect(m_formatted, &WysiwygEditor::generatedSkipped, this, [this](int count) {
        emit statusMessage(
            tr("%n ocorrência(s) não foram substituídas: estão em conteúdo gerado, que não fica "
               "no arquivo.",
               nullptr,
               count));
    });
    connect(m_formatted, &WysiwygEditor::zoomChanged, this, [this](double factor) {
        setZoomPercent(int(std::lround(factor * 100.0)));
    });
    connect(m_formatted, &WysiwygEditor::modificationChanged, this, [this] {
        emit modifiedChanged(isModified());
    });
    connect(m_formatted, &QTextEdit::textChanged, this, [this] {
        if (m_mode == FormattedMode && (m_formatted->document()->isModified() || m_pushedSinceLoad))
            m_formattedPushTimer->start();
        if (m_outlineTimer && m_mode == FormattedMode)
            m_outlineTimer->start();
    });
    buildBlockEditBar();
}

void MarkdownView::loadFormattedOrSource()
{
    // Building the formatted document takes seconds a megabyte on the GUI thread: a note that
    // large opens in the source editor, and Ctrl+E still reaches the formatted mode.
    if (m_source->document()->characterCount() <= kFormattedLoadLimit) {
        loadFormattedEditor();
        return;
    }
    if (m_formatted) {
        // What the formatted editor holds is not this note: nothing of it goes to the source.
        m_formattedLoadTimer->stop();
        m_formattedPushTimer->stop();
        m_pushedRevision = m_formatted->document()->revision();
        m_pushedSinceLoad = false;
    }
    setMode(EditorMode);
    // After the load, so that a window wiring the view on its return hears it.
    QTimer::singleShot(0, this, [this] {
        emit statusMessage(tr("Nota grande: aberta no editor de texto; Ctrl+E troca o modo."));
    });
}

void MarkdownView::loadFormattedEditor()
{
    if (!m_formatted)
        return;
    finishBlockEdit();
    m_formattedLoadTimer->stop();
    m_formattedPushTimer->stop();
    const QList<int> folded = m_formatted->foldedHeadings();
    m_formatted->setFilePath(m_source->filePath());
    m_formatted->setBaseDirectory(baseFolder());
    m_formatted->loadMarkdown(m_source->rawText());
    m_formatted->setFoldedHeadings(folded);
    m_pushedRevision = m_formatted->document()->revision();
    m_pushedSinceLoad = false;
    m_formattedPushTimer->stop();
}

void MarkdownView::pushFormattedText()
{
    if (!m_formatted || m_pushingFormatted)
        return;
    finishBlockEdit();
    m_formattedPushTimer->stop();
    QTextDocument *doc = m_formatted->document();
    if ((!doc->isModified() && !m_pushedSinceLoad) || doc->revision() == m_pushedRevision)
        return;
    m_pushedRevision = doc->revision();
    m_pushedSinceLoad = true;
    m_pushingFormatted = true;
    replaceText(m_formatted->markdown());
    m_pushingFormatted = false;
}

void MarkdownView::clearReadingView()
{
    if (m_reading && !m_reading->markdownSource().isEmpty())
        m_reading->setMarkdown(QString());
}

void MarkdownView::followSourceScroll(int value)
{
    if (m_mode != BothMode || m_scrollSyncing || !m_reading)
        return;
    const int sourceMax = m_source->verticalScrollBar()->maximum();
    if (sourceMax <= 0)
        return;
    QScrollBar *bar = m_reading->verticalScrollBar();
    m_scrollSyncing = true;
    bar->setValue(int(std::lround(double(value) / sourceMax * bar->maximum())));
    m_scrollSyncing = false;
}

void MarkdownView::followReadingScroll(int value)
{
    if (m_mode != BothMode || m_scrollSyncing || !m_reading)
        return;
    const int readingMax = m_reading->verticalScrollBar()->maximum();
    if (readingMax <= 0)
        return;
    QScrollBar *bar = m_source->verticalScrollBar();
    m_scrollSyncing = true;
    bar->setValue(int(std::lround(double(value) / readingMax * bar->maximum())));
    m_scrollSyncing = false;
}

// ---- change handling

void MarkdownView::onContentsChange(int position, int removed, int added)
{
    Q_UNUSED(position);
    // Re-highlighting reports equal counts without a new revision; only edits count.
    const int revision = m_source->document()->revision();
    if ((removed != 0 || added != 0) && (removed != added || revision != m_lastRevision))
        m_sourceChanged = true;
    m_lastRevision = revision;
}

void MarkdownView::onContentsChanged()
{
    if (!m_sourceChanged)
        return;
    m_sourceChanged = false;
    // The note may set its own theme in its front matter.
    m_themeTimer->start();
    if (m_mode == FormattedMode && !m_pushingFormatted)
        m_formattedLoadTimer->start();
    if (m_mode == BothMode || m_mode == ReadingMode)
        m_readingTimer->start();
    if (m_outline && m_outline->isVisibleTo(this))
        m_outlineTimer->start();
    if (m_links && m_links->isVisibleTo(this))
        m_linksTextTimer->start();
    if (m_propsTimer)
        m_propsTimer->start();
}

void MarkdownView::onConfigChanged()
{
    applyNoteTheme();
    if (m_formatted) {
        MarkdownHost &host = MarkdownHost::instance();
        m_formatted->setReadingColumn(
            host.config(QStringLiteral("markdownReadingColumn"), false).toBool());
        const bool typewriter = host.config(QStringLiteral("typewriterScroll"), false).toBool();
        if (typewriter != m_formatted->typewriterScrolling())
            m_formatted->setTypewriterScrolling(typewriter);
    }
    const int mask = featureMaskFromConfig();
    if (mask == m_featureMask)
        return;
    m_featureMask = mask;
    if (!m_reading)
        return;
    m_readingTimer->stop();
    if (m_mode == BothMode || m_mode == ReadingMode)
        refreshReadingView();
}

int MarkdownView::featureMaskFromConfig()
{
    int mask = 0;
    for (int bit = 0; bit < 4; ++bit) {
        if (MarkdownHost::instance().config(QLatin1String(kFeatureKeys[bit]), false).toBool())
            mask |= 1 << bit;
    }
    return mask;
}

void MarkdownView::rewireSurfaceSignals()
{
    for (const QMetaObject::Connection &c : std::as_const(m_surfaceConnections))
        disconnect(c);
    m_surfaceConnections.clear();
    if (m_mode == FormattedMode && m_formatted) {
        m_surfaceConnections << connect(
            m_formatted, &QTextEdit::cursorPositionChanged, this, &MarkdownView::surfaceCursorMoved)
                             << connect(m_formatted,
                                        &QTextEdit::selectionChanged,
                                        this,
                                        &MarkdownView::surfaceSelectionChanged)
                             << connect(m_formatted,
                                        &QTextEdit::textChanged,
                                        this,
                                        &MarkdownView::surfaceTextChanged);
        emit surfaceCursorMoved();
        return;
    }
    m_surfaceConnections << connect(
        m_source, &QPlainTextEdit::cursorPositionChanged, this, &MarkdownView::surfaceCursorMoved)
                         << connect(m_source,
                                    &QPlainTextEdit::selectionChanged,
                                    this,
                                    &MarkdownView::surfaceSelectionChanged)
                         << connect(m_source,
                                    &QPlainTextEdit::textChanged,
                                    this,
                                    &MarkdownView::surfaceTextChanged);
    emit surfaceCursorMoved();
}

// ---- window targets and commands

IEditTarget *MarkdownView::editTarget() const
{
    if (m_blockBar && m_blockBar->isVisible()
        && m_blockBar->isAncestorOf(QApplication::focusWidget()))
        return m_blockBar;
    if (m_mode == FormattedMode && m_formatted)
        return m_formatted;
    return m_source;
}

IAiEditTarget *MarkdownView::aiEditTarget() const
{
    if (m_mode == FormattedMode && m_formatted)
        return m_formatted;
    return m_source;
}

TextSurface *MarkdownView::textSurface() const
{
    if (m_mode == FormattedMode && m_formatted)
        return m_formatted;
    return m_source;
}

void MarkdownView::setAllFolded(bool folded)
{
    if (!canFold())
        return;
    if (m_mode == FormattedMode && m_formatted)
        m_formatted->setAllFolded(folded);
    else if (folded)
        m_source->foldAll();
    else
        m_source->unfoldAll();
}

bool MarkdownView::canFold() const
{
    // The reading view has no folds.
    return m_mode != ReadingMode;
}

int MarkdownView::currentHeadingOrdinal() const
{
    if (m_mode == FormattedMode && m_formatted) {
        const QList<QTextBlock> &headings = m_formatted->headingBlocks();
        const int caret = m_formatted->textCursor().blockNumber();
        int ordinal = -1;
        for (int i = 0; i < headings.size() && headings[i].blockNumber() <= caret; ++i)
            ordinal = i;
        return ordinal;
    }
    return mdoutline::headingAt(m_source->outlineHeadings(), m_source->textCursor().blockNumber());
}

// ---- IFileTab

QString MarkdownView::filePath() const
{
    return m_source->filePath();
}

QString MarkdownView::title() const
{
    return m_source->displayName();
}

bool MarkdownView::isModified() const
{
    return m_source->document()->isModified()
           || (m_formatted && m_mode == FormattedMode && m_formatted->document()->isModified());
}

bool MarkdownView::save()
{
    pushFormattedText();
    if (!m_source->save())
        return false;
    if (m_formatted) {
        m_formatted->document()->setModified(false);
        m_pushedSinceLoad = false;
    }
    updateChapterBar();
    return true;
}

bool MarkdownView::saveTo(const QString &path)
{
    pushFormattedText();
    if (!m_source->saveAs(path))
        return false;
    if (m_formatted) {
        m_formatted->document()->setModified(false);
        m_pushedSinceLoad = false;
        m_formatted->setFilePath(path);
        m_formatted->setBaseDirectory(baseFolder());
    }
    updateChapterBar();
    // A renamed note keeps its connections panel on the note.
    if (m_links)
        m_links->setNotePath(path);
    recomputeTemplatesFlag();
    applyTemplateMode();
    updateTemplateBar();
    return true;
}

bool MarkdownView::setFilePath(const QString &path)
{
    m_source->setFilePath(path);
    updateChapterBar();
    if (m_formatted) {
        m_formatted->setFilePath(path);
        m_formatted->setBaseDirectory(baseFolder());
    }
    if (m_reading) {
        const QString base = baseFolder();
        m_reading->setSearchPaths(base.isEmpty() ? QStringList() : QStringList{base});
    }
    recomputeTemplatesFlag();
    applyTemplateMode();
    updateTemplateBar();
    return true;
}

QString MarkdownView::kindLabel() const
{
    return tr("Markdown");
}

QJsonObject MarkdownView::fileTabViewState() const
{
    QJsonObject state;
    const QTextCursor cursor = m_source->textCursor();
    state.insert(key::caret, cursor.position());
    state.insert(key::anchor, cursor.anchor());
    state.insert(key::scrollV, m_source->verticalScrollBar()->value());
    state.insert(key::scrollH, m_source->horizontalScrollBar()->value());
    int ratio = m_splitRatio;
    if (m_mode == BothMode && m_editorSplitter->isVisible()) {
        const QList<int> sizes = m_editorSplitter->sizes();
        if (sizes.size() == 2 && sizes[0] + sizes[1] > 0)
            ratio = clampRatio(sizes[0] * 100 / (sizes[0] + sizes[1]));
    }
    state.insert(key::splitRatio, ratio);
    const QList<int> folded = m_source->foldedHeadingLines();
    if (!folded.isEmpty()) {
        QJsonArray array;
        for (int block : folded)
            array.append(block);
        state.insert(key::folded, array);
    }
    // The formatted editor's folds are heading indexes: blocks are not source lines there.
    const QList<int> foldedRich = m_formatted ? m_formatted->foldedHeadings() : QList<int>();
    if (!foldedRich.isEmpty()) {
        QJsonArray array;
        for (int index : foldedRich)
            array.append(index);
        state.insert(key::foldedRich, array);
    }
    state.insert(key::mode, kModeNames[m_mode]);
    zoomstate::save(const_cast<MarkdownView *>(this), state);
    return state;
}

void MarkdownView::fileTabApplyViewState(const QJsonObject &state)
{
    if (state.isEmpty())
        return;
    zoomstate::restore(this, state);

    const int caret = state.value(key::caret).toInt(-1);
    if (caret >= 0) {
        const int anchor = state.value(key::anchor).toInt(caret);
        const int last = qMax(0, m_source->document()->characterCount() - 1);
        QTextCursor cursor(m_source->document());
        cursor.setPosition(qBound(0, anchor, last));
        cursor.setPosition(qBound(0, caret, last), QTextCursor::KeepAnchor);
        m_source->setTextCursor(cursor);
    }

    if (state.contains(key::splitRatio)) {
        const int ratio = state.value(key::splitRatio).toInt(50);
        m_splitRatio = ratio >= 96 ? 95 : (ratio < 6 ? 5 : ratio);
        if (m_mode == BothMode)
            applySplitRatio();
    }

    const QString modeName = state.value(key::mode).toString();
    for (int i = 0; i < 4; ++i) {
        if (modeName == kModeNames[i]) {
            setMode(i);
            break;
        }
    }

    if (state.contains(key::folded)) {
        QList<int> blocks;
        const QJsonArray array = state.value(key::folded).toArray();
        const int count = m_source->document()->blockCount();
        for (const QJsonValue &v : array) {
            const int block = v.toInt(0);
            if (block >= 0 && block < count)
                blocks.append(block);
        }
        m_source->setFoldedHeadings(blocks);
    }

    if (state.contains(key::foldedRich) && m_formatted) {
        QList<int> headings;
        const QJsonArray array = state.value(key::foldedRich).toArray();
        for (const QJsonValue &v : array) {
            if (v.toInt(0) >= 0)
                headings.append(v.toInt(0));
        }
        m_formatted->setFoldedHeadings(headings);
    }

    if (state.contains(key::scrollV))
        m_source->verticalScrollBar()->setValue(state.value(key::scrollV).toInt(0));
    if (state.contains(key::scrollH))
        m_source->horizontalScrollBar()->setValue(state.value(key::scrollH).toInt(0));
}

// ---- IZoomable

ZoomRange MarkdownView::zoomRange() const
{
    return ZoomRange{false, false, 50, 300};
}

int MarkdownView::zoomPercent() const
{
    return int(std::lround(m_source->zoomFactor() * 100.0));
}

void MarkdownView::setZoomPercent(int percent)
{
    const double factor = percent / 100.0;
    m_source->setZoomFactor(factor);
    if (m_formatted)
        m_formatted->setZoomFactor(factor);
    if (m_reading)
        m_reading->setZoomFactor(factor);
}

void MarkdownView::zoomIn()
{
    setZoomPercent(int(std::lround((m_source->zoomFactor() + 0.1) * 100.0)));
}

void MarkdownView::zoomOut()
{
    setZoomPercent(int(std::lround((m_source->zoomFactor() - 0.1) * 100.0)));
}

QMetaObject::Connection MarkdownView::connectZoomChanged(QObject *context,
                                                         std::function<void()> callback)
{
    return connect(
        m_source, &MarkdownEditor::zoomChanged, context, [callback](double) { callback(); });
}

// ---- ContentThemeHost

void MarkdownView::applyContentTheme(const ContentTheme &theme)
{
    m_contentTheme = theme;
    m_hasContentTheme = true;
    applyNoteTheme();
}

void MarkdownView::applyNoteTheme()
{
    ContentTheme applied = m_contentTheme;
    m_missingTheme.clear();
    if (MarkdownHost::instance().config(QStringLiteral("respectNoteTheme"), true).toBool()) {
        const exporttheme::NoteTheme note = exporttheme::fromFrontMatter(m_source->rawText());
        if (note.kind != exporttheme::NoteTheme::None) {
            const MarkdownStyle &style = MarkdownStyle::instance();
            MarkdownColors colors
                = applied.hasMarkdownTheme ? applied.markdownColors : style.colors(2);
            QFont font = applied.hasMarkdownTheme ? applied.markdownFont : style.font;
            MdThemeService &themes = MdThemeService::instance();
            if (themes.applyTo(int(note.kind), note.name, note.theme, &colors, &font)) {
                applied.hasMarkdownTheme = true;
                applied.markdownColors = colors;
                applied.markdownFont = font;
            } else if (note.kind == exporttheme::NoteTheme::Named) {
                // The catalogue is fetched once; its update runs this again.
                m_missingTheme = note.name;
                themes.requestTheme(note.name);
            }
        }
    }
    m_appliedTheme = applied;
    if (m_props && m_props->isVisibleTo(this))
        m_props->setMissingTheme(m_missingTheme);
    m_source->applyContentTheme(applied);
    if (m_formatted)
        m_formatted->setContentStyle(applied);
    if (m_reading)
        m_reading->applyContentTheme(applied);
}

// ---- exports

QString MarkdownView::exportSourceText() const
{
    return mdext::stripComments(m_source->rawText());
}

void MarkdownView::populateExportMenu(QMenu *menu, const std::function<MarkdownView *()> &view)
{
    if (!menu)
        return;
    menu->setToolTipsVisible(true);
    QMenu *pandoc = menu->addMenu(tr("Mais formatos (pandoc)"));
    pandoc->setObjectName(QStringLiteral("mdPandocMenu"));
    pandoc->setToolTipsVisible(true);
    QList<QAction *> entries;
    for (const PandocFormat &row : kPandocFormats) {
        const QString format = QLatin1String(row.format);
        const QString suffix = QLatin1String(row.suffix);
        const QString label = tr(row.label);
        QAction *action = pandoc->addAction(label + QStringLiteral("..."));
        action->setObjectName(QStringLiteral("mdPandoc_") + format);
        connect(action, &QAction::triggered, pandoc, [view, format, suffix, label] {
            if (MarkdownView *target = view ? view() : nullptr)
                target->exportPandocFormat(format, suffix, label);
        });
        entries << action;
    }
    // Asked each time the menu opens, so that an installed pandoc is seen at once.
    const auto refresh = [entries, view] {
        const bool present = !pandocbridge::findPandoc().isEmpty();
        const bool hasNote = view && view();
        for (QAction *action : entries) {
            action->setEnabled(present && hasNote);
            action->setToolTip(present ? QString()
                                       : tr("Requer o pandoc instalado (pacote \"pandoc\")"));
        }
    };
    connect(menu, &QMenu::aboutToShow, pandoc, refresh);
    connect(pandoc, &QMenu::aboutToShow, pandoc, refresh);
}

void MarkdownView::exportPandocFormat(const QString &format,
                                      const QString &suffix,
                                      const QString &label)
{
    const PandocFormat *row = nullptr;
    for (const PandocFormat &candidate : kPandocFormats) {
        if (format == QLatin1String(candidate.format))
            row = &candidate;
    }
    if (!row)
        return;
    const QString path = filePath();
    const QFileInfo note(path);
    const QString base = path.isEmpty() ? tr("nota") : note.completeBaseName();
    const QString folder = path.isEmpty() ? QString() : note.absolutePath();
    QString suggestion
        = folder.isEmpty() ? base + suffix : folder + QLatin1Char('/') + base + suffix;
    if (!path.isEmpty() && QFileInfo(suggestion) == note)
        suggestion = folder + QLatin1Char('/') + base + QStringLiteral(" (2)") + suffix;
    const QString target = QFileDialog::getSaveFileName(
        this, tr("Exportar como %1").arg(label), suggestion, QLatin1String(row->filter));
    if (target.isEmpty())
        return;
    if (targetIsNote(target)) {
        reportExport(target, false);
        return;
    }
    const QPointer<MarkdownView> guard(this);
    exportPandocAsync(format, target, [guard, target](bool ok) {
        if (guard)
            guard->reportExport(target, ok);
    });
}

void MarkdownView::exportPandocAsync(const QString &format,
                                     const QString &target,
                                     std::function<void(bool ok)> done)
{
    m_exportError.clear();
    const QString program = pandocbridge::findPandoc();
    if (program.isEmpty()) {
        m_exportError = tr("O pandoc não está instalado.");
        if (done)
            done(false);
        return;
    }
    // pandoc embeds every file a picture names; only pictures inside the workspace (or, for a
    // loose note, its folder) go to it.
    const QString folder = baseFolder();
    const QString root = m_workspaceRoot.isEmpty() ? folder : m_workspaceRoot;
    const auto canRead = [root](const QString &file) {
        return !root.isEmpty() && pathutil::isSameOrInside(file, root);
    };
    PandocExportRun::Request request;
    request.program = program;
    request.tempPath = target + QStringLiteral(".part");
    request.targetPath = target;
    request.arguments = pandocbridge::buildArgs(format, request.tempPath);
    request.workingFolder = folder;
    request.input = pandocinput::keepAdmittedPictures(exportSourceText(), folder, canRead).toUtf8();
    QFile::remove(request.tempPath);
    const QPointer<MarkdownView> guard(this);
    PandocExportRun::start(request, [guard, done](bool ok, const QString &message) {
        if (guard)
            guard->m_exportError = ok ? QString() : message;
        if (done)
            done(ok);
    });
}

bool MarkdownView::targetIsNote(const QString &target)
{
    const QString note = filePath();
    if (note.isEmpty())
        return false;
    const QFileInfo a(target);
    const QFileInfo b(note);
    const bool same = a.exists() && b.exists()
                          ? a == b
                          : pathutil::canonicalForm(target) == pathutil::canonicalForm(note);
    if (same)
        m_exportError = tr("O destino é a própria nota. Escolha outro nome.");
    return same;
}

void MarkdownView::reportExport(const QString &target, bool ok)
{
    if (!ok) {
        QMessageBox::warning(
            this,
            tr("Exportar"),
            m_exportError.isEmpty()
                ? tr("Falha ao exportar para:\n%1").arg(target)
                : tr("Falha ao exportar para:\n%1\n\n%2").arg(target, m_exportError));
        return;
    }
    QMessageBox::information(this, tr("Exportar"), tr("Exportado para:\n%1").arg(target));
}

// ---- IAiSurface

QString MarkdownView::aiSurfaceKind() const
{
    return QStringLiteral("note");
}

aicontext::SurfaceContext MarkdownView::aiSurface() const
{
    aicontext::SurfaceContext context;
    context.kind = aiSurfaceKind();
    context.title = title();
    context.path = filePath();
    context.modified = isModified();
    if (IAiEditTarget *target = aiEditTarget()) {
        context.hasEditor = true;
        context.editable = !target->isReadOnly();
        context.language = target->languageName();
        context.selection = target->selectedText();
        target->cursorPosition(&context.caretLine, &context.caretColumn);
    }
    const QString recording = audionotes::audioForNote(context.path);
    if (!recording.isEmpty())
        context.facts.insert(QStringLiteral("recording"), QFileInfo(recording).fileName());
    return context;
}
