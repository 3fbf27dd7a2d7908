#pragma once

#include "workspace/pending/opentask.h"
#include "workspace/search/ripgrep.h"
#include "workspace/search/specialfolders.h"

#include <QDate>
#include <QHash>
#include <QLocale>
#include <QPointer>
#include <QWidget>

#include <optional>

class AgendaService;
class CalendarDayGrid;
class QLabel;
class QPushButton;
class QTimer;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class RipgrepSearch;

// The sidebar page of what is still to be done in a folder: code markers, open tasks of
// notes, open cards of task boards, and a month calendar that narrows them to one day.
class PendingPanel : public QWidget
{
    Q_OBJECT

public:
    enum Role {
        PathRole = Qt::UserRole,
        LineRole,
        ColumnRole,
        TaskRole,
        DateRole,
        DayNoteRole,
        StartRole,
        EndRole,
    };

    explicit PendingPanel(QWidget *parent = nullptr);
    ~PendingPanel() override;

    // Records the folder; the next refresh scans it.
    void setRoot(const QString &folder);
    QString root() const { return m_root; }
    void setAgendaService(AgendaService *agenda);

    bool inScope(const QString &path) const;
    static QString shortDate(const QLocale &locale, const QDate &date);

signals:
    void openRequested(const QString &file, int line, int column);
    void dailyNoteRequested(const QDate &day);

public slots:
    void refresh();

private slots:
    void onMatch(const SearchMatch &m);
    void onPhaseFinished(int total);
    void onItemActivated(QTreeWidgetItem *item, int column);
    void onItemChanged(QTreeWidgetItem *item, int column);

protected:
    void changeEvent(QEvent *event) override;

private:
    void restyle();
    void updateRipgrepState();
    void startScan();
    QTreeWidgetItem *groupFor(QTreeWidgetItem *section, const QString &path);
    void attachPendingGroups();
    void clearPendingGroups();
    void relabelGroups(QTreeWidgetItem *section);
    void addPlaceholder(QTreeWidgetItem *section, const QString &text);
    QString groupLabel(const QString &path) const;
    void updateSummary();

    // calendar and day filter
    void buildCalendar();
    void updateMonthLabel();
    void setCalendarOpen(bool open);
    void selectDay(const QDate &day);
    void clearDayFilter();
    void applyDayFilter();
    bool itemMatchesDay(const QTreeWidgetItem *item, const QDate &day) const;
    void fillDaySection();
    void updateCalendarMarks();
    void syncWithAgenda();
    QString dayNotePath(const QDate &day) const;

    // board cards
    bool rebuildCards();
    void onFeaturesChanged();

    // completing a task
    void completeTask(QTreeWidgetItem *item);
    void removeCompletedItem(QTreeWidgetItem *item, int scan);
    bool itemAlive(QTreeWidgetItem *item) const;

    QToolButton *m_refreshButton = nullptr;
    QPushButton *m_installButton = nullptr;
    QLabel *m_statusLabel = nullptr;
    QTreeWidget *m_tree = nullptr;
    QTreeWidgetItem *m_codeRoot = nullptr;
    QTreeWidgetItem *m_notesRoot = nullptr;
    QTreeWidgetItem *m_boardsRoot = nullptr;
    QTreeWidgetItem *m_dayRoot = nullptr;
    bool m_restyling = false;
    QToolButton *m_calendarToggle = nullptr;
    QWidget *m_calendarBox = nullptr;
    CalendarDayGrid *m_calendar = nullptr;
    QLabel *m_monthLabel = nullptr;
    QToolButton *m_prevMonth = nullptr;
    QToolButton *m_nextMonth = nullptr;
    QWidget *m_filterBar = nullptr;
    QLabel *m_filterLabel = nullptr;
    QPointer<AgendaService> m_agenda;
    QDate m_filterDay;
    RipgrepSearch *m_search = nullptr;
    QTimer *m_scanTimer = nullptr;
    QString m_root;
    QString m_scopePrefix;
    QString m_cardsSignature;
    bool m_tasksEnabled = false;
    QString m_daySignature;
    int m_cardTotal = 0;
    bool m_scanned = false;
    QHash<QString, QTreeWidgetItem *> m_codeGroups;
    QHash<QString, QTreeWidgetItem *> m_noteGroups;
    QHash<QTreeWidgetItem *, QList<QTreeWidgetItem *>> m_pendingGroups;
    QTimer *m_attachTimer = nullptr;
    int m_phase = 0;
    int m_scanNumber = 0; // raised by every scan, so that a queued removal knows its list
    int m_codeCount = 0;
    int m_taskCount = 0;
    opentask::FenceTable m_fences;
    std::optional<vaultwalk::SpecialFolders> m_specialFolders;
};
