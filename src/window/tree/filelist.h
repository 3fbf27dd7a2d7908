#pragma once

#include <QCollatorSortKey>
#include <QKeySequence>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QHeaderView;
class QMenu;
class QWidget;

// What every list or tree of files shares: order, size text, header sizing, the
// common menu items and list actions, and sending files to the recycle bin.
namespace filelist {

struct Entry
{
    QString name; // file name, or the path relative to the list's root
    bool isFolder = false;
    qint64 size = 0;
    qint64 modified = 0; // ms since the epoch

    // Keys: 0 name, 1 modified, 2 size, 3 type. Folders come first in both directions.
    bool lessThan(const Entry &other, int key, bool descending) const;
};

struct ListActions
{
    std::function<void()> refresh;
    std::function<void()> copy;
    std::function<void()> cut;
    std::function<void()> paste;
};

struct TrashResult
{
    QStringList trashed;
    QStringList failed;
};

// Natural, case-insensitive order; names that differ only in case are never equal.
// Safe on any thread.
int compareNames(const QString &a, const QString &b);
// The collation key behind compareNames, for sorting many names: equal keys still
// need the case-sensitive comparison that compareNames ends with.
QCollatorSortKey nameSortKey(const QString &name);
QString suffixOf(const QString &name);
QString formatSize(qint64 bytes);

void fitColumnToSample(QHeaderView *header, int section, const QString &sample);

QMenu *addCopyPathMenu(QMenu *menu);
void fillCopyPathMenu(QMenu *menu,
                      const QString &path,
                      const QStringList &paths,
                      const QString &root);
QAction *addOpenWith(QMenu *menu, const QString &path, QWidget *parent);
QAction *addProperties(QMenu *menu, const QString &path, QWidget *parent);
QAction *addRefreshAction(QMenu *menu, const std::function<void()> &callback);
QAction *addRevealInExplorer(QMenu *menu, const QString &path);
QString fileGoneText();
QString revealActionText();

void installListActions(QWidget *widget, const ListActions &actions);
QKeySequence refreshShortcut();

// `isSynced` tells whether a path lies in a cloud-synced folder; empty: none is.
QString trashPrompt(const QStringList &paths,
                    const std::function<bool(const QString &)> &isSynced = {});
TrashResult moveToTrash(const QStringList &paths);
QString trashReport(const TrashResult &result);

} // namespace filelist
