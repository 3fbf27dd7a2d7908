#include "tasks/activityindicator.h"

#include "tasks/activitycenter.h"
#include "tasks/activitypanel.h"
#include "tasks/activityservices.h"
#include "tasks/agenda.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace {

constexpr int kSpinIntervalMs = 80;
const QColor kBadgeColor(229, 72, 77);

} // namespace

ActivityIndicator::ActivityIndicator(QWidget *parent)
    : QToolButton(parent)
{
    setObjectName(QStringLiteral("activityIndicator"));
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setIconSize(QSize(14, 14));
    setIcon(activityservices::icon(QStringLiteral("activity-bell")));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);

    spinTimer = new QTimer(this);
    spinTimer->setInterval(kSpinIntervalMs);
    connect(spinTimer, &QTimer::timeout, this, [this] {
        spinAngle = (spinAngle + 30) % 360;
        update();
    });
    connect(this, &QToolButton::clicked, this, [this] { openPanel(false); });

    ActivityCenter *center = ActivityCenter::instance();
    connect(center, &ActivityCenter::jobsChanged, this, &ActivityIndicator::refresh);
    connect(center, &ActivityCenter::messagesChanged, this, &ActivityIndicator::refresh);

    refresh();
}

QString ActivityIndicator::summaryText(int running, int unread)
{
    if (running <= 0 && unread <= 0)
        return tr("Atividades: nada em andamento, nenhuma mensagem nova");
    QStringList parts;
    if (running > 0)
        parts << tr("%n tarefa(s) em andamento", nullptr, running);
    if (unread > 0)
        parts << tr("%n mensagem(ns) não lida(s)", nullptr, unread);
    return tr("Atividades: %1").arg(parts.join(QStringLiteral(" \u00b7 ")));
}

void ActivityIndicator::refresh()
{
    ActivityCenter *center = ActivityCenter::instance();
    runningCount = int(center->jobs().size());
    badgeCount = center->unreadCount();
    const QString summary = summaryText(runningCount, badgeCount);
    setToolTip(
        summary + QLatin1Char('\n')
        + tr("Clique para ver (%1)")
              .arg(
                  QKeySequence(QStringLiteral("Ctrl+Shift+A")).toString(QKeySequence::NativeText)));
    setAccessibleName(summary);
    updateSpinner();
    update();
}

void ActivityIndicator::updateSpinner()
{
    QWidget *win = window();
    const bool turn = runningCount > 0 && isVisible() && win && !win->isMinimized();
    if (turn == spinTimer->isActive())
        return;
    if (turn) {
        spinTimer->start();
    } else {
        spinTimer->stop();
        spinAngle = 0;
    }
}

QSize ActivityIndicator::sizeHint() const
{
    return QToolButton::sizeHint() + QSize(14, 0);
}

void ActivityIndicator::openPanel(bool fromKeyboard)
{
    if (!panel) {
        panel = new ActivityPanel(window());
        connect(panel,
                &ActivityPanel::aiSessionsRequested,
                this,
                &ActivityIndicator::aiSessionsRequested);
        connect(panel, &ActivityPanel::actionRequested, this, &ActivityIndicator::actionRequested);
    }
    panel->focusFirstOnShow = fromKeyboard;
    panel->ensurePolished();
    panel->rebuildJobs();
    panel->rebuildMessages();
    panel->adjustSize();

    QPoint pos = mapToGlobal(QPoint(width() - panel->width(), -panel->height() - 4));
    if (QScreen *s = screen()) {
        const QRect area = s->availableGeometry();
        pos.setX(qMax(area.left(), qMin(area.right() - panel->width(), pos.x())));
        pos.setY(qMax(area.top(), qMin(area.bottom() - panel->height(), pos.y())));
    }
    panel->move(pos);
    panel->show();
}

void ActivityIndicator::paintEvent(QPaintEvent *event)
{
    QToolButton::paintEvent(event);
    if (badgeCount <= 0 && !spinTimer->isActive())
        return;

    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QSize icon = iconSize();
    const QRect iconRect(QPoint((width() - icon.width()) / 2, (height() - icon.height()) / 2),
                         icon);

    if (spinTimer->isActive()) {
        QPen pen(agenda::accentColor(palette()), 1.5, Qt::SolidLine, Qt::RoundCap);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(iconRect).adjusted(-2.5, -2.5, 2.5, 2.5), -16 * spinAngle, 1600);
    }

    if (badgeCount > 0) {
        const QString text = badgeCount < 100 ? QString::number(badgeCount) : QStringLiteral("99+");
        QFont f = font();
        f.setPixelSize(9);
        f.setBold(true);
        const int w = qMax(QFontMetrics(f).horizontalAdvance(text) + 6, 12);
        const int h = 12;
        const int x = qMin(width() - w, iconRect.right() - 3);
        const int y = qMax(iconRect.top() - 3, 0);
        const QRect badge(x, y, w, h);
        p.setPen(Qt::NoPen);
        p.setBrush(kBadgeColor);
        p.drawRoundedRect(badge, 6, 6, Qt::AbsoluteSize);
        p.setFont(f);
        p.setPen(agenda::readableTextOn(kBadgeColor));
        p.drawText(badge, Qt::AlignCenter, text);
    }
}

void ActivityIndicator::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        event->accept();
        openPanel(true);
        return;
    default:
        QToolButton::keyPressEvent(event);
    }
}

void ActivityIndicator::showEvent(QShowEvent *event)
{
    QToolButton::showEvent(event);
    QWidget *win = window();
    if (win != watchedWindow) {
        if (watchedWindow)
            watchedWindow->removeEventFilter(this);
        watchedWindow = win;
        if (win && win != this)
            win->installEventFilter(this);
    }
    updateSpinner();
}

void ActivityIndicator::hideEvent(QHideEvent *event)
{
    QToolButton::hideEvent(event);
    updateSpinner();
}

bool ActivityIndicator::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == watchedWindow && event->type() == QEvent::WindowStateChange)
        QTimer::singleShot(0, this, [this] { updateSpinner(); });
    return QToolButton::eventFilter(watched, event);
}

void ActivityIndicator::changeEvent(QEvent *event)
{
    QToolButton::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        refresh();
}
