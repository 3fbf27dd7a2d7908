#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class MainWindow;
class QMenu;
class QPoint;
class QWidget;
class TesselTabBar;
class TesselTabWidget;

// The menu of a right click on a tab of any pane, and the colour menu it shares with the
// file tree. Every entry acts on the page it was opened on, looked up again when it runs.
class TabContextMenu : public QObject
{
public:
    // The clicked tab: its pane and its page, never an index, since tabs may move, close
    // or reorder while the menu is open.
    struct PageRef
    {
        QPointer<TesselTabWidget> tabs;
        QPointer<QWidget> page;
        // The page's index in its pane now; -1 when either is gone or the page left it.
        int index() const;
    };

    explicit TabContextMenu(MainWindow *window);

    // Runs the menu for the tab under `pos` of the bar; no tab there, no menu.
    void show(TesselTabBar *bar, const QPoint &pos);
    void fill(QMenu *menu, TesselTabWidget *tabs, int index);
    void
    fillColorMenu(QMenu *menu, const QColor &current, const std::function<void(QColor)> &apply);
    // The colours offered for tabs and files, seeded with the six label colours.
    QList<QColor> palette() const;
    // A file of the main pane that can live in a window of its own.
    bool canDetach(int index) const;
    // Files whose meaning depends on the workspace they sit in.
    static bool isWorkspaceBoundFile(const QString &path);
    // The label colour's name for a colour, or its hex name.
    static QString colorName(const QColor &color);

    // The custom colour question; tests replace it. Returns an invalid colour on cancel.
    std::function<QColor(const QColor &start)> askColor;

private:
    void closeOthers(const PageRef &ref);
    void closeAll();

    MainWindow *m_window;
};
