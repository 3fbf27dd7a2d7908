#pragma once

#include <QColor>

class QProgressBar;
class QWidget;

// The thin strip that dialogs and panels show while a background job runs. Idle, it is an
// invisible 4-pixel strip that keeps the layout from jumping when it becomes busy.
namespace busybar {

// A new idle strip owned by `parent`, placed in no layout and without an object name.
QProgressBar *make(QWidget *parent);
// Busy shows the endless animation in `color`, or the bar's link colour when none is given.
// A null bar is ignored.
void setBusy(QProgressBar *bar, bool busy, const QColor &color = QColor());

} // namespace busybar
