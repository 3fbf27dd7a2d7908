#pragma once

#include <QHash>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QString>

class QFileSystemModel;

// Sits between the window's file system model and its tree: sorts and filters with the
// file lists' order, colours rows by the repository's status and shows document bundles
// as single items.
class GitStatusProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit GitStatusProxyModel(QObject *parent = nullptr);

    void setFileModel(QFileSystemModel *model);
    QFileSystemModel *fileModel() const { return m_fileModel; }

    void setHideDotFiles(bool hide);
    bool hideDotFiles() const { return m_hideDots; }
    void setSortOrder(int key, bool descending);
    int sortKey() const { return m_sortKey; }
    bool isDescending() const { return m_descending; }
    bool isBundle(const QModelIndex &proxyIndex) const;
    QHash<QString, QString> status() const { return m_status; }
    QSet<QString> changedFolders() const { return m_changedFolders; }

    static QHash<QString, QString> rebaseStatus(const QHash<QString, QString> &status,
                                                const QString &repoTopLevel,
                                                const QString &treeRoot);
    static int sortKeyFromName(const QString &name);
    static QString sortKeyName(int key);

    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant
    headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::DropActions supportedDragActions() const override;
    bool canFetchMore(const QModelIndex &parent) const override;

public slots:
    void setStatus(const QHash<QString, QString> &status);
    void clearStatus();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    static int computeBundleSwitches();
    bool isBundleSource(const QModelIndex &source) const;
    void applyStatus(const QHash<QString, QString> &status, const QSet<QString> &folders);
    QModelIndex rowForPath(const QString &path) const;
    void forgetFolderNote(const QString &path) const;
    void forgetFolderNotesOfRows(const QModelIndex &parent, int first, int last);

    int m_bundles = 0;
    bool m_hideDots = true;
    QFileSystemModel *m_fileModel = nullptr;
    QHash<QString, QString> m_status;
    QSet<QString> m_changedFolders;
    int m_sortKey = 0;
    bool m_descending = false;
    mutable QHash<QString, bool> m_folderNotes;
};
