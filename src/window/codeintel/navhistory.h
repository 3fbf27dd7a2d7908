#pragma once

#include <QList>
#include <QString>

// The window's back and forward list of code locations.
class NavHistory
{
public:
    struct Location
    {
        QString path;
        int line = 0; // 0-based
        bool isEmpty() const { return path.isEmpty(); }
        bool operator==(const Location &) const = default;
    };

    static constexpr int kLimit = 100;

    // An empty path is ignored, and so is the current location again.
    void push(const Location &location);
    Location back();
    Location forward();
    bool canGoBack() const { return m_current > 0; }
    bool canGoForward() const { return m_current >= 0 && m_current + 1 < m_entries.size(); }
    int currentIndex() const { return m_current; }
    const QList<Location> &entries() const { return m_entries; }

private:
    QList<Location> m_entries;
    int m_current = -1;
};
