#pragma once

#include "window/viewapi/ifiletab.h"
#include "window/session/iwindowhost.h"
#include "window/tabs/tesseltabwidget.h"

#include <QJsonObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QWidget>

class EdgeDropZone;
class PaneManager;
class QSplitter;
class SessionController;

// The view a test window builds for a lazy tab: it keeps the view state it was given.
class StubView : public QWidget, public IFileTab
{
    Q_OBJECT

public:
    StubView(const QString &path, QWidget *parent = nullptr);

    QString filePath() const override { return m_path; }
    QString title() const override;
    bool isModified() const override { return modified; }
    QJsonObject fileTabViewState() const override { return state; }
    void fileTabApplyViewState(const QJsonObject &applied) override { state = applied; }

    bool modified = false;
    QJsonObject state;

private:
    QString m_path;
};

// A window frame with the grid that the pane manager and the session controller work on:
// editor container, rows splitter, first row and main pane, an optional terminal area,
// scratchpads, and lazy tabs replaced by StubView when they become current.
class TestWindow : public QWidget, public IWindowHost
{
    Q_OBJECT

public:
    explicit TestWindow(Store *store, const QString &root = QString());
    ~TestWindow() override;

    QWidget *hostWindow() override { return this; }
    QSplitter *paneRows() override { return m_rows; }
    QSplitter *firstRow() override { return m_firstRow; }
    TesselTabWidget *mainTabWidget() override { return m_main; }
    PaneManager *paneManager() override { return m_panes; }
    Store *store() override { return m_store; }
    QSplitter *terminalArea() override { return m_terminalArea; }
    TesselTabWidget *terminalTabWidget() override { return m_terminal; }
    QWidget *editorContainer() override { return m_container; }
    EdgeDropZone *terminalDropZone() override { return m_terminalZone; }
    EdgeDropZone *terminalSideDropZone() override { return m_sideZone; }
    EdgeDropZone *mainPaneDropZone() override { return m_mainZone; }
    TesselTabWidget *activePane() override { return m_active; }
    void setActivePane(TesselTabWidget *pane) override { m_active = pane; }
    void showStatusMessage(const QString &text, int timeoutMs) override;
    bool confirmClosePage(QWidget *page) override;
    void onPaneCurrentChanged(QTabWidget *pane, int index) override;
    TesselTabWidget *showTerminalArea() override;
    QString rootPath() const override { return m_root; }
    QWidget *openScratchpad(const QString &text, bool makeCurrent) override;
    bool isScratchpad(QWidget *page) const override;
    QString scratchpadText(QWidget *page) const override;
    bool terminalFeatureEnabled() const override { return terminalEnabled; }
    bool aiChatFeatureEnabled() const override { return aiChatEnabled; }
    bool isEnabledForPath(const QString &path) const override;
    FileTreeState fileTreeState() const override { return tree; }
    void setFileTreeState(const FileTreeState &state) override { tree = state; }
    QString searchGlobs() const override { return globs; }
    void setSearchGlobs(const QString &text) override { globs = text; }
    bool hasFavoritesPanel() const override { return true; }
    QStringList favorites() const override { return favoriteList; }
    QStringList hiddenRecents() const override { return hiddenList; }
    void setFavorites(const QStringList &paths) override { favoriteList = paths; }
    void setHiddenRecents(const QStringList &paths) override { hiddenList = paths; }
    void setCurrentRoot(const QString &folder) override { m_root = folder; }
    QString chooseFolder(const QString &, const QString &) override { return chosenFolder; }
    bool confirmAction(const QString &, const QString &, const QString &) override
    {
        return confirmAnswer;
    }
    void compressToZip(const QString &zipPath,
                       const QList<QPair<QString, QString>> &roots,
                       const QHash<QString, QByteArray> &extraEntries,
                       bool skipPrivate) override;

    SessionController *session() const { return m_session; }
    // Appends a built view (not a lazy tab) for the path to a pane.
    int openView(TesselTabWidget *pane, const QString &path);

    QStringList messages;
    QSet<QString> refusedTitles;
    QSet<QString> disabledSuffixes;
    bool terminalEnabled = true;
    bool aiChatEnabled = true;
    FileTreeState tree;
    QString globs;
    QStringList favoriteList;
    QStringList hiddenList;
    QString chosenFolder;
    bool confirmAnswer = true;
    QString lastZip;
    QHash<QString, QByteArray> lastExtra;
    bool lastSkipPrivate = false;

private:
    Store *m_store = nullptr;
    QString m_root;
    QWidget *m_container = nullptr;
    QSplitter *m_rows = nullptr;
    QSplitter *m_firstRow = nullptr;
    TesselTabWidget *m_main = nullptr;
    QSplitter *m_terminalArea = nullptr;
    TesselTabWidget *m_terminal = nullptr;
    EdgeDropZone *m_terminalZone = nullptr;
    EdgeDropZone *m_sideZone = nullptr;
    EdgeDropZone *m_mainZone = nullptr;
    QPointer<TesselTabWidget> m_active;
    PaneManager *m_panes = nullptr;
    SessionController *m_session = nullptr;
};
