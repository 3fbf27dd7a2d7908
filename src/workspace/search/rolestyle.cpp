#include "workspace/search/rolestyle.h"

#include <QStyle>
#include <QVariant>
#include <QWidget>

namespace rolestyle {

void set(QWidget *widget, int role)
{
    if (!widget)
        return;
    QVariant value;
    switch (role) {
    case Hint:
        value = QStringLiteral("hint");
        break;
    case Error:
        value = QStringLiteral("error");
        break;
    case Warn:
        value = QStringLiteral("warn");
        break;
    default:
        break;
    }
    if (widget->property("zuRole") == value)
        return;
    widget->setProperty("zuRole", value);
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

} // namespace rolestyle
