#pragma once

#include <QString>

class QWidget;

// Shortcut texts appended to the tooltips of tool buttons.
namespace shortcuthints {

void apply(QWidget *root);
void appendToToolTip(QWidget *widget, const QString &shortcutText);

} // namespace shortcuthints
