#include "app/themes/mdthemeservice.h"

#include "app/catalogs/remotecatalog.h"
#include "app/store/store.h"
#include "app/themes/themepresets.h"
#include "app/themes/markdownstyle.h"

#include <QCoreApplication>

MdThemeService &MdThemeService::instance()
{
    static MdThemeService *const service = new MdThemeService;
    return *service;
}

MdThemeService::MdThemeService()
    : m_remote(new RemoteCatalog(
        QStringLiteral("/catalog/markdown-themes.json"),
        QStringLiteral("mdThemeCatalog"),
        [](const QByteArray &body) { return !mdthemecatalog::parse(body).themes.isEmpty(); },
        604800000,
        this))
{
    m_remote->setPublishedSha(RemoteCatalog::feedChecksum(QStringLiteral("markdown-themes.json")));
    connect(m_remote, &RemoteCatalog::updated, this, &MdThemeService::catalogUpdated);
}

mdthemecatalog::Catalog MdThemeService::catalog() const
{
    return mdthemecatalog::load(m_remote->cachedJson());
}

QList<mdthemecatalog::Theme> MdThemeService::userPresets() const
{
    return themepresets::read<mdthemecatalog::Theme>(QStringLiteral("markdownStyle/userPresets"),
                                                     mdthemecatalog::parse);
}

void MdThemeService::saveUserPreset(const mdthemecatalog::Theme &theme)
{
    themepresets::save(QStringLiteral("markdownStyle/userPresets"),
                       theme,
                       mdthemecatalog::parse,
                       mdthemecatalog::themeToJson);
}

QString MdThemeService::selectedName() const
{
    return Store::instance().value(QStringLiteral("markdownStyle/name")).toString();
}

void MdThemeService::select(const QString &key)
{
    Store::instance().setValue(QStringLiteral("markdownStyle/name"), key);
    MarkdownStyle::instance().refreshCustom();
}

QString MdThemeService::builtinDisplayName(const QString &key, const QString &fallback)
{
    if (key == QLatin1String("padrao-light"))
        return QCoreApplication::translate("MdThemeService", "Padrão Light");
    if (key == QLatin1String("padrao-dark"))
        return QCoreApplication::translate("MdThemeService", "Padrão Dark");
    if (key == QLatin1String("serif-book"))
        return QCoreApplication::translate("MdThemeService", "Serifado (Livro)");
    return fallback;
}

bool MdThemeService::themeFor(const QString &key, MarkdownColors *colors, QFont *font) const
{
    if (key.isEmpty())
        return false;
    // The user's presets before the catalogue.
    const QList<mdthemecatalog::Theme> presets = userPresets();
    const mdthemecatalog::Catalog known = catalog();
    const mdthemecatalog::Theme *theme = nullptr;
    for (const mdthemecatalog::Theme &p : presets) {
        if (p.key == key) {
            theme = &p;
            break;
        }
    }
    if (!theme)
        theme = known.find(key);
    if (!theme)
        return false;
    const MarkdownStyle &style = MarkdownStyle::instance();
    if (colors)
        *colors = mdthemecatalog::colorsFrom(*theme, style.colors(2));
    if (font)
        *font = mdthemecatalog::fontFor(*theme, style.font);
    return true;
}

bool MdThemeService::applyTo(int kind,
                             const QString &key,
                             const mdthemecatalog::Theme &inlineTheme,
                             MarkdownColors *colors,
                             QFont *font) const
{
    if (!colors || !font)
        return false;
    if (kind == 1) {
        MarkdownColors c = *colors;
        QFont f = *font;
        if (!themeFor(key, &c, &f))
            return false;
        *colors = c;
        *font = f;
        return true;
    }
    if (kind == 2) {
        MarkdownColors c = mdthemecatalog::colorsFrom(inlineTheme, *colors);
        c.canvasLight = colors->canvasLight;
        c.canvasDark = colors->canvasDark;
        *colors = c;
        *font = mdthemecatalog::fontFor(inlineTheme, *font);
        return true;
    }
    return false;
}

bool MdThemeService::requestTheme(const QString &key)
{
    if (key.isEmpty() || m_requested.contains(key))
        return false;
    m_requested.insert(key);
    if (m_requestMade)
        return false;
    m_requestMade = true;
    m_remote->refresh(true);
    return true;
}
