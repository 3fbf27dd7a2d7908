#pragma once

#include <QStringList>
#include <QWidget>

class QMenu;
class QPoint;
class QTreeWidget;
class QTreeWidgetItem;

// The favourites page of the sidebar: the files and folders the user pinned ("Fixados") and
// the files of the window's open tabs ("Recentes"). The pinned list and the recent files the
// user removed belong to the window's session; the recent list is handed over by the window.
class FavoritesPanel : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMaxRecents = 8;
    static constexpr int kPathRole = Qt::UserRole + 1;

    explicit FavoritesPanel(QWidget *parent = nullptr);

    void setRoot(const QString &root);
    QString root() const { return m_root; }
    // Relative paths, from the session; no signal.
    void setPinned(const QStringList &paths);
    // Absolute paths the user removed from the recent group, from the session; no signal.
    void setHiddenRecents(const QStringList &paths);
    // The absolute paths of the window's open tabs, in the window's order.
    void setRecent(const QStringList &paths);
    bool pin(const QString &absPath);
    void unpin(const QString &absPath);
    bool isPinned(const QString &absPath) const;
    // The path relative to the root, with "/" separators; empty when it lies outside.
    QString relativeInside(const QString &absPath) const;

    const QStringList &pinned() const { return m_pinned; }
    const QStringList &hiddenRecents() const { return m_hiddenRecents; }
    const QStringList &recents() const { return m_recents; }
    QTreeWidget *tree() const { return m_tree; }
    // Fills the context menu of the item at `pos` (tree viewport coordinates); false, and
    // nothing added, for a group, the hint or an empty place.
    bool fillContextMenu(QMenu *menu, const QPoint &pos);

signals:
    void openRequested(const QString &absPath);
    // The pinned or hidden lists changed by a user action.
    void changed();

private:
    void rebuild();
    QTreeWidgetItem *addGroup(const QString &text);
    void addFileItem(QTreeWidgetItem *group, const QString &absPath);
    void activate(QTreeWidgetItem *item);
    void showContextMenu(const QPoint &pos);
    void removeRecent(const QString &absPath);

    QString m_root;
    QStringList m_pinned;
    QStringList m_recents;
    QStringList m_hiddenRecents;
    QTreeWidget *m_tree = nullptr;
    QTreeWidgetItem *m_recentsHeader = nullptr;
};
