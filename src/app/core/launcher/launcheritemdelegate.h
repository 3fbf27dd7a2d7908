#pragma once

#include <QStyledItemDelegate>

// Paints a launcher row in two lines: the bold name with the Git/MCP markers, and the path (or
// the loose-files subtitle) below; an open workspace gets a green dot.
class LauncherItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter,
               const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    static bool isHintRow(const QModelIndex &index);
};
