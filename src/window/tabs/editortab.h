#pragma once

#include "codeintel/symbols/codeoutline.h"
#include "window/viewapi/iaisurface.h"
#include "window/viewapi/ifiletab.h"
#include "window/viewapi/iprintable.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class AppConfig;
class BreadcrumbBar;
class IHostedEditor;
class IZoomable;
class QAction;
class QMenu;
class QSplitter;
class QStackedWidget;
class QToolBar;

// The tab page of code and plain-text files: the hosted editor with a compact toolbar,
// the breadcrumb bar, an optional side panel (symbols or ASCII table), header widget and
// bottom panel.
class EditorTab : public QWidget, public IFileTab, public IPrintable, public IAiSurface
{
    Q_OBJECT

public:
    // What the tab takes from services that live elsewhere in the program; the window
    // installs them once. Missing entries leave the feature out (no panel) and
    // the flags at their defaults (breadcrumbs on, minimap off).
    struct Services
    {
        std::function<bool()> breadcrumbsEnabled;
        std::function<bool()> minimapEnabled;
        std::function<void(bool)> setMinimapEnabled;
        // Calls back after every configuration change while the context lives.
        std::function<void(QObject *context, std::function<void()> callback)> onConfigChanged;
        std::function<QWidget *(QWidget *parent, std::function<void(int line)> activated)>
            makeSymbolPanel;
        // Hands the panel the editor widget to follow, or null.
        std::function<void(QWidget *panel, QWidget *editor)> setSymbolPanelEditor;
        std::function<QWidget *(QWidget *parent, std::function<void(const QString &)> insert)>
            makeAsciiPanel;
        std::function<QAction *(QWidget *parent, IPrintable *printable)> makePrintAction;
    };
    static Services &services();
    // Takes the breadcrumb and minimap flags from the configuration document.
    static void useConfig(AppConfig *config);

    // Takes the editor into the page.
    explicit EditorTab(IHostedEditor *editor, QWidget *parent = nullptr);
    ~EditorTab() override;

    IHostedEditor *editor() const { return m_editor; }
    QToolBar *toolbar() const { return m_toolbar; }
    BreadcrumbBar *breadcrumbs() const { return m_breadcrumbs; }
    QAction *symbolsAction() const { return m_symbolsAction; }
    QAction *asciiAction() const { return m_asciiAction; }
    QAction *minimapAction() const { return m_minimapAction; }
    QStackedWidget *sidePanelStack() const { return m_sidePanelStack; }

    void addCloseGuard(QObject *owner, std::function<bool()> guard);
    void addAiContextContributor(QObject *owner,
                                 std::function<void(aicontext::SurfaceContext &)> contributor);
    void setBottomPanel(QWidget *panel);
    void setHeaderWidget(QWidget *widget);
    QWidget *bottomPanel() const { return m_bottomPanel; }
    QWidget *headerWidget() const { return m_headerWidget; }

    // The code editor widget that a page shows, or null.
    static QWidget *codeEditorOf(QWidget *page);
    // The page itself when it zooms, else the code editor it hosts; null when neither can zoom.
    static IZoomable *zoomableOf(QWidget *page);
    // The hosted editor of a page, or null.
    static IHostedEditor *hostedEditorOf(QWidget *page);
    // The tab page that holds a widget.
    static QWidget *pageOf(QWidget *widget);

    // IFileTab
    QString filePath() const override;
    QString title() const override;
    bool isModified() const override;
    bool save() override;
    bool canSaveAs() const override { return true; }
    bool saveTo(const QString &path) override;
    bool setFilePath(const QString &path) override;
    QString kindLabel() const override;
    QJsonObject fileTabViewState() const override;
    void fileTabApplyViewState(const QJsonObject &state) override;
    bool prepareClose() override;
    bool keepLoaded() const override { return m_bottomPanel != nullptr; }

    // IPrintable
    bool canPrint(QString *reason) const override;
    PrintJobInfo printInfo() const override;
    int printThemeKind() const override { return 2; }
    bool isPrintThemeInUse(const QString &themeId) const override;
    bool render(pageprint::PagePainter &painter) override;

    // IAiSurface
    QString aiSurfaceKind() const override;
    aicontext::SurfaceContext aiSurface() const override;

    void refreshBreadcrumbs();
    void refreshSymbolSegment();

signals:
    void folderSegmentClicked(const QString &path);
    void siblingMenuRequested(QMenu *menu, const QString &path);

private:
    template<typename F>
    struct Guarded
    {
        QPointer<QObject> owner;
        F callback;
    };

    void updateSidePanel();
    void onSymbolsToggled(bool on);
    void onAsciiToggled(bool on);
    bool breadcrumbsOn() const;

    IHostedEditor *m_editor = nullptr;
    QToolBar *m_toolbar = nullptr;
    BreadcrumbBar *m_breadcrumbs = nullptr;
    QSplitter *m_mainSplitter = nullptr;
    QSplitter *m_panelSplitter = nullptr;
    QWidget *m_bottomPanel = nullptr;
    QWidget *m_headerWidget = nullptr;
    QList<Guarded<std::function<bool()>>> m_closeGuards;
    QList<Guarded<std::function<void(aicontext::SurfaceContext &)>>> m_aiContributors;
    QStackedWidget *m_sidePanelStack = nullptr;
    QWidget *m_symbolPanel = nullptr;
    QWidget *m_asciiPanel = nullptr;
    QAction *m_symbolsAction = nullptr;
    QAction *m_asciiAction = nullptr;
    QAction *m_minimapAction = nullptr;
    QList<codeoutline::Symbol> m_symbols;
    bool m_symbolsDirty = true;
};
