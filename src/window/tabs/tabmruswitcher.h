#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>

class QTabWidget;
class QWidget;
class TabSwitcherPopup;

// Ctrl+Tab and Ctrl+Shift+Tab over the tabs of the active pane in the order of their last
// use, with a list shown while Ctrl is held. One per window, as an application event filter.
class TabMruSwitcher : public QObject
{
    Q_OBJECT

public:
    TabMruSwitcher(QWidget *window, std::function<QTabWidget *()> currentTabWidget);
    ~TabMruSwitcher() override;

    void watch(QTabWidget *tabWidget);
    // The switching order of a tab widget: most recent first, the current page at the front.
    QList<QWidget *> order(QTabWidget *tabWidget) const;
    TabSwitcherPopup *popup() const { return m_popup; }

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void touch(QTabWidget *tabWidget, QWidget *page);
    void prune(QTabWidget *tabWidget);
    bool begin(bool backwards);
    void step(int delta);
    void commit();
    void hidePopup();

    QWidget *m_window = nullptr;
    std::function<QTabWidget *()> m_currentTabWidget;
    QHash<QTabWidget *, QList<QPointer<QWidget>>> m_history;
    TabSwitcherPopup *m_popup = nullptr;
};
