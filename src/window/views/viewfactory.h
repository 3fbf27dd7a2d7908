#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class MainWindow;
class MarkdownView;
class QWidget;

// Chooses and builds the view of each file: an ordered list of (test, builder) pairs, the
// window's own and those that subsystems registered (window/seams/viewentries.h), merged by
// priority; the first test that accepts the path builds, and the last one accepts everything.
class ViewFactory : public QObject
{
    Q_OBJECT

public:
    struct Entry
    {
        int priority = 0;
        std::function<bool(const QString &path, qint64 size)> accepts;
        std::function<QWidget *(const QString &path)> build;
        int kind = 0; // what kindFor answers for the entry
    };

    static constexpr qint64 kLargeFileBytes = 1048576;
    static constexpr qint64 kNoHighlightBytes = 512000;

    explicit ViewFactory(MainWindow *window);

    // The loaded and wired view of the path (clean and absolute), or null (the builder has
    // shown why).
    QWidget *create(const QString &path);
    // 1 note view, 2 code editor, 3 HTML preview, 0 anything else.
    int kindFor(const QString &path) const;
    int entryCount() const { return int(m_entries.size()); }

private:
    void add(int priority,
             std::function<bool(const QString &, qint64)> accepts,
             std::function<QWidget *(const QString &)> build,
             int kind = 0);
    QWidget *codeEditorView(const QString &path, bool plain);
    QWidget *noteView(const QString &path);

    MainWindow *m_window = nullptr;
    std::vector<Entry> m_entries;
};

namespace viewfactory {

// The large-file editor with the path loaded, its notice set and wired to the window; null
// when the file cannot be opened.
QWidget *largeFileView(MainWindow *window, const QString &path);

// Connects a note view to its window.
void wireMarkdownView(MainWindow *window, MarkdownView *view);

} // namespace viewfactory
