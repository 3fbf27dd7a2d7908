#pragma once

#include <QObject>
#include <QPointer>

class QTreeView;

namespace filelist {

// Keeps a tree's name column as wide as the viewport allows beside the other columns,
// keeping whatever difference the user left after resizing a section by hand.
class NameColumnFit : public QObject
{
    Q_OBJECT

public:
    NameColumnFit(QTreeView *view, int nameColumn, QObject *parent = nullptr);

    void setEnabled(bool on);
    bool isEnabled() const { return m_enabled; }
    void fit();
    int slack() const { return m_slack; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onSectionResized();

    QPointer<QTreeView> m_view;
    int m_nameColumn = 0;
    int m_slack = 0;
    bool m_enabled = true;
    bool m_pressing = false;
    bool m_fitting = false;
};

} // namespace filelist
