#include "app/themes/uistyle.h"

#include <QAbstractButton>
#include <QIcon>
#include <QStyle>

namespace uistyle {

void setPrimaryButton(QAbstractButton *button, bool on)
{
    if (!button)
        return;
    if (on) {
        button->setIcon(QIcon());
        button->setProperty("zuRole", QStringLiteral("primary"));
    } else {
        button->setProperty("zuRole", QVariant());
    }
    button->style()->unpolish(button);
    button->style()->polish(button);
}

} // namespace uistyle
