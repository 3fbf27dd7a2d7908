#include "app/catalogs/updatechecker.h"

#include "app/themes/codethemeservice.h"
#include "app/config/dictionaryservice.h"
#include "app/themes/mdthemeservice.h"
#include "app/catalogs/remotecatalog.h"
#include "app/themes/themeservice.h"
#include "app/catalogs/toolcatalogservice.h"

UpdateChecker &UpdateChecker::instance()
{
    static UpdateChecker *const checker = new UpdateChecker;
    return *checker;
}

UpdateChecker::UpdateChecker()
    : m_remote(new RemoteCatalog(QStringLiteral("/catalog/latest.json"),
                                 QStringLiteral("updateCheck"),
                                 &UpdateChecker::acceptBody,
                                 86400000,
                                 this))
{
    connect(m_remote, &RemoteCatalog::updated, this, &UpdateChecker::evaluate);
    connect(m_remote, &RemoteCatalog::updated, this, &UpdateChecker::feedUpdated);
    evaluate();
}

bool UpdateChecker::acceptBody(const QByteArray &body)
{
    return !updatefeed::parse(body).version.isEmpty();
}

void UpdateChecker::evaluate()
{
    const updatefeed::Entry release = updatefeed::parse(m_remote->cachedJson());
    if (!release.version.isEmpty()
        && updatefeed::isNewer(QString::fromLatin1(kCurrentVersion), release.version)) {
        m_latest = release;
        emit updateAvailable(release.version, release.url);
        return;
    }
    m_latest = updatefeed::Entry();
}

void UpdateChecker::syncCatalogs()
{
    const QHash<QString, QString> sums
        = updatefeed::catalogHashes(instance().remote()->cachedJson());
    ToolCatalogService::instance().remote()->syncToSha(sums.value(QStringLiteral("tools.json")));
    DictionaryService::instance().remote()->syncToSha(
        sums.value(QStringLiteral("dictionaries.json")));
    ThemeService::instance().remote()->syncToSha(sums.value(QStringLiteral("themes.json")));
    CodeThemeService::instance().remote()->syncToSha(
        sums.value(QStringLiteral("code-themes.json")));
    MdThemeService::instance().remote()->syncToSha(
        sums.value(QStringLiteral("markdown-themes.json")));
}
