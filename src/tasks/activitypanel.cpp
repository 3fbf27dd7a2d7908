#include "tasks/activitypanel.h"

#include "tasks/activityservices.h"
#include "tasks/agenda.h"

#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

// A label that shows its text cut at the right with an ellipsis to fit its width.
class ElidingLabel : public QLabel
{
public:
    ElidingLabel(const QString &text, QWidget *parent)
        : QLabel(parent)
        , fullText(text)
    {
        // Titles and texts come from jobs and the stored feed: never read them as markup.
        setTextFormat(Qt::PlainText);
        setToolTip(text);
        setMinimumWidth(40);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }

    void setFullText(const QString &text)
    {
        fullText = text;
        setToolTip(text);
        elide();
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        elide();
    }

private:
    void elide()
    {
        const QString shown = fontMetrics().elidedText(fullText, Qt::ElideRight, width());
        if (shown != text())
            setText(shown);
    }

    QString fullText;
};

namespace {

constexpr int kMaxMessageRows = 50;
constexpr int kMinMessagesHeight = 24;
constexpr int kMaxMessagesHeight = 340;
const QString kSeparator = QStringLiteral(" \u00b7 ");
const char kMessageProperty[] = "activityMessage";

QToolButton *makeLinkButton(const QString &objectName, const QString &text, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setAutoRaise(true);
    button->setText(text);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

void makeBold(QLabel *label)
{
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
}

} // namespace

ActivityPanel::ActivityPanel(QWidget *parent)
    : QFrame(parent, Qt::Popup)
{
    setObjectName(QStringLiteral("activityPanel"));
    setFixedWidth(380);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(6);

    jobsHeader = new QLabel(this);
    jobsHeader->setObjectName(QStringLiteral("activityJobsHeader"));
    makeBold(jobsHeader);
    layout->addWidget(jobsHeader);

    jobsBox = new QWidget(this);
    jobsBox->setObjectName(QStringLiteral("activityJobs"));
    jobsLayout = new QVBoxLayout(jobsBox);
    jobsLayout->setContentsMargins(0, 0, 0, 0);
    jobsLayout->setSpacing(8);
    layout->addWidget(jobsBox);

    jobsEmpty = new QLabel(this);
    jobsEmpty->setObjectName(QStringLiteral("activityJobsEmpty"));
    layout->addWidget(jobsEmpty);

    layout->addSpacing(2);
    auto *separator = new QFrame(this);
    separator->setObjectName(QStringLiteral("activitySeparator"));
    separator->setFrameShape(QFrame::HLine);
    separator->setFixedHeight(1);
    layout->addWidget(separator);
    layout->addSpacing(2);

    messagesHeader = new QLabel(this);
    messagesHeader->setObjectName(QStringLiteral("activityMessagesHeader"));
    makeBold(messagesHeader);
    layout->addWidget(messagesHeader);

    messagesScroll = new QScrollArea(this);
    messagesScroll->setObjectName(QStringLiteral("activityMessagesScroll"));
    messagesScroll->setFrameShape(QFrame::NoFrame);
    messagesScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    messagesScroll->setWidgetResizable(true);
    messagesBox = new QWidget;
    messagesBox->setObjectName(QStringLiteral("activityMessages"));
    messagesLayout = new QVBoxLayout(messagesBox);
    messagesLayout->setContentsMargins(0, 0, 0, 0);
    messagesLayout->setSpacing(2);
    messagesEmpty = new QLabel(messagesBox);
    messagesEmpty->setObjectName(QStringLiteral("activityMessagesEmpty"));
    messagesLayout->addWidget(messagesEmpty);
    messagesMore = new QLabel(messagesBox);
    messagesMore->setObjectName(QStringLiteral("activityMessagesMore"));
    messagesMore->setWordWrap(true);
    messagesMore->hide();
    messagesLayout->addWidget(messagesMore);
    messagesLayout->addStretch(1);
    messagesScroll->setWidget(messagesBox);
    layout->addWidget(messagesScroll, 1);

    auto *bar = new QHBoxLayout;
    bar->setSpacing(4);
    clearButton = makeLinkButton(QStringLiteral("activityClear"), QString(), this);
    bar->addWidget(clearButton);
    bar->addStretch(1);
    aiSessionsButton = makeLinkButton(QStringLiteral("activityAiSessions"), QString(), this);
    aiSessionsButton->setToolTip(
        tr("Abre o painel de sessões de IA (%1)")
            .arg(QKeySequence(QStringLiteral("Ctrl+Shift+I")).toString(QKeySequence::NativeText)));
    bar->addWidget(aiSessionsButton);
    layout->addLayout(bar);

    retranslate();

    ActivityCenter *center = ActivityCenter::instance();
    connect(clearButton, &QToolButton::clicked, this, [] { ActivityCenter::instance()->clear(); });
    connect(aiSessionsButton, &QToolButton::clicked, this, [this] {
        QPointer<ActivityPanel> self(this);
        emit aiSessionsRequested();
        if (self)
            close();
    });
    connect(center, &ActivityCenter::jobsChanged, this, [this] {
        if (isVisible())
            rebuildJobs();
    });
    connect(center, &ActivityCenter::messagesChanged, this, [this] {
        if (isVisible())
            rebuildMessages();
    });

    restyle();
}

ActivityPanel::~ActivityPanel() = default;

void ActivityPanel::retranslate()
{
    jobsHeader->setText(tr("Em andamento"));
    messagesHeader->setText(tr("Mensagens"));
    jobsEmpty->setText(tr("Nada em andamento"));
    messagesEmpty->setText(tr("Nenhuma mensagem"));
    clearButton->setText(tr("Limpar"));
    clearButton->setToolTip(tr("Apaga as mensagens (as tarefas em andamento continuam)"));
}

void ActivityPanel::restyle()
{
    if (restyling)
        return;
    restyling = true;
    const QPalette pal = palette();
    const QColor base = pal.color(QPalette::Base);
    const QColor ink = pal.color(QPalette::WindowText);
    const QColor accent = agenda::accentColor(pal);
    const QString sheet
        = QStringLiteral(
              "#activityPanel{background:%1;border:1px solid %2;}"
              "#activityPanel QLabel,#activityJobs,#activityJobRow,#activityMessages,"
              "#activityMessagesScroll,#activityMessagesScroll>QWidget>QWidget{background:"
              "transparent;}"
              "#activityMessageRow{background:transparent;border-left:2px solid "
              "transparent;border-radius:3px;}"
              "#activityMessageRow[unread=\"true\"]{background:%5;border-left:2px solid %4;}"
              "#activitySeparator{background:%2;border:none;}"
              "#activityJobStatus,#activityMessageText,#activityMessageTime,#activityJobsEmpty,"
              "#activityMessagesEmpty,#activityMessagesMore{color:%3;}"
              "#activityClear,#activityAiSessions,#activityJobStop,#activityMessageAction{color:%4;"
              "}"
              "#activityClear:disabled,#activityJobStop:disabled{color:%3;}"
              "#activityPanel QToolButton:focus{border:1px solid %4;border-radius:3px;}")
              .arg(base.name(),
                   agenda::blend(base, ink, 0.22).name(),
                   agenda::blend(base, ink, 0.62).name(),
                   accent.name(),
                   agenda::blend(base, accent, 0.10).name());
    if (styleSheet() != sheet)
        setStyleSheet(sheet);
    for (const JobRow &row : std::as_const(jobRows))
        styleBar(row.progressBar, row.progressBar->property("determinate").toBool(), pal);
    restyling = false;
}

void ActivityPanel::styleBar(QProgressBar *bar, bool determinate, const QPalette &pal)
{
    const QColor base = pal.color(QPalette::Base);
    const QColor ink = pal.color(QPalette::WindowText);
    const QString sheet
        = QStringLiteral("QProgressBar{background:%1;border:none;border-radius:2px;}"
                         "QProgressBar::chunk{background:%2;border-radius:2px;}")
              .arg(determinate ? agenda::blend(base, ink, 0.12).name()
                               : QStringLiteral("transparent"),
                   agenda::accentColor(pal).name());
    if (bar->styleSheet() != sheet)
        bar->setStyleSheet(sheet);
}

void ActivityPanel::rebuildJobs()
{
    const QList<ActivityCenter::Job> jobs = ActivityCenter::instance()->jobs();
    QList<quint64> ids;
    ids.reserve(jobs.size());
    for (const ActivityCenter::Job &job : jobs)
        ids.append(job.id);

    if (ids != jobIds) {
        for (const JobRow &row : std::as_const(jobRows)) {
            jobsLayout->removeWidget(row.rowWidget);
            row.rowWidget->hide();
            if (actionDepth > 0)
                retiredRows.append(row.rowWidget);
            else
                row.rowWidget->deleteLater();
        }
        jobRows.clear();
        jobIds = ids;

        for (const ActivityCenter::Job &job : jobs) {
            JobRow row;
            row.rowWidget = new QWidget(jobsBox);
            row.rowWidget->setObjectName(QStringLiteral("activityJobRow"));
            auto *v = new QVBoxLayout(row.rowWidget);
            v->setContentsMargins(0, 0, 0, 0);
            v->setSpacing(3);
            auto *top = new QHBoxLayout;
            top->setSpacing(6);
            row.titleLabel = new ElidingLabel(job.title, row.rowWidget);
            row.titleLabel->setObjectName(QStringLiteral("activityJobTitle"));
            top->addWidget(row.titleLabel, 1);
            if (job.cancellable) {
                row.stopButton
                    = makeLinkButton(QStringLiteral("activityJobStop"), tr("Parar"), row.rowWidget);
                const quint64 id = job.id;
                connect(row.stopButton, &QToolButton::clicked, this, [this, id] {
                    QPointer<ActivityPanel> self(this);
                    ++actionDepth;
                    ActivityCenter::instance()->cancel(id);
                    if (self && --actionDepth == 0)
                        releaseRetiredRows();
                });
                top->addWidget(row.stopButton);
            }
            v->addLayout(top);
            row.progressBar = new QProgressBar(row.rowWidget);
            row.progressBar->setObjectName(QStringLiteral("activityJobBar"));
            row.progressBar->setTextVisible(false);
            row.progressBar->setFixedHeight(4);
            v->addWidget(row.progressBar);
            row.statusLabel = new QLabel(row.rowWidget);
            row.statusLabel->setObjectName(QStringLiteral("activityJobStatus"));
            row.statusLabel->setTextFormat(Qt::PlainText);
            v->addWidget(row.statusLabel);
            jobsLayout->addWidget(row.rowWidget);
            jobRows.insert(job.id, row);
        }
    }

    for (const ActivityCenter::Job &job : jobs)
        updateJobRow(jobRows.value(job.id), job);

    jobsBox->setVisible(!jobs.isEmpty());
    jobsEmpty->setVisible(jobs.isEmpty());
    updateAiSessionsButton();
    applyTabOrder();
    if (isVisible())
        adjustSize();
}

void ActivityPanel::updateJobRow(const JobRow &row, const ActivityCenter::Job &job)
{
    row.titleLabel->setFullText(job.title);

    const bool determinate = job.total > 0;
    if (determinate) {
        row.progressBar->setRange(0, 1000);
        // 128-bit so that huge byte counts cannot overflow the scaling.
        const __int128 scaled = __int128(job.done) * 1000 / job.total;
        row.progressBar->setValue(int(qBound<__int128>(0, scaled, 1000)));
    } else {
        row.progressBar->setRange(0, 0);
    }
    const QVariant known = row.progressBar->property("determinate");
    if (!known.isValid() || known.toBool() != determinate) {
        row.progressBar->setProperty("determinate", determinate);
        styleBar(row.progressBar, determinate, palette());
    }

    QStringList parts;
    if (job.stopping) {
        parts << tr("Parando…");
    } else {
        if (determinate) {
            const QLocale locale;
            auto amount = [&](qint64 n) {
                return job.unit == ActivityCenter::Bytes
                           ? locale.formattedDataSize(n, 1, QLocale::DataSizeIecFormat)
                           : locale.toString(n);
            };
            parts << tr("%1 de %2").arg(amount(job.done), amount(job.total));
        }
        if (!job.text.isEmpty())
            parts << job.text;
    }
    const QString status = parts.join(kSeparator);
    row.statusLabel->setText(status);
    row.statusLabel->setVisible(!status.isEmpty());

    if (row.stopButton) {
        row.stopButton->setEnabled(!job.stopping);
        row.stopButton->setAccessibleName(tr("Parar %1").arg(job.title));
    }
}

QWidget *ActivityPanel::buildMessageRow(const activityfeed::Message &message,
                                        int index,
                                        bool unread,
                                        qint64 now)
{
    auto *row = new QWidget(messagesBox);
    row->setObjectName(QStringLiteral("activityMessageRow"));
    row->setAttribute(Qt::WA_StyledBackground);
    row->setProperty(kMessageProperty, index);
    row->setProperty("unread", unread);
    row->setProperty("level", activityfeed::levelName(message.level));

    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(6, 4, 4, 4);
    h->setSpacing(8);

    QString iconName;
    QColor iconColor;
    QString levelText;
    switch (message.level) {
    case activityfeed::Warning:
        iconName = QStringLiteral("message-warning");
        iconColor = QColor(217, 140, 11);
        levelText = tr("Aviso");
        break;
    case activityfeed::Error:
        iconName = QStringLiteral("message-error");
        iconColor = QColor(229, 72, 77);
        levelText = tr("Erro");
        break;
    default:
        iconName = QStringLiteral("message-info");
        iconColor = activityservices::tintColor(this, false);
        levelText = tr("Informação");
        break;
    }
    auto *icon = new QLabel(row);
    icon->setObjectName(QStringLiteral("activityMessageIcon"));
    icon->setPixmap(
        activityservices::tinted(iconName, iconColor).pixmap(QSize(14, 14), QIcon::Normal));
    icon->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    icon->setFixedWidth(16);
    icon->setToolTip(levelText);
    h->addWidget(icon, 0, Qt::AlignTop);

    QString title = message.title;
    QString text = message.text;
    if (message.source == QLatin1String("ai-session")) {
        title = activityservices::aiSessionEntryTitle(message);
        QStringList parts;
        if (!message.workspace.isEmpty())
            parts << message.workspace;
        if (!message.preview.isEmpty())
            parts << message.preview;
        text = parts.join(kSeparator);
    }

    auto *v = new QVBoxLayout;
    v->setSpacing(1);
    auto *top = new QHBoxLayout;
    top->setSpacing(6);
    auto *titleLabel = new ElidingLabel(title, row);
    titleLabel->setObjectName(QStringLiteral("activityMessageTitle"));
    if (unread)
        makeBold(titleLabel);
    top->addWidget(titleLabel, 1);
    auto *timeLabel = new QLabel(relativeTime(message.at, now), row);
    timeLabel->setObjectName(QStringLiteral("activityMessageTime"));
    timeLabel->setToolTip(
        QLocale().toString(QDateTime::fromMSecsSinceEpoch(message.at), QLocale::LongFormat));
    top->addWidget(timeLabel);
    v->addLayout(top);

    if (!text.isEmpty()) {
        auto *textLabel = new ElidingLabel(text, row);
        textLabel->setObjectName(QStringLiteral("activityMessageText"));
        v->addWidget(textLabel);
    }

    if (!message.action.isEmpty()) {
        auto *button
            = makeLinkButton(QStringLiteral("activityMessageAction"),
                             message.actionLabel.isEmpty() ? tr("Abrir") : message.actionLabel,
                             row);
        const QString action = message.action;
        connect(button, &QToolButton::clicked, this, [this, action] {
            QPointer<ActivityPanel> self(this);
            ++actionDepth;
            emit actionRequested(action);
            if (!self)
                return;
            close();
            if (--actionDepth == 0)
                releaseRetiredRows();
        });
        v->addWidget(button, 0, Qt::AlignLeft);
    }
    h->addLayout(v, 1);
    return row;
}

void ActivityPanel::releaseRetiredRows()
{
    // Deferred, so the button whose click just ended is gone only once that click returned.
    for (const QPointer<QWidget> &row : std::as_const(retiredRows)) {
        if (row)
            row->deleteLater();
    }
    retiredRows.clear();
}

void ActivityPanel::rebuildMessages()
{
    for (int i = messagesLayout->count() - 1; i >= 0; --i) {
        QWidget *w = messagesLayout->itemAt(i)->widget();
        if (!w || !w->property(kMessageProperty).isValid())
            continue;
        messagesLayout->removeWidget(w);
        if (actionDepth > 0) {
            // Its action button may be the one being clicked right now.
            w->hide();
            retiredRows.append(w);
        } else {
            delete w;
        }
    }

    ActivityCenter *center = ActivityCenter::instance();
    const QList<activityfeed::Message> list = activityfeed::newestFirst(center->messages());
    const int total = int(list.size());
    const int n = qMin(total, kMaxMessageRows);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();

    QList<QWidget *> rows;
    for (int i = 0; i < n; ++i) {
        const activityfeed::Message &m = list.at(i);
        const bool unread = !m.read || unreadAtOpen.contains(messageKey(m));
        QWidget *row = buildMessageRow(m, i, unread, now);
        messagesLayout->insertWidget(messagesLayout->indexOf(messagesEmpty), row);
        rows.append(row);
    }

    messagesEmpty->setVisible(total == 0);
    messagesMore->setVisible(total > n);
    if (total > n)
        messagesMore->setText(tr("Mostrando as %1 mais recentes de %2.").arg(n).arg(total));
    clearButton->setEnabled(total > 0);

    int height = 0;
    int count = 0;
    for (QWidget *row : std::as_const(rows)) {
        row->ensurePolished();
        height += row->sizeHint().height();
        ++count;
    }
    if (total == 0) {
        height += messagesEmpty->sizeHint().height();
        ++count;
    }
    if (total > n) {
        height += messagesMore->sizeHint().height();
        ++count;
    }
    height += messagesLayout->spacing() * qMax(0, count - 1) + 2;
    messagesScroll->setFixedHeight(qBound(kMinMessagesHeight, height, kMaxMessagesHeight));

    applyTabOrder();
    restyle();
    if (isVisible())
        adjustSize();
}

QString ActivityPanel::relativeTime(qint64 at, qint64 now)
{
    qint64 s = (now - at) / 1000;
    if (s <= 0)
        s = 0;
    if (s < 60)
        return tr("agora");
    if (s < 3600)
        return tr("há %n min", nullptr, int(s / 60));
    const QDateTime then = QDateTime::fromMSecsSinceEpoch(at);
    const QDateTime current = QDateTime::fromMSecsSinceEpoch(now);
    const QLocale locale;
    const QString time = locale.toString(then.time(), QLocale::ShortFormat);
    if (then.date() == current.date())
        return tr("há %n h", nullptr, int(qMin<qint64>(s / 3600, INT_MAX)));
    if (then.date() == current.date().addDays(-1))
        return tr("ontem %1").arg(time);
    return locale.toString(then.date(), QLocale::ShortFormat) + QLatin1Char(' ') + time;
}

QString ActivityPanel::messageKey(const activityfeed::Message &message)
{
    const QChar sep(0x1f);
    return QString::number(message.at) + sep + message.source + sep + message.title + sep
           + message.kind + sep + message.session;
}

void ActivityPanel::updateAiSessionsButton()
{
    const bool on = activityservices::aiSessionsEnabled();
    aiSessionsButton->setVisible(on);
    if (!on)
        return;
    const auto &working = ActivityCenter::instance()->workingAiSessions;
    const int n = working ? working() : 0;
    aiSessionsButton->setText(n > 0 ? tr("Sessões de IA (%n trabalhando)", nullptr, n)
                                    : tr("Sessões de IA"));
}

QList<QWidget *> ActivityPanel::focusChain() const
{
    QList<QWidget *> chain;
    for (quint64 id : jobIds) {
        if (QToolButton *stop = jobRows.value(id).stopButton)
            chain.append(stop);
    }
    for (int i = 0; i < messagesLayout->count(); ++i) {
        QWidget *w = messagesLayout->itemAt(i)->widget();
        if (!w || !w->property(kMessageProperty).isValid())
            continue;
        if (auto *action = w->findChild<QToolButton *>(QStringLiteral("activityMessageAction")))
            chain.append(action);
    }
    chain.append(clearButton);
    chain.append(aiSessionsButton);
    return chain;
}

void ActivityPanel::applyTabOrder()
{
    const QList<QWidget *> chain = focusChain();
    for (int i = 0; i + 1 < chain.size(); ++i)
        setTabOrder(chain.at(i), chain.at(i + 1));
}

void ActivityPanel::showEvent(QShowEvent *event)
{
    ActivityCenter *center = ActivityCenter::instance();
    unreadAtOpen.clear();
    for (const activityfeed::Message &m : center->messages()) {
        if (!m.read)
            unreadAtOpen.insert(messageKey(m));
    }
    rebuildJobs();
    rebuildMessages();
    QFrame::showEvent(event);
    center->markAllRead(QString());
    if (focusFirstOnShow) {
        QTimer::singleShot(0, this, [this] {
            for (QWidget *w : focusChain()) {
                if (w->isVisible() && w->isEnabled()) {
                    w->setFocus(Qt::TabFocusReason);
                    break;
                }
            }
        });
    }
}

void ActivityPanel::hideEvent(QHideEvent *event)
{
    QFrame::hideEvent(event);
    ActivityCenter::instance()->markAllRead(QString());
    unreadAtOpen.clear();
}

void ActivityPanel::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    switch (event->type()) {
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
        restyle();
        break;
    case QEvent::LanguageChange:
        retranslate();
        updateAiSessionsButton();
        break;
    default:
        break;
    }
}
