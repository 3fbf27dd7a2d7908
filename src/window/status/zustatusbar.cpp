#include "window/status/zustatusbar.h"

#include "app/themes/uicolors.h"

#include <QLayout>
#include <QPainter>
#include <QStyleOption>

QRect statusMessageRect(QWidget *bar)
{
    int right = bar->width() - 12;
    QLayout *top = bar->layout();
    QLayout *row = nullptr;
    for (int i = 0; top && i < top->count() && !row; ++i)
        row = top->itemAt(i)->layout();
    bool passedSpacer = false;
    for (int i = 0; row && i < row->count(); ++i) {
        QLayoutItem *item = row->itemAt(i);
        if (item->spacerItem()) {
            passedSpacer = true;
            continue;
        }
        QWidget *widget = item->widget();
        if (passedSpacer && widget && widget->isVisible()) {
            right = qMin(right, widget->x() - 2);
            break;
        }
    }
    const int width = right - 6;
    return QRect(6, 0, width > 0 ? width : 0, bar->height());
}

ZuStatusBar::ZuStatusBar(QWidget *parent)
    : QStatusBar(parent)
{}

void ZuStatusBar::showAlert(const QString &text, int timeoutMs, const QString &shortText)
{
    m_alertText = text;
    m_alertShortText = shortText;
    showMessage(text, timeoutMs);
}

bool ZuStatusBar::isAlertShown() const
{
    return !m_alertText.isEmpty() && currentMessage() == m_alertText;
}

QString ZuStatusBar::displayedMessage() const
{
    const QString message = currentMessage();
    if (message.isEmpty())
        return QString();
    QString text = message;
    text.replace(u'\n', u' ');
    const int width = statusMessageRect(const_cast<ZuStatusBar *>(this)).width();
    const QFontMetrics metrics(font());
    if (isAlertShown() && !m_alertShortText.isEmpty() && metrics.horizontalAdvance(text) > width)
        text = m_alertShortText;
    return metrics.elidedText(text, Qt::ElideRight, width);
}

QColor ZuStatusBar::messageColor() const
{
    if (!isAlertShown())
        return palette().color(QPalette::WindowText);
    return uicolors::danger(palette());
}

void ZuStatusBar::paintEvent(QPaintEvent *event)
{
    const QString message = currentMessage();
    if (message.isEmpty()) {
        QStatusBar::paintEvent(event);
        if (!toolTip().isEmpty())
            setToolTip(QString());
        return;
    }
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_PanelStatusBar, &option, &painter, this);
    painter.setPen(messageColor());
    const QString shown = displayedMessage();
    painter.drawText(
        statusMessageRect(this), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    const QString wanted = shown == message ? QString() : message;
    if (toolTip() != wanted)
        setToolTip(wanted);
}
