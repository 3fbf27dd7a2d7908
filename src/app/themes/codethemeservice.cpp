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
        [](const QByteArray &body) { return !codethemes::parse(body).themes.isEmpty(); },
        604800000,
        this))
{
    m_remote->setPublishedSha(RemoteCatalog::feedChecksum(QStringLiteral("code-themes.json")));
    connect(m_remote, &RemoteCatalog::updated, this, &CodeThemeService::catalogUpdated);
}

codethemes::Catalog CodeThemeService::catalog() const
{
    return codethemes::load(m_remote->cachedJson());
}

QList<codethemes::Theme> CodeThemeService::userPresets() const
{
    return themepresets::read<codethemes::Theme>(QStringLiteral("codeStyle/userPresets"),
                                                 codethemes::parse);
}

void CodeThemeService::saveUserPreset(const codethemes::Theme &theme)
{
    themepresets::save(
        QStringLiteral("codeStyle/userPresets"), theme, codethemes::parse, codethemes::themeToJson);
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
    std::optional<codethemes::Theme> theme;
    for (const codethemes::Theme &p : userPresets()) {
        if (p.key == key) {
            theme = p;
            break;
        }
    }
    if (!theme)
        theme = catalog().find(key);
    if (!theme)
        return false;
    const FontConfig &fc = FontConfig::instance();
    if (text)
        *text = codethemes::colorOr(theme->text, fc.textColor(2));
    if (paper)
        *paper = codethemes::colorOr(theme->paper, fc.paperColor(2));
    if (syntax)
        syntax->colors = codethemes::syntaxColors(*theme, fc.syntaxColors(2).colors);
    return true;
}
