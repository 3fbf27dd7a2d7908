#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <optional>

class IWindowHost;
class QSplitter;
class QTabWidget;
class TesselTabWidget;

// One stored pane of a layout, fitted into the room the window has now.
struct PanePlan
{
    QStringList files;
    QString activePath;
    int size = -1;
    bool empty = false;
};

struct RowPlan
{
    QList<PanePlan> panes;
    int size = -1;
    bool overflow = false;
};

struct RowRef
{
    bool terminals = false;
    int row = 0;
};

struct LayoutPlan
{
    bool valid = false;
    QList<RowPlan> rows;
    RowPlan terminalRow;
    bool overflowed = false;
    int mainColumns = 2;
    int terminalColumns = 2;
    QList<RowRef> order;
    QStringList extraFiles;
};

// Splitter sizes of a restored layout, in thousandths, waiting for the window to show.
struct SplitterSizes
{
    bool valid = false;
    QList<int> rowHeights;
    int terminalHeight = -1;
    QList<QList<int>> rowWidths;
    QList<int> terminalWidths;
};

// A folder move: paths inside the old root are rewritten to the new one.
struct RootMove
{
    QString oldRoot;
    QString newRoot;

    QString mapPath(const QString &path) const;
    // Every path a stored window session holds, keys included.
    QJsonObject mapSession(const QJsonObject &record) const;
};

struct ExportOptions
{
    QString path;
    bool includeSecrets = false;
};

// The per-window keeper of the window session: what a window showed (tabs, panes, sizes,
// scratchpads, terminals, tree and panels), the folder switch and move, the recent lists
// and the ZIP copy of the workspace.
class SessionController : public QObject
{
    Q_OBJECT

public:
    explicit SessionController(IWindowHost *host, QObject *parent = nullptr);
    ~SessionController() override;

    // The window session.
    void saveSession();
    void restoreSession(const QString &root);
    void saveExplorerSession();
    void restoreExplorerSession();
    static int savedTabCount();
    static int savedTabCount(const QString &explorerSessionText);
    QJsonObject mainPaneSnapshot() const;
    void restoreMainTabs(const QJsonObject &record);
    void applyTabState(QTabWidget *pane, const QJsonObject &record);
    static bool isRestorable(const QString &path);
    // The record that saveSession would write now (without reading the stored one).
    QJsonObject sessionRecord();

    // The pane layout.
    QJsonObject layoutSnapshot(QJsonObject &record) const;
    QJsonObject aiChatSnapshot() const;
    LayoutPlan parseLayout(const QJsonObject &record) const;
    void restorePanes(const LayoutPlan &plan, const QJsonObject &record);
    void restoreAiChat(const QJsonObject &record, const LayoutPlan &plan);
    void scheduleSplitterSizes(const LayoutPlan &plan);
    void applySplitterSizes();
    static int readSize(const QJsonObject &object);
    const SplitterSizes &pendingSizes() const { return m_sizes; }

    // Switching and moving folders.
    bool openWorkspace(const QString &path);
    void setWorkspaceRoot(const QString &folder);
    bool closeAllTabs();
    bool closeFileTabsOutsideMain();
    void moveWorkspaceFolder();

    // Recent files and folders.
    void addRecentFile(const QString &path);
    void rebuildRecentFilesMenu();
    void rememberFolder(const QString &folder);
    void rebuildRecentFoldersMenu();

    // The ZIP copy.
    void exportWorkspaceCopy();
    std::optional<ExportOptions> askExportOptions(QWidget *parent, const QString &suggested);
    void startExport(const ExportOptions &options);
    static QString
    suggestedCopyPath(const QString &root, const QDateTime &now, const QString &home);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct RestoreContext
    {
        QSet<QString> openPaths;
        bool changed = false;
    };

    void restoreRow(RestoreContext &context, const RowPlan &row, bool terminal, int rowIndex);
    void selectByPath(TesselTabWidget *pane, const QString &path);
    QJsonObject storedAiChoices(const QString &root) const;
    QString currentRoot() const;

    IWindowHost *m_host = nullptr;
    SplitterSizes m_sizes;
    bool m_waitingForShow = false;
    QStringList m_keptPaths;
    QJsonArray m_keptTerminals;
    QJsonObject m_keptAiChat;
    // The record whose panes restoreRow is rebuilding.
    QJsonObject m_restoreRecord;
};
