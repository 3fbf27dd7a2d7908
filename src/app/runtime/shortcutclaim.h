#pragma once

#include <QKeySequence>
#include <QList>

#include <functional>

class QWidget;

// Lets a view keep key sequences for itself while the focus is inside it: the window's
// shortcuts on those keys stay silent there and work as before everywhere else.
namespace shortcutclaim {

using Handler = std::function<void(const QKeySequence &pressed)>;

// The claim lives as long as the scope; an empty list or a null scope claims nothing.
void claim(QWidget *scope, const QList<QKeySequence> &sequences, Handler handler);

} // namespace shortcutclaim
