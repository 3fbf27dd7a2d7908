#include "workspace/pending/pendingpanel.h"

#include "academic/dailynotes/dailynote.h"
#include "app/config/appconfig.h"
#include "app/store/store.h"
#include "editors/markdown/calendar/timefmt.h"
#include "tasks/agendaservice.h"
#include "tasks/calendardaygrid.h"
#include "window/icons/icons.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QTextCharFormat>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// ---- calendar and day filter

void PendingPanel::buildCalendar()
{
    m_calendarToggle = new QToolButton(this);
    m_calendarToggle->setObjectName(QStringLiteral("pendingCalendarToggle"));
    m_calendarToggle->setCheckable(true);
    m_calendarToggle->setAutoRaise(true);
    m_calendarToggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_calendarToggle->setText(tr("Calendário · nesta pasta"));
    m_calendarToggle->setToolTip(tr("Mostrar ou recolher o calendário do mês"));

    m_calendarBox = new QWidget(this);
    m_calendarBox->setObjectName(QStringLiteral("pendingCalendarBox"));
    auto *box = new QVBoxLayout(m_calendarBox);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(2);
    auto *row = new QHBoxLayout;
    row->setSpacing(2);
    m_prevMonth = new QToolButton(m_calendarBox);
    m_prevMonth->setAutoRaise(true);
    m_prevMonth->setToolTip(tr("Mês anterior"));
    m_monthLabel = new QLabel(m_calendarBox);
    m_monthLabel->setObjectName(QStringLiteral("pendingMonthLabel"));
    m_monthLabel->setAlignment(Qt::AlignCenter);
    m_nextMonth = new QToolButton(m_calendarBox);
    m_nextMonth->setAutoRaise(true);
    m_nextMonth->setToolTip(tr("Próximo mês"));
    row->addWidget(m_prevMonth);
    row->addWidget(m_monthLabel, 1);
    row->addWidget(m_nextMonth);
    box->addLayout(row);
    m_calendar = new CalendarDayGrid(m_calendarBox);
    m_calendar->setObjectName(QStringLiteral("pendingCalendar"));
    m_calendar->setGridVisible(false);
    m_calendar->setNavigationBarVisible(false);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setMinimumHeight(190);
    m_calendar->setToolTip(tr("Clique num dia para ver só o que é dele"));
    box->addWidget(m_calendar);

    m_filterBar = new QWidget(this);
    m_filterBar->setObjectName(QStringLiteral("pendingFilterBar"));
    auto *filter = new QHBoxLayout(m_filterBar);
    filter->setContentsMargins(0, 0, 0, 0);
    filter->setSpacing(4);
    m_filterLabel = new QLabel(m_filterBar);
    m_filterLabel->setObjectName(QStringLiteral("pendingFilterLabel"));
    auto *clear = new QToolButton(m_filterBar);
    clear->setObjectName(QStringLiteral("pendingFilterClear"));
    clear->setAutoRaise(true);
    clear->setText(tr("limpar"));
    clear->setCursor(Qt::PointingHandCursor);
    filter->addWidget(m_filterLabel, 1);
    filter->addWidget(clear);
    m_filterBar->hide();

    updateMonthLabel();
    connect(m_calendar, &QCalendarWidget::currentPageChanged, this, [this] { updateMonthLabel(); });
    connect(m_prevMonth, &QToolButton::clicked, m_calendar, &QCalendarWidget::showPreviousMonth);
    connect(m_nextMonth, &QToolButton::clicked, m_calendar, &QCalendarWidget::showNextMonth);
    connect(m_calendar, &QCalendarWidget::clicked, this, [this](QDate day) { selectDay(day); });
    connect(clear, &QToolButton::clicked, this, [this] { clearDayFilter(); });
    connect(m_calendarToggle, &QToolButton::toggled, this, [this](bool open) {
        setCalendarOpen(open);
        Store::instance().setValue(QStringLiteral("pending/calendarOpen"), open);
    });
}

void PendingPanel::updateMonthLabel()
{
    const QDate first(m_calendar->yearShown(), m_calendar->monthShown(), 1);
    QString text = m_calendar->locale().toString(
        first, QCoreApplication::translate("CalendarHub", "MMMM 'de' yyyy"));
    if (!text.isEmpty())
        text[0] = text.at(0).toUpper();
    m_monthLabel->setText(text);
}

void PendingPanel::setCalendarOpen(bool open)
{
    m_calendarBox->setVisible(open);
    m_calendarToggle->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    if (!open && m_filterDay.isValid()) {
        m_filterDay = QDate();
        applyDayFilter();
    }
}

void PendingPanel::selectDay(const QDate &day)
{
    if (day == m_filterDay) {
        m_filterDay = QDate();
    } else {
        m_filterDay = day;
        m_calendar->setSelectedDate(day);
    }
    applyDayFilter();
}

void PendingPanel::clearDayFilter()
{
    m_filterDay = QDate();
    applyDayFilter();
}

void PendingPanel::applyDayFilter()
{
    const QSignalBlocker block(m_tree);
    const bool active = m_filterDay.isValid();
    m_filterBar->setVisible(active);
    if (active)
        m_filterLabel->setText(
            tr("Mostrando %1")
                .arg(m_calendar->locale().toString(
                    m_filterDay, QCoreApplication::translate("CalendarHub", "d 'de' MMMM"))));
    m_codeRoot->setHidden(active);

    bool anyCard = false;
    for (QTreeWidgetItem *section : {m_notesRoot, m_boardsRoot}) {
        for (int i = 0; i < section->childCount(); ++i) {
            QTreeWidgetItem *group = section->child(i);
            if (group->childCount() == 0)
                continue;
            int visible = 0;
            for (int j = 0; j < group->childCount(); ++j) {
                QTreeWidgetItem *child = group->child(j);
                const bool show = !active || itemMatchesDay(child, m_filterDay);
                child->setHidden(!show);
                if (show)
                    ++visible;
            }
            group->setHidden(visible == 0);
            group->setText(0,
                           QStringLiteral("%1  (%2)")
                               .arg(groupLabel(group->data(0, PathRole).toString()))
                               .arg(visible));
            if (section == m_boardsRoot && visible > 0)
                anyCard = true;
        }
    }
    m_boardsRoot->setHidden(m_boardsRoot->childCount() == 0 || (active && !anyCard));
    m_dayRoot->setHidden(!active);
    if (active)
        fillDaySection();
}

bool PendingPanel::itemMatchesDay(const QTreeWidgetItem *item, const QDate &day) const
{
    const QDate date = item->data(0, DateRole).toDate();
    if (date.isValid() && date == day)
        return true;
    return agenda::cardCoversDay(
        item->data(0, StartRole).toDate(), item->data(0, EndRole).toDate(), QDate(), day);
}

QString PendingPanel::dayNotePath(const QDate &day) const
{
    const AppConfig &config = AppConfig::instance();
    if (config.dailyNotesRoot.isEmpty())
        return {};
    return dailynote::notePath(config.dailyNotesRoot, day, config.dailyNotesFolder);
}

void PendingPanel::fillDaySection()
{
    const QSignalBlocker block(m_tree);
    qDeleteAll(m_dayRoot->takeChildren());
    if (!m_filterDay.isValid())
        return;
    const QString notePath = dayNotePath(m_filterDay);
    auto *note = new QTreeWidgetItem(m_dayRoot);
    note->setIcon(0, icons::icon(QStringLiteral("calendar--pencil")));
    note->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    if (!notePath.isEmpty() && QFileInfo::exists(notePath)) {
        note->setText(0, QCoreApplication::translate("CalendarHub", "Nota do dia"));
        note->setData(0, PathRole, notePath);
        note->setData(0, LineRole, 1);
        note->setToolTip(0, QDir::toNativeSeparators(notePath));
    } else {
        note->setText(0, tr("Criar a nota deste dia"));
        note->setData(0, DayNoteRole, m_filterDay);
        QFont font = note->font(0);
        font.setItalic(true);
        note->setFont(0, font);
    }
    if (m_agenda) {
        for (const agenda::Event &event : m_agenda->events()) {
            if (!inScope(event.notePath) || !event.date.isValid())
                continue;
            const QDate last = event.endDate.isValid() ? event.endDate : event.date;
            if (m_filterDay < event.date || m_filterDay > last)
                continue;
            QString text;
            if (event.startMinute >= 0) {
                text = timefmt::hhmm(event.startMinute);
                if (event.endMinute > event.startMinute)
                    text += QChar(0x2013) + timefmt::hhmm(event.endMinute);
                if (!event.text.isEmpty())
                    text += QLatin1Char(' ') + event.text;
            } else {
                text = event.text;
            }
            auto *item = new QTreeWidgetItem(m_dayRoot, QStringList{text});
            item->setIcon(0, icons::icon(QStringLiteral("insert-calendar")));
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            item->setData(0, PathRole, event.notePath);
            item->setData(0, LineRole, event.line);
            item->setToolTip(0, QDir::toNativeSeparators(event.notePath));
        }
    }
    m_dayRoot->setExpanded(true);
}

void PendingPanel::updateCalendarMarks()
{
    QList<QDate> taskDates;
    for (int i = 0; i < m_notesRoot->childCount(); ++i) {
        const QTreeWidgetItem *group = m_notesRoot->child(i);
        for (int j = 0; j < group->childCount(); ++j) {
            const QDate date = group->child(j)->data(0, DateRole).toDate();
            if (date.isValid())
                taskDates << date;
        }
    }
    QList<agenda::Board> boards;
    QList<agenda::Event> events;
    if (m_agenda) {
        for (const agenda::Board &board : m_agenda->boards()) {
            if (!inScope(board.boardPath))
                continue;
            agenda::Board open = board;
            open.tasks.clear();
            for (const agenda::Task &task : board.tasks)
                if (!task.done)
                    open.tasks << task;
            if (!open.tasks.isEmpty())
                boards << open;
        }
        for (const agenda::Event &event : m_agenda->events())
            if (inScope(event.notePath))
                events << event;
    }
    m_calendar->setAgendaData(boards, taskDates, events);
}

void PendingPanel::setAgendaService(AgendaService *agenda)
{
    if (m_agenda)
        disconnect(m_agenda, nullptr, this, nullptr);
    m_agenda = agenda;
    if (agenda)
        connect(agenda, &AgendaService::changed, this, &PendingPanel::syncWithAgenda);
    m_cardsSignature.clear();
    m_daySignature.clear();
    syncWithAgenda();
}

void PendingPanel::syncWithAgenda()
{
    updateCalendarMarks();
    const bool changed = rebuildCards();
    QString signature;
    if (m_agenda) {
        for (const agenda::Event &event : m_agenda->events()) {
            if (!inScope(event.notePath))
                continue;
            signature += event.notePath + QChar(0x1F) + QString::number(event.line) + QChar(0x1F)
                         + event.text + QChar(0x1F) + event.date.toString(Qt::ISODate) + QChar(0x1F)
                         + event.endDate.toString(Qt::ISODate) + QChar(0x1F)
                         + QString::number(event.startMinute) + QChar(0x1F)
                         + QString::number(event.endMinute) + QChar(0x1E);
        }
    }
    if (m_filterDay.isValid()) {
        const QString note = dayNotePath(m_filterDay);
        signature
            += !note.isEmpty() && QFileInfo::exists(note) ? QLatin1Char('1') : QLatin1Char('0');
    }
    const bool dayChanged = signature != m_daySignature;
    m_daySignature = signature;
    if (m_filterDay.isValid()) {
        if (!changed && !dayChanged)
            return;
        applyDayFilter();
    }
    if (changed)
        updateSummary();
}
