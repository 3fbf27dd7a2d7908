#pragma once

#include "workspace/search/ripgrepsearch.h"
#include "workspace/search/searchlabel.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// The search side panel of a workspace window: ripgrep over the window's folder, matches
// grouped by document in a tree, and replacement in the matched files and open tabs.
class SearchPanel : public QWidget
{
    Q_OBJECT

public:
    // What the window did with a file for Replace all.
    enum BufferEdit {
        NotOpen = 0,   // no tab holds the file's text: change it on disk
        Unchanged = 1, // a tab holds it and the replacement changes nothing
        Edited = 2,    // the tab's text was replaced, not saved
        Refused = 3,   // a tab holds it but cannot take the change now
    };
    using Transform = std::function<QString(const QString &)>;
    using BufferEditHook = std::function<BufferEdit(const QString &path, const Transform &)>;
    // Adds the copy-path sub-menu and the reveal entry of a path to a menu.
    using PathMenuFiller
        = std::function<void(QMenu *menu, const QString &path, const QString &root)>;

    struct ReplaceSpec
    {
        QString find;
        QString replacement;
        QRegularExpression regex; // an empty pattern means a plain-text replacement
        Qt::CaseSensitivity caseSensitivity = Qt::CaseInsensitive;
    };

    struct ReplaceReport
    {
        int changed = 0;
        int inOpenTab = 0;
        int binary = 0;
        int ownFormat = 0;
        int tooLarge = 0;
        int notChanged = 0;
    };

    static constexpr int kResultCap = 5000;
    static constexpr int kMatchesPerFile = 200;
    static constexpr qint64 kLargestRewrite = 33554432;

    explicit SearchPanel(QWidget *parent = nullptr);
    ~SearchPanel() override;

    void setRoot(const QString &root);
    QString root() const { return m_root; }
    void focusQuery();
    QString globFilter() const;
    void setGlobFilter(const QString &globs);
    // A whole-word search of a symbol, as the code editor's find usages asks it.
    void findOccurrences(const QString &word);
    // References found elsewhere (a language server), shown as search results.
    void showReferences(const QString &word, const QList<SearchMatch> &matches);

    void setBufferEditHook(BufferEditHook hook) { m_bufferEdit = std::move(hook); }
    void setPathMenuFiller(PathMenuFiller filler) { m_pathMenuFiller = std::move(filler); }
    // The confirmation of Replace all, with the number of files; tests replace it.
    std::function<bool(int files)> confirmReplace;

    RipgrepSearch::Query currentQuery() const;
    bool isSearching() const { return m_searching; }
    bool isReplacing() const { return m_replaceRunning; }
    QSet<QString> matchedFiles() const { return m_matchedFiles; }

    bool buildReplaceSpec(ReplaceSpec *spec);
    static QString applyReplace(const ReplaceSpec &spec, const QString &text);
    QList<QString>
    replaceInOpenTabs(const ReplaceSpec &spec, const QList<QString> &files, ReplaceReport *report);
    // Touches no widget: runs on the background job.
    static void
    replaceOnDisk(const ReplaceSpec &spec, const QList<QString> &files, ReplaceReport *report);
    static QString replaceSummary(const ReplaceReport &report);

    // The group rows' context menu for a row, or null when it offers none; the caller owns it.
    QMenu *contextMenuFor(QTreeWidgetItem *item);
    void removeFileFromResults(QTreeWidgetItem *groupRow);

signals:
    void openLocation(const QString &file, int line, int column);
    void openAnchor(const QString &file, const QString &anchor);
    void replaceFinished(int changed);

public slots:
    void stopSearch();
    void runSearch();
    void onMatch(const SearchMatch &match);
    void onFinished(int total);
    void onItemActivated(QTreeWidgetItem *item, int column);
    void replaceAll();

private:
    void buildWidgets();
    void updateModeControls();
    void checkRipgrep();
    void restoreReplaceRow();
    void refreshSummary();
    void relabelGroups();
    void clearResults();
    void setStatus(const QString &text);
    void activate(QTreeWidgetItem *item);
    void finishReplace(const ReplaceReport &report);
    QTreeWidgetItem *fileItemFor(const SearchLabel &group, const QString &file);

    QLineEdit *m_query = nullptr;
    QToolButton *m_caseToggle = nullptr;
    QToolButton *m_wordToggle = nullptr;
    QToolButton *m_regexToggle = nullptr;
    QToolButton *m_globToggle = nullptr;
    QLineEdit *m_globField = nullptr;
    QWidget *m_replaceRow = nullptr;
    QLineEdit *m_replaceField = nullptr;
    QPushButton *m_replaceButton = nullptr;
    QTreeWidget *m_tree = nullptr;
    QProgressBar *m_busy = nullptr;
    QLabel *m_status = nullptr;
    QToolButton *m_stop = nullptr;

    RipgrepSearch *m_search = nullptr;
    QString m_root;
    bool m_searching = false;
    int m_shownMatches = 0;
    bool m_capped = false;
    RipgrepSearch::Query m_snapshot;
    bool m_snapshotTaken = false;
    QHash<QString, QTreeWidgetItem *> m_fileItems;
    QSet<QString> m_matchedFiles;
    QSet<QString> m_removedPaths;
    bool m_ripgrepMissing = false;
    bool m_replaceRowSuppressed = false;
    bool m_replaceRunning = false;
    BufferEditHook m_bufferEdit;
    PathMenuFiller m_pathMenuFiller;
};
