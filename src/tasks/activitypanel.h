#pragma once

#include "tasks/activitycenter.h"

#include <QFrame>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>

class ElidingLabel;
class QLabel;
class QProgressBar;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

// The popup of the status-bar bell: running jobs with their progress and stop buttons above,
// the newest messages of the feed with their actions below.
class ActivityPanel : public QFrame
{
    Q_OBJECT

public:
    struct JobRow
    {
        QWidget *rowWidget = nullptr;
        ElidingLabel *titleLabel = nullptr;
        QProgressBar *progressBar = nullptr;
        QLabel *statusLabel = nullptr;
        QToolButton *stopButton = nullptr;
    };

    explicit ActivityPanel(QWidget *parent);
    ~ActivityPanel() override;

    void rebuildJobs();
    void rebuildMessages();

    static QString relativeTime(qint64 at, qint64 now);
    static QString messageKey(const activityfeed::Message &message);

    bool focusFirstOnShow = false;

signals:
    void aiSessionsRequested();
    void actionRequested(const QString &action);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void restyle();
    void styleBar(QProgressBar *bar, bool determinate, const QPalette &palette);
    void updateJobRow(const JobRow &row, const ActivityCenter::Job &job);
    void updateAiSessionsButton();
    QList<QWidget *> focusChain() const;
    void applyTabOrder();
    QWidget *
    buildMessageRow(const activityfeed::Message &message, int index, bool unread, qint64 now);
    void retranslate();
    void releaseRetiredRows();

    QLabel *jobsHeader = nullptr;
    QWidget *jobsBox = nullptr;
    QVBoxLayout *jobsLayout = nullptr;
    QLabel *jobsEmpty = nullptr;
    QList<quint64> jobIds;
    QHash<quint64, JobRow> jobRows;
    QLabel *messagesHeader = nullptr;
    QScrollArea *messagesScroll = nullptr;
    QWidget *messagesBox = nullptr;
    QVBoxLayout *messagesLayout = nullptr;
    QLabel *messagesEmpty = nullptr;
    QLabel *messagesMore = nullptr;
    QToolButton *clearButton = nullptr;
    QToolButton *aiSessionsButton = nullptr;
    QSet<QString> unreadAtOpen;
    bool restyling = false;

    // A message's action may make the feed change while its button's click is still running;
    // rows dropped then are kept alive until the click returns.
    int actionDepth = 0;
    QList<QPointer<QWidget>> retiredRows;
};
