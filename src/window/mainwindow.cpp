#include "window/mainwindow.h"

#include "tasks/activityactionrouter.h"
#include "tasks/activityindicator.h"
#include "tasks/activityservices.h"

#include <QAction>
#include <QHBoxLayout>
#include <QStatusBar>

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Orvelle"));
    resize(1100, 720);

    // The status bar's application indicators; for now only the activity bell.
    auto *indicators = new QWidget(this);
    indicators->setObjectName(QStringLiteral("statusAppIndicators"));
    auto *indicatorLayout = new QHBoxLayout(indicators);
    indicatorLayout->setContentsMargins(0, 0, 0, 0);
    indicatorLayout->setSpacing(2);
    auto *bell = new ActivityIndicator(this);
    indicatorLayout->addWidget(bell);
    statusBar()->addPermanentWidget(indicators);

    auto *actions = new ActivityActionRouter(this);
    connect(bell, &ActivityIndicator::actionRequested, actions, &ActivityActionRouter::route);

    auto *panelAction = new QAction(
        activityservices::icon(QStringLiteral("activity-bell")), tr("Painel de &Atividades"), this);
    panelAction->setObjectName(QStringLiteral("windowActivityPanel"));
    panelAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+A")));
    connect(panelAction, &QAction::triggered, bell, [bell] { bell->openPanel(true); });
    addAction(panelAction);
}
