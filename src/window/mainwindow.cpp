#include "window/mainwindow.h"

#include "tasks/activityactionrouter.h"
#include "tasks/activityindicator.h"
#include "tasks/activityservices.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QStatusBar>

MainWindow::MainWindow(const QString &root, int mode, QWidget *parent)
    : QMainWindow(parent)
    , m_root(root.isEmpty() ? QString() : QDir(root).absolutePath())
    , m_mode(mode == Explorer ? Explorer : Workspace)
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

void MainWindow::setRootPath(const QString &root)
{
    const QString absolute = root.isEmpty() ? QString() : QDir(root).absolutePath();
    if (absolute == m_root)
        return;
    m_root = absolute;
    emit vaultRootChanged(m_root);
}

void MainWindow::openFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        statusBar()->showMessage(tr("Caminho não encontrado: %1").arg(path), 4000);
        return;
    }
    if (info.isDir()) {
        setRootPath(info.absoluteFilePath());
        return;
    }
    if (!isExplorer())
        setRootPath(info.absolutePath());
    openInTab(info.absoluteFilePath(), 0);
}

void MainWindow::openFileAt(const QString &path, int line)
{
    openFile(path);
    Q_UNUSED(line); // the caret moves once files open in editor tabs
}

void MainWindow::openFileAtLine(const QString &path, int line, int column)
{
    Q_UNUSED(line);
    Q_UNUSED(column);
    openInTab(path, 0);
}

void MainWindow::openInTab(const QString &path, int mode)
{
    // Editor tabs are not part of this frame yet.
    Q_UNUSED(path);
    Q_UNUSED(mode);
}

void MainWindow::showExplorerHome() {}

void MainWindow::revealFolder(const QString &folder)
{
    Q_UNUSED(folder);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        emit windowClosed();
}
