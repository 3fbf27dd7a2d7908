#include "app/config/configmigrations.h"

#include "app/config/appconfig.h"
#include "app/config/fontconfig.h"
#include "app/store/store.h"
#include "app/themes/themeservice.h"
#include "app/themes/markdownstyle.h"

namespace configmigrations {

namespace {

bool contentStyle(Store &store, QString *)
{
    if (store.value(QStringLiteral("contentStyle/migrated"), false).toBool())
        return true;
    const bool dark = ThemeService::instance().themeColors(QString()).dark;
    FontConfig::instance().migrateContentStyle(dark);
    MarkdownStyle::instance().migrateDarkColors(dark ? 1 : 0);
    store.setValue(QStringLiteral("contentStyle/migrated"), true);
    return true;
}

bool seedApiProviders(Store &store, QString *)
{
    if (store.value(QStringLiteral("apiProviders/seeded"), false).toBool())
        return true;
    AppConfig &config = AppConfig::instance();
    if (config.apiProviders.isEmpty())
        config.setApiProviders(AppConfig::providerTemplates());
    store.setValue(QStringLiteral("apiProviders/seeded"), true);
    return true;
}

bool seedLocalProviders(Store &store, QString *)
{
    if (store.value(QStringLiteral("apiProviders/seedLocal"), false).toBool())
        return true;
    AppConfig &config = AppConfig::instance();
    QList<ApiProvider> copy = config.apiProviders;
    bool appended = false;
    for (const ApiProvider &t : AppConfig::localProviderTemplates()) {
        bool present = false;
        for (const ApiProvider &p : std::as_const(config.apiProviders)) {
            if (p.id == t.id || p.baseUrl.startsWith(t.baseUrl, Qt::CaseInsensitive)) {
                present = true;
                break;
            }
        }
        if (!present) {
            copy.append(t);
            appended = true;
        }
    }
    if (appended)
        config.setApiProviders(copy);
    store.setValue(QStringLiteral("apiProviders/seedLocal"), true);
    return true;
}

const Migration kTable[] = {
    {1, "contentStyle", contentStyle},
    {2, "seedApiProviders", seedApiProviders},
    {3, "seedLocalProviders", seedLocalProviders},
};

} // namespace

bool runTable(Store &store, const Migration *table, int count, int currentVersion, QString *error)
{
    if (store.isReadOnly())
        return true;
    const int stored = store.value(QStringLiteral("schemaVersion"), 0).toInt();
    if (stored >= currentVersion)
        return true;
    for (int i = 0; i < count; ++i) {
        const Migration &m = table[i];
        if (m.number <= stored)
            continue;
        QString stepError;
        if (!m.step(store, &stepError)) {
            const QString text
                = QStringLiteral("migracao '%1' falhou: %2").arg(QLatin1String(m.name), stepError);
            if (error)
                *error = text;
            return false;
        }
        store.setValue(QStringLiteral("schemaVersion"), m.number);
    }
    store.setValue(QStringLiteral("schemaVersion"), currentVersion);
    return true;
}

bool run(Store &store, QString *error)
{
    return runTable(store, kTable, int(std::size(kTable)), kCurrentVersion, error);
}

} // namespace configmigrations
