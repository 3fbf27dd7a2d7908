#include "app/themes/themeservice.h"

#include "app/config/appconfig.h"
#include "app/themes/appstyle.h"
#include "app/config/fontconfig.h"
#include "app/catalogs/remotecatalog.h"
#include "app/store/store.h"
#include "app/themes/markdownstyle.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace {

const char *const kModes[7]
    = {"light", "dark", "custom", "tokyo-night", "dracula", "solarized-light", "catppuccin-latte"};

QString g_lastAppliedKey;

} // namespace

ThemeService &ThemeService::instance()
{
    static ThemeService *const service = new ThemeService;
    return *service;
}

ThemeService::ThemeService()
    : m_remote(new RemoteCatalog(
        QStringLiteral("/catalog/themes.json"),
        QStringLiteral("themeCatalog"),
        [](const QByteArray &body) { return !themecatalog::parse(body).themes.isEmpty(); },
        604800000,
        this))
{
    m_remote->setPublishedSha(RemoteCatalog::feedChecksum(QStringLiteral("themes.json")));
    connect(m_remote, &RemoteCatalog::updated, this, &ThemeService::catalogUpdated);
}

QString ThemeService::modeName(int mode)
{
    if (mode < 0 || mode > 6)
        return QStringLiteral("light");
    return QLatin1String(kModes[mode]);
}

int ThemeService::modeFromName(const QString &name)
{
    for (int i = 0; i < 7; ++i) {
        if (name == QLatin1String(kModes[i]))
            return i;
    }
    return -1;
}

bool ThemeService::isDarkMode(int mode, int styleBase)
{
    if (mode == 1 || mode == 3 || mode == 4)
        return true;
    return mode == 2 && styleBase == 1;
}

void ThemeService::applyToApplication(const ThemePalette &colors)
{
    const QString sheet = appstyle::styleSheet(colors);
    const QColor tint = colors.color(ThemePalette::IconTint);
    const QString key = sheet + QLatin1Char('\n') + (tint.isValid() ? tint.name() : QString());
    if (key == g_lastAppliedKey)
        return;
    g_lastAppliedKey = key;
    QApplication::setPalette(appstyle::palette(colors));
    qApp->setStyleSheet(sheet);
}

themecatalog::Catalog ThemeService::catalog() const
{
    // The copy fetched from the catalogue server, cached in the settings database.
    return themecatalog::load(m_remote->cachedJson());
}

ThemePalette ThemeService::themeColors(const QString &key) const
{
    const AppConfig &config = AppConfig::instance();
    const QString wanted = key.isEmpty() ? config.themeKey : key;
    const int mode = modeFromName(wanted);
    if (mode >= 0) {
        ThemePalette p = ThemePalette::forMode(mode, config.themeAccent);
        p.dark = isDarkMode(mode, config.themeStyleBase);
        return p;
    }
    const themecatalog::Catalog themes = catalog();
    if (const themecatalog::Theme *theme = themes.find(wanted)) {
        ThemePalette p = ThemePalette::fromMap(theme->colors, theme->styleGroup == 1);
        p.dark = theme->styleGroup == 1;
        return p;
    }
    if (!key.isEmpty() && key != config.themeKey)
        return themeColors(QString());
    ThemePalette p = ThemePalette::forMode(0, config.themeAccent);
    p.dark = false;
    return p;
}

void ThemeService::applyGeneralChrome(QWidget *widget)
{
    if (!widget)
        return;
    for (QWidget *a = widget->parentWidget(); a; a = a->parentWidget()) {
        if (a->styleSheet().isEmpty())
            continue;
        const ThemePalette colors = themeColors(QString());
        const QString sheet = appstyle::styleSheet(colors);
        if (widget->styleSheet() == sheet)
            return;
        widget->setProperty("zuGeneralChromeSet", true);
        widget->setPalette(appstyle::palette(colors));
        widget->setStyleSheet(sheet);
        return;
    }
    if (widget->property("zuGeneralChromeSet").toBool()) {
        widget->setProperty("zuGeneralChromeSet", false);
        widget->setStyleSheet(QString());
        widget->setPalette(QPalette());
    }
}

void ThemeService::attachGeneralChrome(QWidget *widget)
{
    if (!widget)
        return;
    applyGeneralChrome(widget);
    if (widget->property("zuGeneralChromeWatch").toBool())
        return;
    widget->setProperty("zuGeneralChromeWatch", true);
    QPointer<QWidget> guard(widget);
    connect(&AppConfig::instance(), &AppConfig::changed, widget, [this, guard] {
        if (guard)
            applyGeneralChrome(guard);
    });
}

void ThemeService::setContentDark(int dark)
{
    FontConfig::instance().setAppDark(dark == 1);
    MarkdownStyle::instance().setDark(dark);
}

void ThemeService::applyConfiguredTheme()
{
    const ThemePalette colors = themeColors(QString());
    applyToApplication(colors);
    setContentDark(colors.dark ? 1 : 0);
}

void ThemeService::installApplicationTheme()
{
    applyConfiguredTheme();
    connect(&AppConfig::instance(), &AppConfig::changed, qApp, [this] { applyConfiguredTheme(); });
}
