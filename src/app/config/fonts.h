#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

class QWidget;

// The font families the program ships and loads itself, the monospace lists used for code and
// the fall-back families for Chinese, Japanese and Korean interface text.
namespace fonts {

// Index of the shipped families: 0 Inter, 1 Cascadia Mono, 2 Literata, 3 Excalifont.
bool loadShippedFont(int index, bool temporary);
bool ensureBundledFont(const QString &family);
void loadStartupFonts();
// Loads all shipped families as temporary for as long as the widget lives.
void holdShippedFonts(QWidget *widget);

QStringList monospaceFamilies();
QFont monospaceFont(int pointSize);
QString defaultMonospaceFamily();

void installCjkFallbacks(const QString &language);

// The family that stands in on this system for a family the program names (itself when it is
// installed or has no stand-in).
QString packagedFamilyFor(const QString &family);

} // namespace fonts
