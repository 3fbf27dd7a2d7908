#pragma once

#include <QString>

class QFontMetrics;
class QLabel;
class QLineEdit;

// Long paths in narrow places: the last component stays whole, the middle is cut.
namespace pathdisplay {

QString elidePath(const QFontMetrics &metrics, const QString &text, int width);
// Shows the path in the label (inside `frame`, whose "%1" stands for the path),
// shortened to the label's width and refitted on resize; the full path is the tooltip
// while shortened.
void setPath(QLabel *label, const QString &path, const QString &frame = QString());
QString nativePath(const QString &path);
QString fromNativePath(const QString &path);

} // namespace pathdisplay

namespace pathtip {

// A path field paints its text shortened while unfocused and shows the full path as
// its tooltip exactly while it does not fit.
void install(QLineEdit *field);

} // namespace pathtip
