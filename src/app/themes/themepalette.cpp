#include "app/themes/themepalette.h"

namespace {

const char *const kKeys[ThemePalette::RoleCount]
    = {"windowBg",      "baseBg",           "altBaseBg",  "panelBg",     "sidebarBg",
       "text",          "strongText",       "dimText",    "iconTint",    "border",
       "separator",     "subtleBorder",     "hoverBg",    "itemHoverBg", "buttonBg",
       "buttonHoverBg", "buttonPressedBg",  "tabHoverBg", "headerBg",    "headerBorder",
       "selectionBg",   "selectionText",    "accent",     "accent2",     "accentText",
       "scrollHandle",  "scrollHandleHover"};

// Columns: light, dark, tokyo-night, dracula, solarized-light, catppuccin-latte.
const char *const kModeColors[ThemePalette::RoleCount][6] = {
    {"#f3f4f6", "#18181c", "#1a1b26", "#282a36", "#eee8d5", "#e6e9ef"},
    {"#ffffff", "#1e1e22", "#1a1b26", "#282a36", "#fdf6e3", "#eff1f5"},
    {"#f6f8fa", "#202025", "#20222e", "#2d2f3d", "#f5eed9", "#e9ecf2"},
    {"#e9ebef", "#1e1e22", "#16161e", "#21222c", "#eee8d5", "#e6e9ef"},
    {"#eceef1", "#161619", "#16161e", "#21222c", "#e8e1cd", "#dce0e8"},
    {"#24292f", "#e2e8f4", "#c0caf5", "#f8f8f2", "#657b83", "#4c4f69"},
    {"#1f2328", "#f5f7fb", "#ffffff", "#ffffff", "#586e75", "#383a4d"},
    {"#57606a", "#94a3b8", "#565f89", "#6272a4", "#93a1a1", "#6c6f85"},
    {"#333a41", "#cbd3e2", "#96b2f6", "#bd93f9", "#586e75", "#6745a5"},
    {"#d0d7de", "#2c2c33", "#2a2e42", "#3a3d4d", "#ddd6c1", "#bcc0cc"},
    {"#d7dbe0", "#24242a", "#1b1e2e", "#21222c", "#e3dcc7", "#ccd0da"},
    {"#e2e6eb", "#24242a", "#222433", "#343746", "#e8e1cd", "#d4d8e1"},
    {"#e2e6eb", "#25252b", "#292e42", "#343746", "#e8e1cd", "#ccd0da"},
    {"#eef1f4", "#25252b", "#292e42", "#343746", "#f0e9d4", "#e2e5ec"},
    {"#f6f8fa", "#25252b", "#24283b", "#343746", "#f5eed9", "#e6e9ef"},
    {"#eef1f4", "#2e2e36", "#2f334d", "#44475a", "#ebe4cf", "#dce0e8"},
    {"#e2e6eb", "#35353f", "#3b4261", "#4d5066", "#e3dcc7", "#ccd0da"},
    {"#f0f1f4", "#24242a", "#20222e", "#2d2f3d", "#ece5d0", "#e2e5ec"},
    {"#f0f1f4", "#1c1c20", "#16161e", "#21222c", "#ece5d0", "#e6e9ef"},
    {"#c4ccd6", "#3d3d47", "#3b4261", "#44475a", "#d3ccb7", "#bcc0cc"},
    {"#cfe5ff", "#2e2844", "#283457", "#44475a", "#cfe3ef", "#d9d9fb"},
    {"#1f2328", "#f5f7fb", "#c0caf5", "#f8f8f2", "#586e75", "#4c4f69"},
    {"#0969da", "#8b5cf6", "#7aa2f7", "#bd93f9", "#268bd2", "#8839ef"},
    {"#10b981", "#34d399", "#bb9af7", "#ff79c6", "#2aa198", "#ea76cb"},
    {"#ffffff", "#ffffff", "#16161e", "#21222c", "#fdf6e3", "#ffffff"},
    {"#c2c8d0", "#34343c", "#292e42", "#44475a", "#d3ccb7", "#bcc0cc"},
    {"#a8b1bd", "#45454f", "#3b4261", "#565a73", "#c0b99f", "#9ca0b0"},
};

ThemePalette column(int col)
{
    ThemePalette p;
    for (int r = 0; r < ThemePalette::RoleCount; ++r)
        p.colors[r] = QColor(QLatin1String(kModeColors[r][col]));
    return p;
}

QColor mix(const QColor &a, const QColor &b, double t)
{
    return QColor::fromRgbF(static_cast<float>(a.redF() * (1 - t) + b.redF() * t),
                            static_cast<float>(a.greenF() * (1 - t) + b.greenF() * t),
                            static_cast<float>(a.blueF() * (1 - t) + b.blueF() * t));
}

} // namespace

QString ThemePalette::key(Role role)
{
    return QLatin1String(kKeys[role]);
}

ThemePalette ThemePalette::forMode(int mode, const QColor &accent)
{
    switch (mode) {
    case 1:
        return column(1);
    case 3:
        return column(2);
    case 4:
        return column(3);
    case 5:
        return column(4);
    case 6:
        return column(5);
    case 2: {
        ThemePalette p = column(0);
        const QColor a = accent.isValid() ? accent : QColor(9, 105, 218);
        p.colors[Accent] = QColor(a.red(), a.green(), a.blue());
        p.colors[SelectionBg] = mix(QColor(255, 255, 255), p.colors[Accent], 0.25);
        p.colors[SelectionText] = mix(p.colors[Accent], QColor(0, 0, 0), 0.45);
        return p;
    }
    default:
        return column(0);
    }
}

ThemePalette ThemePalette::fromMap(const QMap<QString, QString> &map, bool dark)
{
    ThemePalette p = column(dark ? 1 : 0);
    for (int r = 0; r < RoleCount; ++r) {
        const auto it = map.constFind(QLatin1String(kKeys[r]));
        if (it == map.constEnd())
            continue;
        const QColor c = QColor::fromString(it.value());
        if (c.isValid() && c.alpha() == 255)
            p.colors[r] = c;
    }
    if (!map.contains(QStringLiteral("iconTint")))
        p.colors[IconTint] = p.colors[Text];
    return p;
}
