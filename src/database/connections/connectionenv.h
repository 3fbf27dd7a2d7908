#pragma once

#include <QColor>
#include <QString>

// The environment of a connection or HTTP test file, as its badge shows it.
namespace ConnectionEnv {

enum Value : int { None = 0, Development = 1, Staging = 2, Production = 3 };

QString key(int env);
int fromKey(const QString &text);
QString label(int env);
// "DEV", "HML", "PRD"; empty for none.
QString shortLabel(int env);
QColor color(int env);
QColor textColor(int env);

} // namespace ConnectionEnv
