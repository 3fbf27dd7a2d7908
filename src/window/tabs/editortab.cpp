#include "window/tabs/editortab.h"

#include "window/viewapi/izoomable.h"

#include "ai/aicontext.h"
#include "app/config/appconfig.h"
#include "editors/code/codeeditor.h"
#include "editors/code/iaiedittarget.h"
#include "window/icons/tabicons.h"
#include "window/tabs/asciipanel.h"
#include "window/tabs/breadcrumbbar.h"
#include "window/viewapi/breadcrumbpath.h"
#include "window/viewapi/ihostededitor.h"
#include "window/viewapi/zoomstate.h"
#include "workspace/links/symbolpanel.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const char *const kEditorTabHost = "zuEditorTabHost";
constexpr int kOutlineTextLimit = 500000;
constexpr int kSidePanelWidth = 200;

// The AI kind word of a code tab: notes and SQL keep theirs, everything else is code.
QString surfaceKindFor(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("md") || suffix == QLatin1String("markdown"))
        return QStringLiteral("note");
    if (suffix == QLatin1String("sql"))
        return QStringLiteral("sql");
    return QStringLiteral("code");
}

} // namespace

EditorTab::Services &EditorTab::services()
{
    static Services installed;
    return installed;
}

void EditorTab::useConfig(AppConfig *config)
{
    QPointer<AppConfig> guarded(config);
    Services &hooks = services();
    hooks.breadcrumbsEnabled = [guarded] {
        return !guarded || guarded->breadcrumbs;
    };
    hooks.minimapEnabled = [guarded] {
        return guarded && guarded->minimap;
    };
    hooks.setMinimapEnabled = [guarded](bool on) {
        if (guarded)
            guarded->setMinimap(on);
    };
    hooks.onConfigChanged = [guarded](QObject *context, std::function<void()> callback) {
        if (guarded)
            QObject::connect(guarded, &AppConfig::changed, context, std::move(callback));
    };
    hooks.makeSymbolPanel = [](QWidget *parent, std::function<void(int)> activated) {
        auto *panel = new SymbolPanel(parent);
        QObject::connect(panel, &SymbolPanel::symbolActivated, panel, std::move(activated));
        return panel;
    };
    hooks.setSymbolPanelEditor = [](QWidget *panel, QWidget *editor) {
        if (auto *symbols = qobject_cast<SymbolPanel *>(panel))
            symbols->setEditor(qobject_cast<CodeEditor *>(editor));
    };
    hooks.makeAsciiPanel = [](QWidget *parent, std::function<void(const QString &)> insert) {
        auto *panel = new AsciiPanel(parent);
        panel->setObjectName(QStringLiteral("asciiPanel"));
        QObject::connect(panel, &AsciiPanel::insertRequested, panel, std::move(insert));
        return panel;
    };
}

EditorTab::EditorTab(IHostedEditor *editor, QWidget *parent)
    : QWidget(parent)
    , m_editor(editor)
{
    Q_ASSERT(editor);
    const Services &hooks = services();

    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("editorTabBar"));
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_toolbar->setIconSize(QSize(16, 16));
    m_toolbar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_toolbar->hide();

    m_sidePanelStack = new QStackedWidget(this);
    m_sidePanelStack->hide();

    m_symbolsAction
        = new QAction(tabicons::named(QStringLiteral("document-text")), tr("Funções"), this);
    m_symbolsAction->setObjectName(QStringLiteral("symbolsToggle"));
    m_symbolsAction->setCheckable(true);
    m_symbolsAction->setToolTip(tr("Lista de funções/símbolos do arquivo"));
    m_toolbar->addAction(m_symbolsAction);

    m_asciiAction = new QAction(tabicons::named(QStringLiteral("keyboard")), tr("ASCII"), this);
    m_asciiAction->setCheckable(true);
    m_asciiAction->setToolTip(tr("Tabela de códigos ASCII para inserir"));
    m_toolbar->addAction(m_asciiAction);

    m_minimapAction = new QAction(tabicons::named(QStringLiteral("map")), tr("Minimapa"), this);
    m_minimapAction->setCheckable(true);
    m_minimapAction->setChecked(hooks.minimapEnabled && hooks.minimapEnabled());
    m_minimapAction->setToolTip(
        tr("Miniatura do documento na borda direita (clique para navegar)"));
    m_toolbar->addAction(m_minimapAction);

    if (hooks.makePrintAction) {
        if (QAction *print = hooks.makePrintAction(this, this))
            m_toolbar->addAction(print);
    }
    m_toolbar->addSeparator();

    m_mainSplitter = new QSplitter(Qt::Horizontal, this);
    m_mainSplitter->addWidget(m_sidePanelStack);
    m_mainSplitter->addWidget(editor->editorWidget());
    m_mainSplitter->setStretchFactor(0, 0);
    m_mainSplitter->setStretchFactor(1, 1);
    m_mainSplitter->setCollapsible(0, true);
    m_mainSplitter->setCollapsible(1, false);

    m_breadcrumbs = new BreadcrumbBar(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolbar);
    layout->addWidget(m_breadcrumbs);
    layout->addWidget(m_mainSplitter, 1);

    connect(m_breadcrumbs, &BreadcrumbBar::symbolClicked, this, [this] {
        m_symbolsAction->setChecked(true);
    });
    connect(m_breadcrumbs, &BreadcrumbBar::folderClicked, this, &EditorTab::folderSegmentClicked);
    connect(
        m_breadcrumbs, &BreadcrumbBar::fileMenuRequested, this, &EditorTab::siblingMenuRequested);
    editor->connectChanges(
        this,
        [this] { refreshSymbolSegment(); },
        [this] { m_symbolsDirty = true; },
        [this] {
            m_symbolsDirty = true;
            refreshSymbolSegment();
        });
    if (hooks.onConfigChanged) {
        hooks.onConfigChanged(this, [this] { m_breadcrumbs->setVisible(breadcrumbsOn()); });
        QPointer<QAction> minimap = m_minimapAction;
        hooks.onConfigChanged(m_minimapAction, [minimap] {
            if (!minimap || !services().minimapEnabled)
                return;
            const QSignalBlocker blocker(minimap);
            minimap->setChecked(services().minimapEnabled());
        });
    }
    connect(m_symbolsAction, &QAction::toggled, this, &EditorTab::onSymbolsToggled);
    connect(m_asciiAction, &QAction::toggled, this, &EditorTab::onAsciiToggled);
    connect(m_minimapAction, &QAction::toggled, this, [](bool on) {
        if (services().setMinimapEnabled)
            services().setMinimapEnabled(on);
    });

    refreshBreadcrumbs();
}

EditorTab::~EditorTab() = default;

bool EditorTab::breadcrumbsOn() const
{
    const Services &hooks = services();
    return !hooks.breadcrumbsEnabled || hooks.breadcrumbsEnabled();
}

void EditorTab::addCloseGuard(QObject *owner, std::function<bool()> guard)
{
    if (owner && guard)
        m_closeGuards.append({owner, std::move(guard)});
}

void EditorTab::addAiContextContributor(
    QObject *owner, std::function<void(aicontext::SurfaceContext &)> contributor)
{
    if (owner && contributor)
        m_aiContributors.append({owner, std::move(contributor)});
}

void EditorTab::setBottomPanel(QWidget *panel)
{
    if (!panel || panel == m_bottomPanel)
        return;
    if (!m_panelSplitter) {
        auto *box = static_cast<QVBoxLayout *>(layout());
        const int at = box->indexOf(m_mainSplitter);
        m_panelSplitter = new QSplitter(Qt::Vertical, this);
        m_panelSplitter->setObjectName(QStringLiteral("editorTabPanelSplit"));
        m_panelSplitter->setChildrenCollapsible(false);
        box->insertWidget(at, m_panelSplitter, 1);
        m_panelSplitter->addWidget(m_mainSplitter);
        m_panelSplitter->setStretchFactor(0, 3);
    }
    if (m_bottomPanel) {
        m_bottomPanel->hide();
        m_bottomPanel->setParent(nullptr);
        m_bottomPanel->deleteLater();
    }
    m_bottomPanel = panel;
    m_panelSplitter->addWidget(panel);
    m_panelSplitter->setStretchFactor(m_panelSplitter->indexOf(panel), 2);
}

void EditorTab::setHeaderWidget(QWidget *widget)
{
    if (widget == m_headerWidget)
        return;
    if (m_headerWidget) {
        m_headerWidget->hide();
        m_headerWidget->setParent(nullptr);
        m_headerWidget->deleteLater();
    }
    m_headerWidget = widget;
    if (!widget)
        return;
    auto *box = static_cast<QVBoxLayout *>(layout());
    const int bar = box->indexOf(m_breadcrumbs);
    box->insertWidget(bar >= 0 ? bar + 1 : 0, widget, 0);
}

IHostedEditor *EditorTab::hostedEditorOf(QWidget *page)
{
    if (!page)
        return nullptr;
    if (auto *tab = qobject_cast<EditorTab *>(page))
        return tab->m_editor;
    if (page->property(kEditorTabHost).toBool()) {
        auto *tab = page->findChild<EditorTab *>();
        if (!tab || (tab->isHidden() && tab->testAttribute(Qt::WA_WState_ExplicitShowHide)))
            return nullptr;
        return tab->m_editor;
    }
    return dynamic_cast<IHostedEditor *>(page);
}

QWidget *EditorTab::codeEditorOf(QWidget *page)
{
    IHostedEditor *editor = hostedEditorOf(page);
    return editor ? editor->editorWidget() : nullptr;
}

QWidget *EditorTab::pageOf(QWidget *widget)
{
    if (!widget)
        return nullptr;
    QWidget *walk = widget;
    while (walk && !qobject_cast<EditorTab *>(walk))
        walk = walk->parentWidget();
    if (!walk)
        return widget;
    for (QWidget *host = walk->parentWidget(); host; host = host->parentWidget()) {
        if (host->property(kEditorTabHost).toBool())
            return host;
    }
    return walk;
}

QString EditorTab::filePath() const
{
    return m_editor->filePath();
}

QString EditorTab::title() const
{
    return m_editor->displayName();
}

bool EditorTab::isModified() const
{
    return m_editor->isModified();
}

bool EditorTab::save()
{
    return m_editor->save();
}

bool EditorTab::saveTo(const QString &path)
{
    const bool saved = m_editor->saveAs(path);
    if (saved)
        refreshBreadcrumbs();
    return saved;
}

bool EditorTab::setFilePath(const QString &path)
{
    m_editor->setFilePath(path);
    m_editor->applyLanguageForPath();
    m_editor->applyEditorConfig();
    refreshBreadcrumbs();
    return true;
}

QString EditorTab::kindLabel() const
{
    return m_editor->languageLabel();
}

QJsonObject EditorTab::fileTabViewState() const
{
    QJsonObject state;
    state.insert(QStringLiteral("caret"), m_editor->caretPosition());
    state.insert(QStringLiteral("anchor"), m_editor->anchorPosition());
    state.insert(QStringLiteral("firstLine"), m_editor->firstVisibleLine());
    state.insert(QStringLiteral("xOffset"), m_editor->horizontalOffset());
    zoomstate::save(m_editor->zoomable(), state);
    return state;
}

void EditorTab::fileTabApplyViewState(const QJsonObject &state)
{
    if (state.isEmpty())
        return;
    zoomstate::restore(m_editor->zoomable(), state);
    const auto caret = qint64(state.value(QStringLiteral("caret")).toDouble(-1));
    if (caret >= 0) {
        const auto anchor = qint64(state.value(QStringLiteral("anchor")).toDouble(double(caret)));
        m_editor->setSelection(anchor, caret);
    }
    if (state.contains(QStringLiteral("firstLine")))
        m_editor->setFirstVisibleLine(qint64(state.value(QStringLiteral("firstLine")).toDouble(0)));
    if (state.contains(QStringLiteral("xOffset")))
        m_editor->setHorizontalOffset(qint64(state.value(QStringLiteral("xOffset")).toDouble(0)));
}

bool EditorTab::prepareClose()
{
    for (const auto &guard : std::as_const(m_closeGuards)) {
        if (guard.owner && !guard.callback())
            return false;
    }
    return true;
}

bool EditorTab::canPrint(QString *reason) const
{
    IPrintable *printable = m_editor->printable();
    return printable && printable->canPrint(reason);
}

PrintJobInfo EditorTab::printInfo() const
{
    if (IPrintable *printable = m_editor->printable())
        return printable->printInfo();
    PrintJobInfo info;
    const QString path = filePath();
    info.fileName = m_editor->displayName();
    info.title = info.fileName;
    info.path = path;
    info.folderName = path.isEmpty() ? QString() : QFileInfo(path).absoluteDir().dirName();
    info.printedAt = QDateTime::currentDateTime();
    return info;
}

bool EditorTab::isPrintThemeInUse(const QString &themeId) const
{
    IPrintable *printable = m_editor->printable();
    return printable && printable->isPrintThemeInUse(themeId);
}

bool EditorTab::render(pageprint::PagePainter &painter)
{
    IPrintable *printable = m_editor->printable();
    return printable && printable->render(painter);
}

QString EditorTab::aiSurfaceKind() const
{
    return surfaceKindFor(filePath());
}

aicontext::SurfaceContext EditorTab::aiSurface() const
{
    aicontext::SurfaceContext context;
    context.kind = aiSurfaceKind();
    context.path = filePath();
    context.title = title();
    context.modified = isModified();
    if (IAiEditTarget *target = m_editor->aiEditTarget()) {
        context.hasEditor = true;
        context.editable = !target->isReadOnly();
        context.language = target->languageName();
        context.selection = target->selectedText();
        target->cursorPosition(&context.caretLine, &context.caretColumn);
    }
    for (const auto &contributor : m_aiContributors) {
        if (contributor.owner)
            contributor.callback(context);
    }
    return context;
}

void EditorTab::refreshBreadcrumbs()
{
    m_breadcrumbs->setVisible(breadcrumbsOn());
    const QString path = m_editor->filePath();
    const QStringList segments = codeoutline::pathSegments(m_editor->workspaceRoot(), path);
    const QString absolute = path.isEmpty()
                                 ? QString()
                                 : QDir::fromNativeSeparators(QFileInfo(path).absoluteFilePath());
    m_breadcrumbs->setSegments(segments, breadcrumbpath::folderPaths(absolute, segments));
    m_symbolsDirty = true;
    refreshSymbolSegment();
}

void EditorTab::refreshSymbolSegment()
{
    if (!breadcrumbsOn())
        return;
    const QString path = m_editor->filePath();
    if (path.isEmpty()) {
        m_breadcrumbs->setSymbol(QString());
        return;
    }
    if (m_symbolsDirty) {
        QList<codeoutline::Symbol> override;
        if (m_editor->symbolsOverride(&override)) {
            m_symbols = override;
        } else {
            const QString text = m_editor->allText();
            if (text.size() > kOutlineTextLimit)
                m_symbols.clear();
            else
                m_symbols = codeoutline::extract(text, QFileInfo(path).suffix());
        }
        m_symbolsDirty = false;
    }
    m_breadcrumbs->setSymbol(codeoutline::symbolAt(m_symbols, m_editor->caretLine()));
}

void EditorTab::onSymbolsToggled(bool on)
{
    if (on && m_asciiAction->isChecked()) {
        const QSignalBlocker blocker(m_asciiAction);
        m_asciiAction->setChecked(false);
    }
    updateSidePanel();
}

void EditorTab::onAsciiToggled(bool on)
{
    if (on) {
        const Services &hooks = services();
        if (!m_asciiPanel && hooks.makeAsciiPanel) {
            m_asciiPanel = hooks.makeAsciiPanel(this, [this](const QString &text) {
                m_editor->insertAtCaret(text);
                m_editor->setFocusToEditor();
            });
            if (m_asciiPanel)
                m_sidePanelStack->addWidget(m_asciiPanel);
        }
        if (m_symbolsAction->isChecked()) {
            const QSignalBlocker blocker(m_symbolsAction);
            m_symbolsAction->setChecked(false);
        }
    }
    updateSidePanel();
}

void EditorTab::updateSidePanel()
{
    const Services &hooks = services();
    const bool symbolsOn = m_symbolsAction->isChecked();
    if (symbolsOn && !m_symbolPanel && hooks.makeSymbolPanel) {
        m_symbolPanel = hooks.makeSymbolPanel(this, [this](int line) {
            m_editor->goToLineColumn(line, 0);
            m_editor->ensureLineVisible(line);
            m_editor->setFocusToEditor();
        });
        if (m_symbolPanel)
            m_sidePanelStack->addWidget(m_symbolPanel);
    }
    if (m_symbolPanel && hooks.setSymbolPanelEditor)
        hooks.setSymbolPanelEditor(m_symbolPanel, symbolsOn ? m_editor->editorWidget() : nullptr);

    QWidget *shown = nullptr;
    if (symbolsOn)
        shown = m_symbolPanel;
    else if (m_asciiAction->isChecked())
        shown = m_asciiPanel;
    if (!symbolsOn && !m_asciiAction->isChecked()) {
        m_sidePanelStack->hide();
        return;
    }
    if (shown)
        m_sidePanelStack->setCurrentWidget(shown);
    m_sidePanelStack->show();
    const int total = m_mainSplitter->width();
    m_mainSplitter->setSizes({kSidePanelWidth, qMax(1, total - kSidePanelWidth)});
}

IZoomable *EditorTab::zoomableOf(QWidget *page)
{
    if (!page)
        return nullptr;
    IZoomable *zoomable = dynamic_cast<IZoomable *>(page);
    if (!zoomable)
        zoomable = dynamic_cast<IZoomable *>(codeEditorOf(page));
    return zoomable && zoomable->canZoom() ? zoomable : nullptr;
}
