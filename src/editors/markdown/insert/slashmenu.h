#pragma once

#include "editors/markdown/insert/insertcatalog.h"

#include <QAbstractListModel>
#include <QIcon>
#include <QListView>
#include <QPointer>
#include <QRect>

struct SlashRow
{
    bool header = false;
    QString text;
    QString hint;
    QString id;
    QIcon icon;
};

// The rows of the slash menu: section titles and catalogue items.
class SlashRowModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit SlashRowModel(QObject *parent = nullptr);

    void setRows(const QList<SlashRow> &rows);
    const QList<SlashRow> &rows() const { return m_rows; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    QList<SlashRow> m_rows;
};

// The popup list of insertable things that opens at the caret after a slash. It never takes
// the focus: keys it does not use go back to the host editor, which tells it the filter typed
// after the slash; the chosen item's id is reported through `chosen`.
class SlashMenu : public QListView
{
    Q_OBJECT

public:
    explicit SlashMenu(QWidget *hostEditor);

    // mode 0: the slash starts its line; 1: inside a line; 2: a flat list without sections.
    void
    popup(const QList<insertcatalog::Item> &items, int mode, bool blockBelow, const QRect &anchor);
    void setFilter(const QString &filter);
    void close();
    bool isHiddenForNoMatch() const { return m_hiddenForNoMatch; }
    QString filter() const { return m_filter; }
    SlashRowModel *rowModel() const { return m_model; }

    bool openAbove = false;

signals:
    void chosen(const QString &id);
    void dismissed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void rebuild();
    void selectFirst();
    void step(int delta);
    void chooseCurrent();
    void reposition();

    QPointer<QWidget> m_host;
    SlashRowModel *m_model = nullptr;
    QList<insertcatalog::Item> m_items;
    int m_mode = 0;
    bool m_blockBelow = false;
    QString m_filter;
    QRect m_anchor;
    bool m_hiddenForNoMatch = false;
};
