#include "window/mainwindow.h"

#include "app/config/features.h"
#include "app/runtime/memtrace.h"
#include "workspace/noteindexasync.h"
#include "workspace/tags/tagspanel.h"

#include <QFileInfo>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

// ---- side panels created on first use and released after a time off screen

TagsPanel *MainWindow::tagsPanel() const
{
    return m_tagsPanel;
}

QWidget *MainWindow::createSidebarPanel(int page)
{
    switch (page) {
    case 1:
        return createSearchPanel();
    case 4: {
        QWidget *panel = createPendingPanel();
        // A folder opened while the page shows is scanned at once, not on the next visit.
        if (panel)
            connect(this, &MainWindow::vaultRootChanged, panel, [this] {
                if (m_sidebarStack->currentIndex() == 4)
                    onPendingPageShown();
            });
        return panel;
    }
    case 6: {
        auto *panel = new TagsPanel(m_sidebarStack);
        m_tagsPanel = panel;
        connect(panel, &TagsPanel::openRequested, this, [this](const QString &path) {
            if (QFileInfo(path).isFile())
                openInTab(path, false);
        });
        connect(panel, &TagsPanel::refreshRequested, this, &MainWindow::refreshTagsPanel);
        connect(this, &MainWindow::vaultRootChanged, panel, [this] {
            if (m_sidebarStack->currentIndex() == 6)
                refreshTagsPanel();
        });
        return panel;
    }
    default:
        return nullptr;
    }
}

void MainWindow::refreshTagsPanel()
{
    const QString root = rootPath();
    if (!m_tagsPanel || root.isEmpty())
        return;
    m_tagsPanel->setIndexing(true);
    const QPointer<MainWindow> self(this);
    noteindexasync::rebuild(root,
                            m_tagsPanel,
                            true,
                            [self, root](const QList<noteindex::Entry> &entries,
                                         const QList<noteindex::CanvasEntry> &canvases) {
                                // A window whose folder changed meanwhile waits for the build of
                                // the new one.
                                if (!self || !self->m_tagsPanel || self->rootPath() != root)
                                    return;
                                self->m_tagsPanel->setIndexing(false);
                                self->m_tagsPanel->setNotes(root,
                                                            entries,
                                                            features::isEnabled(Feature::Canvas)
                                                                ? canvases
                                                                : QList<noteindex::CanvasEntry>());
                            });
}

void MainWindow::showTagsPage(const QString &tag)
{
    // The explorer window has no tags page.
    if (tag.isEmpty() || m_sidebarTabs.value(6, nullptr) == nullptr
        || m_sidebarTabs.at(6)->isHidden())
        return;
    openSidebarPage(6);
    refreshTagsPanel();
    if (m_tagsPanel)
        m_tagsPanel->selectTag(tag);
}

void MainWindow::scheduleSidebarRelease(int visiblePage)
{
    if (!m_sidebarStack)
        return;
    for (const int page : {4, 6}) {
        QTimer *&timer = page == 4 ? m_pendingReleaseTimer : m_tagsReleaseTimer;
        if (page == visiblePage) {
            if (timer)
                timer->stop();
            continue;
        }
        QWidget *widget = m_sidebarStack->widget(page);
        if (!widget || widget->property("zuSidebarPlaceholder").isValid())
            continue;
        if (!timer) {
            timer = new QTimer(this);
            timer->setSingleShot(true);
            connect(timer, &QTimer::timeout, this, [this, page] { releaseSidebarPanel(page); });
        }
        timer->setInterval(m_panelReleaseDelay);
        // Leaving the page starts one countdown that later page changes do not restart.
        if (!timer->isActive())
            timer->start();
    }
}

void MainWindow::releaseSidebarPanel(int page)
{
    if (!m_sidebarStack || page == m_sidebarStack->currentIndex())
        return;
    QWidget *widget = m_sidebarStack->widget(page);
    if (!widget || widget->property("zuSidebarPlaceholder").isValid())
        return;
    // The pending panel's own guarded pointer lets go of it when it is deleted.
    if (page == 6 && widget == m_tagsPanel)
        m_tagsPanel = nullptr;
    else if (page != 4)
        return;
    m_sidebarStack->insertWidget(page, makeSidebarPlaceholder(page));
    m_sidebarStack->removeWidget(widget);
    widget->deleteLater();
    memtrace::mark("janela: painel lateral liberado");
}
