#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;

// A small window of the workspaces the user worked in, marking the open ones, with the first
// actions of the day. It opens nothing itself: the application core turns its signals into
// its own operations.
class Launcher : public QWidget
{
    Q_OBJECT

public:
    // One row before it becomes a list item; the loose-files row has an empty path.
    struct Entry
    {
        QString path;
        QString name;
        bool gitEnabled = false;
        bool mcpEnabled = false;
        bool pinned = false;
        bool open = false;
        bool standalone = false;
        QString subtitle;
    };

    // Data roles of a list item, offsets from Qt::UserRole.
    enum Role {
        PathRole = Qt::UserRole,
        NameRole,
        MarkersRole,
        PinnedRole,
        OpenRole,
        StandaloneRole,
        SubtitleRole,
    };

    explicit Launcher(QWidget *parent = nullptr);

    // Rebuilds every row from the store: the open workspace folders and whether the loose-files
    // window is open.
    void setEntries(const QStringList &openPaths, bool looseFilesOpen);
    void setDueCounts(int dueToday, int overdue);
    // Buttons of operations that this build has; the others stay hidden.
    void setOffered(bool clone, bool dailyNote, bool quickCapture);

    // "Git" and "MCP" joined by " · "; empty when both are off.
    static QString markerText(bool gitEnabled, bool mcpEnabled);
    // The empty-list hint: neither a path nor the loose-files row.
    static bool isHintRow(const QListWidgetItem *item);

    // Fills the row menu of an item; nothing for rows without a path.
    void fillRowMenu(QMenu *menu, QListWidgetItem *item);
    void activateItem(QListWidgetItem *item);

signals:
    void openRequested(const QString &path);
    void standaloneRequested();
    void newWindowRequested();
    void cloneRequested();
    void quitRequested();
    void dailyNoteRequested();
    void quickCaptureRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void fillList(const QList<Entry> &rows);
    void applyFilter(const QString &text);
    void showContextMenu(const QPoint &pos);
    void refresh();
    bool isSelectableRow(const QListWidgetItem *item) const;

    QLineEdit *m_search = nullptr;
    QLabel *m_dueBadge = nullptr;
    QListWidget *m_list = nullptr;
    QPushButton *m_cloneButton = nullptr;
    QPushButton *m_dailyButton = nullptr;
    QPushButton *m_captureButton = nullptr;
    QStringList m_openPaths;
    bool m_looseFilesOpen = false;
};
