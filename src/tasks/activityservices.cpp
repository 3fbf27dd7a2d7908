#include "tasks/activityservices.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <QWidget>

namespace activityservices {

namespace {

// Outline pictures on a 24-unit grid, enough for the bell and the three message levels.
QPainterPath outline(const QString &name)
{
    QPainterPath p;
    if (name == QLatin1String("activity-bell")) {
        p.moveTo(6, 17);
        p.lineTo(6, 11);
        p.arcTo(QRectF(6, 5, 12, 12), 180, -180);
        p.lineTo(18, 17);
        p.moveTo(4, 17);
        p.lineTo(20, 17);
        p.moveTo(9, 17);
        p.arcTo(QRectF(9, 14, 6, 6), 180, 180);
        p.moveTo(12, 3);
        p.lineTo(12, 5);
    } else if (name == QLatin1String("message-info")) {
        p.addEllipse(QPointF(12, 12), 9, 9);
        p.moveTo(12, 11);
        p.lineTo(12, 16);
        p.moveTo(12, 8);
        p.lineTo(12, 8.01);
    } else if (name == QLatin1String("message-warning")) {
        p.moveTo(12, 3);
        p.lineTo(22, 20);
        p.lineTo(2, 20);
        p.closeSubpath();
        p.moveTo(12, 9);
        p.lineTo(12, 13);
        p.moveTo(12, 16.5);
        p.lineTo(12, 16.51);
    } else if (name == QLatin1String("message-error")) {
        p.addEllipse(QPointF(12, 12), 9, 9);
        p.moveTo(12, 8);
        p.lineTo(12, 12);
        p.moveTo(12, 16);
        p.lineTo(12, 16.01);
    }
    return p;
}

QPixmap render(const QPainterPath &path, const QColor &color, int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter painter(&pm);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 24.0, size / 24.0);
    painter.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    return pm;
}

} // namespace

Hooks &hooks()
{
    static Hooks h;
    return h;
}

bool aiSessionsEnabled()
{
    return hooks().aiSessionsEnabled ? hooks().aiSessionsEnabled() : true;
}

QIcon icon(const QString &name)
{
    return tinted(name, QColor());
}

QIcon tinted(const QString &name, const QColor &color)
{
    if (hooks().tinted)
        return hooks().tinted(name, color);
    const QPainterPath path = outline(name);
    if (path.isEmpty())
        return QIcon();
    const QColor ink
        = color.isValid() ? color : QGuiApplication::palette().color(QPalette::WindowText);
    QIcon result;
    for (int size : {16, 32, 64})
        result.addPixmap(render(path, ink, size));
    return result;
}

QColor tintColor(const QWidget *widget, bool disabled)
{
    if (hooks().tintColor)
        return hooks().tintColor(widget, disabled);
    const QPalette palette = widget ? widget->palette() : QGuiApplication::palette();
    return palette.color(disabled ? QPalette::Disabled : QPalette::Normal, QPalette::WindowText);
}

QString aiSessionEntryTitle(const activityfeed::Message &message)
{
    if (hooks().entryTitle)
        return hooks().entryTitle(message);
    const char *pattern = "%1 terminou o turno";
    switch (activityfeed::sessionEventFromName(message.kind)) {
    case activityfeed::Worktree:
        pattern = QT_TRANSLATE_NOOP("AiSessionsHub", "%1 começou numa cópia isolada");
        break;
    case activityfeed::Ended:
        pattern = QT_TRANSLATE_NOOP("AiSessionsHub", "%1 encerrou");
        break;
    case activityfeed::Hibernated:
        pattern = QT_TRANSLATE_NOOP("AiSessionsHub", "%1 hibernou (ociosa)");
        break;
    default:
        pattern = QT_TRANSLATE_NOOP("AiSessionsHub", "%1 terminou o turno");
        break;
    }
    return QCoreApplication::translate("AiSessionsHub", pattern).arg(message.label);
}

} // namespace activityservices
