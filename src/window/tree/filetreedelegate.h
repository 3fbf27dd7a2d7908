#pragma once

#include "window/tree/filebadge.h"

#include <QPointer>
#include <QStyledItemDelegate>

#include <functional>

class QAbstractItemView;

// Paints the rows of the workspace file tree: the new-item target tint, the user's
// colour mark, the root's sync badge and the version-control status dot; shapes the
// in-place rename editor and draws the file badges after the name.
class FileTreeDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using ColorProvider = std::function<QColor(const QString &path)>;
    using RenameApprover = std::function<bool(const QString &path, const QString &newName)>;
    // Colour of a sync state on a palette; an invalid colour leaves the badge untinted.
    using SyncColorProvider = std::function<QColor(int state, const QPalette &palette)>;

    explicit FileTreeDelegate(QObject *parent = nullptr);

    void setColorProvider(ColorProvider provider);
    void setRenameApprover(RenameApprover approver);
    void setSyncColorProvider(SyncColorProvider provider);
    void setTargetFolder(const QString &path);
    QString targetFolder() const { return m_targetFolder; }
    void setStatusDotsVisible(bool on);
    bool statusDotsVisible() const { return m_statusDotsVisible; }
    void setBadgeRoot(const QString &path);
    QString badgeRoot() const { return m_badgeRoot; }

    void paint(QPainter *painter,
               const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    bool helpEvent(QHelpEvent *event,
                   QAbstractItemView *view,
                   const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor,
                      QAbstractItemModel *model,
                      const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor,
                              const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

    struct RowBadges
    {
        QList<filebadge::PlacedBadge> badges;
        double nameWidth = -1;
        double nameLeft = 0;
        double shownNameWidth = 0;
    };
    RowBadges rowBadges(const QStyleOptionViewItem &option, const QModelIndex &index) const;
    QList<QRectF> badgeRects(const QStyleOptionViewItem &option,
                             const QModelIndex &index,
                             QList<filebadge::PlacedBadge> *placed = nullptr) const;
    QRectF syncBadgeRect(const QStyleOptionViewItem &option, const QModelIndex &index) const;
    int rightReserve(const QModelIndex &index) const;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    void repaintView();

    ColorProvider m_colorProvider;
    mutable QPointer<QWidget> m_view;
    RenameApprover m_renameApprover;
    SyncColorProvider m_syncColorProvider;
    bool m_statusDotsVisible = true;
    QString m_targetFolder;
    QString m_badgeRoot;
};
