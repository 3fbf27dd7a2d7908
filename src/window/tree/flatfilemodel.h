#pragma once

#include "window/tree/filelist.h"

#include <QAbstractTableModel>
#include <QFileIconProvider>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QString>

// Every file below a root folder as one sortable table: relative path, version-control
// state, size and modification time. The folder walk runs on a background thread.
class FlatFileModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    struct Row
    {
        QString absolutePath;
        filelist::Entry entry; // size and modified are read on first need
        int order = 0;         // position in name order
        bool detailsKnown = false;
    };

    explicit FlatFileModel(QObject *parent = nullptr);

    void setRootPath(const QString &path);
    QString rootPath() const { return m_root; }
    void setShowHidden(bool on);
    bool showHidden() const { return m_showHidden; }
    void reload();
    void setGitStatus(const QHash<QString, QString> &map);
    QString filePath(const QModelIndex &index) const;
    bool isTruncated() const { return m_truncated; }
    int maxRows() const { return m_maxRows; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant
    headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    Qt::DropActions supportedDragActions() const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;

    QIcon iconFor(const QString &path) const;

    // The walk and sort of one scan, as the background job runs them; at most
    // `maxRows` rows (a negative limit lists everything).
    static QList<Row> scan(const QString &root,
                           bool showHidden,
                           int maxRows,
                           int sortColumn,
                           int sortOrder,
                           const QHash<QString, QString> &status,
                           bool *truncated);
    static void
    sortRows(QList<Row> &rows, int column, int order, const QHash<QString, QString> &status);
    // Reads size and modification time once.
    static void fillDetails(Row &row);

signals:
    void scanFinished(int count, bool truncated);
    void fileRenamed(const QString &oldPath, const QString &newPath);
    void renameFailed(const QString &path);

private:
    void
    takeResult(QList<Row> rows, bool truncated, qint64 generation, int sortColumn, int sortOrder);

    QString m_root;
    bool m_showHidden = false;
    bool m_truncated = false;
    mutable QList<Row> m_rows; // mutable: size and date are read when first shown
    QHash<QString, QString> m_gitStatus;
    QFileIconProvider m_iconProvider;
    mutable QHash<QString, QIcon> m_iconCache;
    int m_sortColumn = 0;
    int m_sortOrder = Qt::AscendingOrder;
    qint64 m_generation = 0;
    const int m_maxRows = 20000;
};
