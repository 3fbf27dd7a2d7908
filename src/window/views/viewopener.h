#pragma once

#include <QObject>
#include <QString>

class MainWindow;

// Opens a file in a view other than the one the view factory would choose; today the plain
// code editor for any file. Tabs go to the window's main pane, and a tab that already shows
// the same source is only made current.
class ViewOpener : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 kMaxEditorBytes = 1048576;
    static constexpr qint64 kMaxColouredBytes = 512000;

    // The window's opener, made on first use.
    static ViewOpener *of(MainWindow *window);

    void openAsText(const QString &path);

private:
    explicit ViewOpener(MainWindow *window);

    MainWindow *m_window = nullptr;
};
