#include "app/themes/codethemeservice.h"

#include "app/catalogs/remotecatalog.h"
#include "app/store/store.h"
#include "app/themes/themepresets.h"

CodeThemeService &CodeThemeService::instance()
{
    static CodeThemeService *const service = new CodeThemeService;
    return *service;
}

CodeThemeService::CodeThemeService()
    : m_remote(new RemoteCatalog(
        QStringLiteral("/catalog/code-themes.json"),
        QStringLiteral("codeThemeCatalog"),
        [](const QByteArray &body) { return !codethemecatalog::parse(body).themes.isEmpty(); },
        604800000,
        this))
{
    m_remote->setPublishedSha(RemoteCatalog::feedChecksum(QStringLiteral("code-themes.json")));
    connect(m_remote, &RemoteCatalog::updated, this, &CodeThemeService::catalogUpdated);
}

codethemecatalog::Catalog CodeThemeService::catalog() const
{
    return codethemecatalog::load(m_remote->cachedJson());
}

QList<codethemecatalog::Theme> CodeThemeService::userPresets() const
{
    return themepresets::read<codethemecatalog::Theme>(QStringLiteral("codeStyle/userPresets"),
                                                       codethemecatalog::parse);
}

void CodeThemeService::saveUserPreset(const codethemecatalog::Theme &theme)
{
    themepresets::save(QStringLiteral("codeStyle/userPresets"),
                       theme,
                       codethemecatalog::parse,
                       codethemecatalog::themeToJson);
}

QString CodeThemeService::selectedName() const
{
    return Store::instance().value(QStringLiteral("codeStyle/name")).toString();
}

void CodeThemeService::select(const QString &key)
{
    Store::instance().setValue(QStringLiteral("codeStyle/name"), key);
    FontConfig::instance().refreshCustomState();
}

bool CodeThemeService::colorsFor(const QString &key,
                                 SyntaxColors *syntax,
                                 QColor *paper,
                                 QColor *text) const
{
    if (key.isEmpty())
        return false;
    // The user's presets before the catalogue.
    const QList<codethemecatalog::Theme> presets = userPresets();
    const codethemecatalog::Catalog known = catalog();
    const codethemecatalog::Theme *theme = nullptr;
    for (const codethemecatalog::Theme &p : presets) {
        if (p.key == key) {
            theme = &p;
            break;
        }
    }
    if (!theme)
        theme = known.find(key);
    if (!theme)
        return false;
    const FontConfig &fc = FontConfig::instance();
    if (text)
        *text = codethemecatalog::colorOr(theme->colors.text, fc.textColor(2));
    if (paper)
        *paper = codethemecatalog::colorOr(theme->colors.paper, fc.paperColor(2));
    if (syntax)
        syntax->colors = codethemecatalog::syntaxColors(*theme, fc.syntaxColors(2).colors);
    return true;
}
