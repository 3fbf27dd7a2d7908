#pragma once

#include <QSortFilterProxyModel>

// The file tree's sort: folders first, then the chosen key; names starting with a dot filtered
// out on demand. File rows show the icon of their kind.
class TreeSortProxy : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void setHideDotNames(bool hide);

    QVariant data(const QModelIndex &index, int role) const override;

protected:
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    bool m_hideDots = true;
};
