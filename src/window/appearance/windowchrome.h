#pragma once

#include <QList>
#include <QObject>

#include <functional>

class QHBoxLayout;
class QMainWindow;
class QSplitter;
class QWidget;

// The configured chrome of one window: whether the menu bar shows, on which side the
// activity bar and the sidebar sit, and the size and labels of the chrome's tool buttons.
// Re-applying the same configuration restyles nothing.
class WindowChrome : public QObject
{
    Q_OBJECT

public:
    struct Parts
    {
        QMainWindow *window = nullptr;
        QHBoxLayout *body = nullptr; // holds the activity bar and the main splitter
        QSplitter *mainSplitter = nullptr;
        QWidget *sidebar = nullptr;
        QWidget *activityBar = nullptr;
    };

    explicit WindowChrome(const Parts &parts, QObject *parent = nullptr);

    // While zen mode is on the menu bar stays hidden, and the configured choice is handed
    // over to be restored when zen mode ends.
    std::function<bool()> zenMode;
    std::function<void(bool)> setMenuBarAfterZen;
    std::function<void()> applySidebarSizes;

    void applyLayout();
    void applyButtonStyle();

    // How many times the buttons were restyled; a re-application that changes nothing
    // leaves it alone.
    int buttonStyleRuns() const { return m_styleRuns; }

private:
    Parts m_parts;
    QList<int> m_signature;
    int m_styleRuns = 0;
};
