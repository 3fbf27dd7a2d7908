#pragma once

#include <QPointer>
#include <QToolButton>

class ActivityPanel;
class QTimer;

// The bell of the status bar: a turning arc while jobs run, a badge with the unread messages,
// and the activity panel on click.
class ActivityIndicator : public QToolButton
{
    Q_OBJECT

public:
    explicit ActivityIndicator(QWidget *parent = nullptr);

    void openPanel(bool fromKeyboard);
    void refresh();
    static QString summaryText(int running, int unread);

    QSize sizeHint() const override;

signals:
    void aiSessionsRequested();
    void actionRequested(const QString &action);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void updateSpinner();

    QPointer<ActivityPanel> panel;
    QTimer *spinTimer = nullptr;
    QPointer<QWidget> watchedWindow;
    int spinAngle = 0;
    int badgeCount = 0;
    int runningCount = 0;
};
