#include "app/codethemeservice.h"

#include "app/store.h"

#include <QJsonArray>
#include <QJsonDocument>

CodeThemeService &CodeThemeService::instance()
{
    static CodeThemeService *const service = new CodeThemeService;
    return *service;
}

codethemes::Catalog CodeThemeService::catalog() const
{
    const QByteArray remote
        = Store::instance().value(QStringLiteral("codeThemeCatalog:json")).toString().toUtf8();
    return codethemes::load(remote);
}

QList<codethemes::Theme> CodeThemeService::userPresets() const
{
    const QString text
        = Store::instance().value(QStringLiteral("codeStyle/userPresets")).toString();
    return codethemes::parse(text.toUtf8()).themes;
}

void CodeThemeService::saveUserPreset(const codethemes::Theme &theme)
{
    codethemes::Theme t = theme;
    if (t.key.isEmpty())
        t.key = QStringLiteral("user:") + t.name;
    QList<codethemes::Theme> presets = userPresets();
    bool replaced = false;
    for (codethemes::Theme &p : presets) {
        if (p.name.compare(t.name, Qt::CaseInsensitive) == 0) {
            p = t;
            replaced = true;
            break;
        }
    }
    if (!replaced)
        presets.append(t);
    QJsonArray themes;
    for (const codethemes::Theme &p : std::as_const(presets))
        themes.append(codethemes::themeToJson(p));
    const QJsonObject doc{{QStringLiteral("schema"), 1}, {QStringLiteral("themes"), themes}};
    Store::instance().setValue(
        QStringLiteral("codeStyle/userPresets"),
        QString::fromUtf8(QJsonDocument(doc).toJson(QJsonDocument::Compact)));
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
