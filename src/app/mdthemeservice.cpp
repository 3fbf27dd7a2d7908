#include "app/mdthemeservice.h"

#include "app/store.h"
#include "editors/markdown/markdownstyle.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>

MdThemeService &MdThemeService::instance()
{
    static MdThemeService *const service = new MdThemeService;
    return *service;
}

mdthemes::Catalog MdThemeService::catalog() const
{
    const QByteArray remote
        = Store::instance().value(QStringLiteral("mdThemeCatalog:json")).toString().toUtf8();
    return mdthemes::load(remote);
}

QList<mdthemes::Theme> MdThemeService::userPresets() const
{
    const QString text
        = Store::instance().value(QStringLiteral("markdownStyle/userPresets")).toString();
    return mdthemes::parse(text.toUtf8()).themes;
}

void MdThemeService::saveUserPreset(const mdthemes::Theme &theme)
{
    mdthemes::Theme t = theme;
    if (t.key.isEmpty())
        t.key = QStringLiteral("user:") + t.name;
    QList<mdthemes::Theme> presets = userPresets();
    bool replaced = false;
    for (mdthemes::Theme &p : presets) {
        if (p.name.compare(t.name, Qt::CaseInsensitive) == 0) {
            p = t;
            replaced = true;
            break;
        }
    }
    if (!replaced)
        presets.append(t);
    QJsonArray themes;
    for (const mdthemes::Theme &p : std::as_const(presets))
        themes.append(mdthemes::themeToJson(p));
    const QJsonObject doc{{QStringLiteral("schema"), 1}, {QStringLiteral("themes"), themes}};
    Store::instance().setValue(
        QStringLiteral("markdownStyle/userPresets"),
        QString::fromUtf8(QJsonDocument(doc).toJson(QJsonDocument::Compact)));
}

QString MdThemeService::selectedName() const
{
    return Store::instance().value(QStringLiteral("markdownStyle/name")).toString();
}

void MdThemeService::select(const QString &key)
{
    Store::instance().setValue(QStringLiteral("markdownStyle/name"), key);
    MarkdownStyle::instance().reloadPreset();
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
    std::optional<mdthemes::Theme> theme;
    for (const mdthemes::Theme &p : userPresets()) {
        if (p.key == key) {
            theme = p;
            break;
        }
    }
    if (!theme)
        theme = catalog().find(key);
    if (!theme)
        return false;
    const MarkdownStyle &style = MarkdownStyle::instance();
    if (colors)
        *colors = mdthemes::colorsFrom(*theme, style.colors(2));
    if (font)
        *font = mdthemes::fontFor(*theme, style.font);
    return true;
}

bool MdThemeService::applyTo(int kind,
                             const QString &key,
                             const mdthemes::Theme &inlineTheme,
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
        MarkdownColors c = mdthemes::colorsFrom(inlineTheme, *colors);
        c.canvasLight = colors->canvasLight;
        c.canvasDark = colors->canvasDark;
        *colors = c;
        *font = mdthemes::fontFor(inlineTheme, *font);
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
    emit refreshRequested();
    return true;
}
