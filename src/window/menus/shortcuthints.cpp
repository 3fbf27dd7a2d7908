#include "window/menus/shortcuthints.h"

#include <QAction>
#include <QToolButton>

namespace shortcuthints {

void apply(QWidget *root)
{
    if (!root)
        return;
    for (QToolButton *button : root->findChildren<QToolButton *>()) {
        if (QAction *action = button->defaultAction())
            appendToToolTip(button, action->shortcut().toString(QKeySequence::NativeText));
    }
}

void appendToToolTip(QWidget *widget, const QString &shortcutText)
{
    if (!widget || shortcutText.isEmpty())
        return;
    const QString tip = widget->toolTip();
    if (tip.contains(shortcutText))
        return;
    widget->setToolTip(tip.isEmpty() ? shortcutText
                                     : tip + QStringLiteral(" (%1)").arg(shortcutText));
}

} // namespace shortcuthints
