#pragma once

#include <QObject>

class IExplorerNavHost;

// File-browser navigation of the explorer window (history, breadcrumb, path field,
// "Este computador") and, in every window, the display of the new-item target.
class ExplorerNavController : public QObject
{
    Q_OBJECT

public:
    static constexpr int kHistoryLimit = 50;

    ExplorerNavController(IExplorerNavHost *host, QObject *parent);

    void navigateTo(const QString &path);
    void showThisComputer();
    void back();
    void forward();
    void goToHistory(int index);
    void up();
    void editPath();
    void pushHistory(const QString &path);
    void refreshNavBar();
    void refreshRootRow();
    void refreshNewTarget();
    void resetNewTarget();
    void watchSelection();
    void showExplorerPane();
    void followCurrentTab();

private:
    QString rootPath() const;

    IExplorerNavHost *m_host;
};
