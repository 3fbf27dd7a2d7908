#include "app/themes/appstyle.h"

#include "app/themes/themepalette.h"
#include "app/themes/uicolors.h"

#include <QApplication>
#include <QFile>
#include <QStyleFactory>
#include <QVariant>
#include <QWidget>

#include <cmath>
#include <utility>
#include <vector>

AppStyle::AppStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{}

int AppStyle::styleHint(StyleHint hint,
                        const QStyleOption *option,
                        const QWidget *widget,
                        QStyleHintReturn *returnData) const
{
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

namespace appstyle {

namespace {

double linear(double c)
{
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor &c)
{
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

QString hex(const QColor &c)
{
    return c.name(QColor::HexRgb).toLower();
}

QString loadTemplate()
{
    QFile f(QStringLiteral(":/style/app.qss"));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

const QString &styleTemplate()
{
    static const QString text = loadTemplate();
    return text;
}

QColor propertyColor(const QWidget *widget, const char *name)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        const QVariant v = w->property(name);
        if (!v.isValid())
            continue;
        QColor c = v.value<QColor>();
        if (!c.isValid() && v.canConvert<QString>())
            c = QColor::fromString(v.toString());
        if (c.isValid())
            return c;
    }
    return QColor();
}

} // namespace

QColor mix(const QColor &a, const QColor &b, double t)
{
    return QColor::fromRgbF(static_cast<float>(a.redF() * (1 - t) + b.redF() * t),
                            static_cast<float>(a.greenF() * (1 - t) + b.greenF() * t),
                            static_cast<float>(a.blueF() * (1 - t) + b.blueF() * t));
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor disabledFieldBg(const ThemePalette &p)
{
    const QColor panel = p.color(ThemePalette::PanelBg);
    const QColor base = p.color(ThemePalette::BaseBg);
    const QColor text = p.color(ThemePalette::Text);
    if (contrast(panel, base) >= 1.25)
        return panel;
    for (int i = 2; i <= 20; ++i) {
        const QColor c = mix(base, text, i * 0.02);
        if (contrast(c, base) >= 1.25)
            return c;
    }
    return mix(base, text, 0.40);
}

QPalette palette(const ThemePalette &p)
{
    QPalette pal;
    auto set = [&pal](QPalette::ColorRole role, const QColor &c) {
        pal.setColor(role, c);
    };
    set(QPalette::Window, p.color(ThemePalette::WindowBg));
    for (auto role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText})
        set(role, p.color(ThemePalette::Text));
    set(QPalette::Base, p.color(ThemePalette::BaseBg));
    set(QPalette::ToolTipBase, p.color(ThemePalette::BaseBg));
    set(QPalette::AlternateBase, p.color(ThemePalette::AltBaseBg));
    set(QPalette::Button, p.color(ThemePalette::ButtonBg));
    set(QPalette::BrightText, p.color(ThemePalette::StrongText));
    set(QPalette::PlaceholderText, p.color(ThemePalette::DimText));
    set(QPalette::Mid, p.color(ThemePalette::Border));
    set(QPalette::Midlight, p.color(ThemePalette::SubtleBorder));
    set(QPalette::Dark, p.color(ThemePalette::Separator));
    set(QPalette::Highlight, p.color(ThemePalette::SelectionBg));
    set(QPalette::HighlightedText, p.color(ThemePalette::SelectionText));
    set(QPalette::Link, p.color(ThemePalette::Accent));
    const QColor tint = p.color(ThemePalette::IconTint);
    set(QPalette::LinkVisited, tint.isValid() ? tint : p.color(ThemePalette::Text));
    for (auto role :
         {QPalette::Text, QPalette::WindowText, QPalette::ButtonText, QPalette::LinkVisited})
        pal.setColor(QPalette::Disabled, role, p.color(ThemePalette::DimText));
    return pal;
}

QString styleSheet(const ThemePalette &p)
{
    using R = ThemePalette;
    const QColor base = p.color(R::BaseBg);
    const QColor altBase = p.color(R::AltBaseBg);
    const QColor text = p.color(R::Text);
    const QColor dim = p.color(R::DimText);
    const QColor accent = p.color(R::Accent);
    const QColor accentText = p.color(R::AccentText);

    const QColor fieldBg = disabledFieldBg(p);
    QColor fieldText = text;
    if (contrast(dim, fieldBg) >= 3) {
        fieldText = dim;
    } else {
        for (int i = 1; i <= 25; ++i) {
            const QColor c = mix(dim, text, i * 0.04);
            if (contrast(c, fieldBg) >= 3) {
                fieldText = c;
                break;
            }
        }
    }
    QColor indicator = text;
    for (int i = 15; i <= 50; ++i) {
        const QColor c = mix(base, text, i * 0.02);
        if (contrast(c, base) >= 3 && contrast(c, altBase) >= 3) {
            indicator = c;
            break;
        }
    }
    QPalette window;
    window.setColor(QPalette::Window, p.color(R::WindowBg));
    const bool lightAccentText = accentText.lightnessF() > 0.5;

    const std::vector<std::pair<const char *, QString>> replacements = {
        {"@checkImage",
         lightAccentText ? QStringLiteral(":/icons/check-on-accent.svg")
                         : QStringLiteral(":/icons/check-on-accent-dark.svg")},
        {"@radioImage",
         lightAccentText ? QStringLiteral(":/icons/radio-on-accent.svg")
                         : QStringLiteral(":/icons/radio-on-accent-dark.svg")},
        {"@errorText", uicolors::danger(window).name()},
        {"@warnText", uicolors::warning(window).name()},
        {"@disabledFieldBg", hex(fieldBg)},
        {"@disabledFieldText", hex(fieldText)},
        {"@disabledIndicatorBorder", hex(mix(indicator, base, 0.45))},
        {"@accentPressed", hex(mix(accent, accentText, 0.28))},
        {"@accentHover", hex(mix(accent, accentText, 0.14))},
        {"@accentText", hex(accentText)},
        {"@accent2", hex(p.color(R::Accent2))},
        {"@accent", hex(accent)},
        {"@scrollHandleHover", hex(p.color(R::ScrollHandleHover))},
        {"@scrollHandle", hex(p.color(R::ScrollHandle))},
        {"@windowBg", hex(p.color(R::WindowBg))},
        {"@baseBg", hex(base)},
        {"@altBaseBg", hex(altBase)},
        {"@panelBg", hex(p.color(R::PanelBg))},
        {"@sidebarBg", hex(p.color(R::SidebarBg))},
        {"@strongText", hex(p.color(R::StrongText))},
        {"@dimText", hex(dim)},
        {"@text", hex(text)},
        {"@subtleBorder", hex(p.color(R::SubtleBorder))},
        {"@indicatorBorder", hex(indicator)},
        {"@border", hex(p.color(R::Border))},
        {"@toolSeparator", hex(mix(p.color(R::PanelBg), text, 0.22))},
        {"@separator", hex(p.color(R::Separator))},
        {"@itemHoverBg", hex(p.color(R::ItemHoverBg))},
        {"@hoverBg", hex(p.color(R::HoverBg))},
        {"@buttonHoverBg", hex(p.color(R::ButtonHoverBg))},
        {"@buttonPressedBg", hex(p.color(R::ButtonPressedBg))},
        {"@buttonBg", hex(p.color(R::ButtonBg))},
        {"@tabHoverBg", hex(p.color(R::TabHoverBg))},
        {"@headerBg", hex(p.color(R::HeaderBg))},
        {"@headerBorder", hex(p.color(R::HeaderBorder))},
        {"@selectionBg", hex(p.color(R::SelectionBg))},
        {"@selectionText", hex(p.color(R::SelectionText))},
    };
    QString sheet = styleTemplate();
    for (const auto &[placeholder, value] : replacements)
        sheet.replace(QLatin1String(placeholder), value, Qt::CaseSensitive);
    return sheet;
}

AppStyle *createStyle()
{
    return new AppStyle;
}

QColor iconTint(const QWidget *widget)
{
    const QColor fromProperty = propertyColor(widget, "zuIconTintDisabled");
    if (fromProperty.isValid())
        return fromProperty;
    if (qApp) {
        const QColor c = QApplication::palette().color(QPalette::PlaceholderText);
        if (c.isValid() && c.alpha() == 255)
            return c;
    }
    const QPalette pal = widget ? widget->palette() : QPalette();
    const QColor ph = pal.color(QPalette::PlaceholderText);
    const QColor bg = pal.color(QPalette::Base);
    return mix(bg, QColor(ph.red(), ph.green(), ph.blue()), ph.alphaF());
}

} // namespace appstyle
