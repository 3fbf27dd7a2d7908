#pragma once

#include <QFrame>

class QLabel;
class QPushButton;

// The strip shown in a tab whose file changed on disk on the lines the user changed too.
// It only reports the choice; the window's external-change handling carries it out.
class DiskConflictBar : public QFrame
{
    Q_OBJECT

public:
    explicit DiskConflictBar(QWidget *parent = nullptr);

    void setFileName(const QString &name);

signals:
    void compareRequested();
    void takeDiskRequested();
    void keepMineRequested();

protected:
    void changeEvent(QEvent *event) override;

private:
    void applyStyle();

    QLabel *m_messageLabel = nullptr;
    QPushButton *m_compareButton = nullptr;
    QPushButton *m_takeDiskButton = nullptr;
    QPushButton *m_keepMineButton = nullptr;
    bool m_styling = false;
};
