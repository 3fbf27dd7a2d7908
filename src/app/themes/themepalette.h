#pragma once

#include <QColor>
#include <QMap>
#include <QString>

#include <array>

// The 27 named colours of an application theme, shared by the built-in modes, the catalogue
// themes and the placeholders of the global style sheet.
struct ThemePalette
{
    enum Role {
        WindowBg,
        BaseBg,
        AltBaseBg,
        PanelBg,
        SidebarBg,
        Text,
        StrongText,
        DimText,
        IconTint,
        Border,
        Separator,
        SubtleBorder,
        HoverBg,
        ItemHoverBg,
        ButtonBg,
        ButtonHoverBg,
        ButtonPressedBg,
        TabHoverBg,
        HeaderBg,
        HeaderBorder,
        SelectionBg,
        SelectionText,
        Accent,
        Accent2,
        AccentText,
        ScrollHandle,
        ScrollHandleHover,
        RoleCount
    };

    std::array<QColor, RoleCount> colors;
    bool dark = false;

    QColor color(Role role) const { return colors[role]; }
    void setColor(Role role, const QColor &c) { colors[role] = c; }

    // The JSON key of a role ("windowBg", ...), also the style sheet placeholder without "@".
    static QString key(Role role);

    // Built-in colours of a theme mode (0 light, 1 dark, 2 custom, 3 tokyo-night, 4 dracula,
    // 5 solarized-light, 6 catppuccin-latte); unknown ids give light.
    static ThemePalette forMode(int mode, const QColor &accent);
    // A catalogue theme's colour map laid over the light or dark base.
    static ThemePalette fromMap(const QMap<QString, QString> &map, bool dark);

    bool operator==(const ThemePalette &other) const
    {
        return colors == other.colors && dark == other.dark;
    }
};
