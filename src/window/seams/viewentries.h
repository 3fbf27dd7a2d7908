#pragma once

#include <QString>

#include <functional>
#include <vector>

class ISeamHost;
class QWidget;

// The view-factory entries that subsystems add from their own folders. The window's view
// factory walks its own entries and these in one list ordered by priority; the first entry
// whose test accepts a path builds the view of it.
namespace viewentries {

// Where the window's own entries sit, so that a registered entry can place itself between
// them; equal priorities keep the window's entries first, then the order of registration.
namespace priority {
constexpr int BundleFolders = 100; // task boards, notebooks, custom tables
constexpr int Canvas = 300;
constexpr int LargeFile = 500;
constexpr int Html = 600;
constexpr int Markdown = 700;
constexpr int NamedText = 800; // saved queries, HTTP tests, SSH connections
constexpr int Fallback = 1000; // the code editor, which accepts every file
} // namespace priority

struct Entry
{
    int priority = 0;
    // The path (clean and absolute) and its size in bytes, 0 when it does not exist.
    std::function<bool(const QString &path, qint64 size)> accepts;
    // The loaded view, a child of `parent`, or null when the file cannot be shown (the entry
    // has said why). `host` is the window that will hold the view.
    std::function<QWidget *(const QString &path, QWidget *parent, ISeamHost &host)> create;
};

void add(Entry entry);
// Every registered entry, ordered by priority.
const std::vector<Entry> &entries();

} // namespace viewentries
