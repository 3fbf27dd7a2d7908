#pragma once

#include <QString>

// A private X server (Xvfb) for tests that need a real X11 display: global key grabs and
// key presses sent with xdotool. Start it before the application object exists, then point
// DISPLAY and QT_QPA_PLATFORM at it with use().
class XvfbDisplay
{
public:
    XvfbDisplay() = default;
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay &) = delete;
    XvfbDisplay &operator=(const XvfbDisplay &) = delete;

    // False when Xvfb is not installed or did not come up.
    bool start();
    // Sets DISPLAY and QT_QPA_PLATFORM=xcb for this process and its children.
    void use() const;
    QString name() const { return m_name; }

private:
    int m_pid = -1;
    QString m_name;
};
