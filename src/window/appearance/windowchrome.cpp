#include "window/appearance/windowchrome.h"

#include "app/config/appconfig.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QSplitter>
#include <QToolButton>

WindowChrome::WindowChrome(const Parts &parts, QObject *parent)
    : QObject(parent)
    , m_parts(parts)
{}

void WindowChrome::applyLayout()
{
    const AppConfig &config = AppConfig::instance();
    if (m_parts.window) {
        if (zenMode && zenMode()) {
            if (setMenuBarAfterZen)
                setMenuBarAfterZen(config.chromeMenuBar);
        } else {
            m_parts.window->menuBar()->setVisible(config.chromeMenuBar);
        }
    }
    if (m_parts.body)
        m_parts.body->setDirection(config.chromeToolbarSide == 1 ? QBoxLayout::RightToLeft
                                                                 : QBoxLayout::LeftToRight);
    QSplitter *splitter = m_parts.mainSplitter;
    QWidget *sidebar = m_parts.sidebar;
    if (splitter && sidebar && splitter->count() == 2) {
        const int wanted = config.chromeSidebarSide == 1 ? 1 : 0;
        if (splitter->indexOf(sidebar) != wanted) {
            const bool shown = !sidebar->isHidden();
            splitter->insertWidget(wanted, sidebar);
            splitter->setStretchFactor(wanted, 0);
            splitter->setStretchFactor(1 - wanted, 1);
            if (shown && applySidebarSizes)
                applySidebarSizes();
        }
    }
    applyButtonStyle();
}

void WindowChrome::applyButtonStyle()
{
    const AppConfig &config = AppConfig::instance();
    const int icon = std::max(8, config.chromeIconSize);
    const bool labels = config.chromeToolbarLabels;
    const QList<QToolButton *> activity = m_parts.activityBar
                                              ? m_parts.activityBar->findChildren<QToolButton *>()
                                              : QList<QToolButton *>();
    QList<QToolButton *> sidebarTabs;
    if (m_parts.sidebar) {
        for (QToolButton *b : m_parts.sidebar->findChildren<QToolButton *>()) {
            if (b->objectName() == QLatin1String("sidebarTab"))
                sidebarTabs << b;
        }
    }
    const QList<int> signature = {icon,
                                  labels ? 1 : 0,
                                  config.chromeToolbarSide,
                                  int(activity.size()),
                                  int(sidebarTabs.size())};
    if (signature == m_signature)
        return;
    m_signature = signature;
    ++m_styleRuns;
    const QSize size(icon, icon);
    for (QToolButton *b : activity) {
        b->setIconSize(size);
        b->setToolButtonStyle(labels ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
    }
    if (QWidget *bar = m_parts.activityBar) {
        bar->setMinimumWidth(0);
        bar->setMaximumWidth(QWIDGETSIZE_MAX);
        for (QWidget *child : bar->findChildren<QWidget *>())
            child->updateGeometry();
        if (bar->layout())
            bar->layout()->invalidate();
        bar->setFixedWidth(std::max(icon + 16, bar->sizeHint().width()));
    }
    for (QToolButton *b : std::as_const(sidebarTabs))
        b->setIconSize(size);
}
