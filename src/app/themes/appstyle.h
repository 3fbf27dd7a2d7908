#pragma once

#include <QColor>
#include <QPalette>
#include <QProxyStyle>
#include <QString>

struct ThemePalette;
class QWidget;

// Proxy over Fusion; dialog button boxes show no icons.
class AppStyle : public QProxyStyle
{
    Q_OBJECT

public:
    AppStyle();

    int styleHint(StyleHint hint,
                  const QStyleOption *option = nullptr,
                  const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
};

namespace appstyle {

QPalette palette(const ThemePalette &colors);
QString styleSheet(const ThemePalette &colors);
AppStyle *createStyle();
// Tint for monochrome icons in the disabled state.
QColor iconTint(const QWidget *widget);

// WCAG 2 helpers, exposed for the tests of the derived colours.
QColor mix(const QColor &a, const QColor &b, double t);
double contrast(const QColor &a, const QColor &b);
QColor disabledFieldBg(const ThemePalette &colors);

} // namespace appstyle
