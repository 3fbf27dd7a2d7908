#pragma once

#include <QColor>
#include <QFileInfo>
#include <QHash>
#include <QJsonObject>
#include <QObject>

class IFileTreeHost;
class QTabWidget;

namespace filelist {
class HeaderMemory;
class NameColumnFit;
} // namespace filelist

// The presentation of a window's file tree: view mode, sort, hidden files and file
// colours; answers which file an index stands for and where new items go.
class FileTreeController : public QObject
{
    Q_OBJECT

public:
    enum Mode { Tree = 0, TreeColumns = 1, List = 2 };

    FileTreeController(IFileTreeHost *host, QObject *parent);

    int mode() const { return m_mode; }
    bool showHidden() const { return m_showHidden; }
    int sortKey() const { return m_sortKey; }
    bool sortDescending() const { return m_sortDescending; }
    bool isListShown() const;

    void refreshView();
    void applyViewMode();
    void setViewMode(int mode);
    void setSort(int key, bool descending);
    void setShowHidden(bool on);
    void applyHiddenFilter();
    void restoreState(int mode,
                      bool showHidden,
                      const QHash<QString, QColor> &fileColors,
                      int sortKey,
                      bool descending);
    void syncControls();
    void refreshTree();
    void newFolder();
    QString targetFolder() const;
    QFileInfo fileInfoAt(const QModelIndex &index) const;
    void revealPath(const QString &path);
    QColor colorFor(const QString &path) const;
    QColor fileColor(const QString &path) const;
    void setFileColor(const QString &path, const QColor &color);
    void colorTabAt(QTabWidget *tabs, int index, const QColor &color);
    void rebuildTabColors();
    void applySortIndicator();

    // The window session's keys of this state, and reading them back.
    void writeSession(QJsonObject &session) const;
    void readSession(const QJsonObject &session);

    void onScanFinished(int count, bool truncated);
    void onRenameFailed(const QString &path);
    void onHeaderClicked(int section);

private:
    void ensureHeaderHelpers();
    void setFlatRows(bool on);
    QString baseFolder(bool useExplicit) const;

    IFileTreeHost *m_host;
    int m_mode = Tree;
    bool m_showHidden = false;
    int m_sortKey = 0;
    bool m_sortDescending = false;
    filelist::HeaderMemory *m_headerMemory = nullptr;
    filelist::NameColumnFit *m_nameFit = nullptr;
    QHash<QString, QColor> m_fileColors;
    QHash<QString, QColor> m_tabColors;
};
