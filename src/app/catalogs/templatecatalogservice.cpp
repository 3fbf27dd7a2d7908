#include "app/catalogs/templatecatalogservice.h"

#include "academic/docprofile.h"
#include "app/store/store.h"

TemplateCatalogService &TemplateCatalogService::instance()
{
    static TemplateCatalogService *const service
        = new TemplateCatalogService(QStringLiteral("/catalog/templates/"),
                                     QStringLiteral("templateCatalog:"),
                                     &TemplateCatalogService::acceptTemplates);
    return *service;
}

TemplateCatalogService &TemplateCatalogService::profiles()
{
    static TemplateCatalogService *const service
        = new TemplateCatalogService(QStringLiteral("/catalog/document-profiles/"),
                                     QStringLiteral("profileCatalog:"),
                                     &TemplateCatalogService::acceptProfiles);
    return *service;
}

TemplateCatalogService::TemplateCatalogService(const QString &basePath,
                                               const QString &keyPrefix,
                                               RemoteCatalog::Checker checker,
                                               QObject *parent)
    : QObject(parent)
    , m_basePath(basePath)
    , m_keyPrefix(keyPrefix)
    , m_checker(std::move(checker))
{}

bool TemplateCatalogService::acceptTemplates(const QByteArray &body)
{
    return body.size() <= kMaxBodyBytes && !templatecatalog::parse(body).isEmpty();
}

bool TemplateCatalogService::acceptProfiles(const QByteArray &body)
{
    return body.size() <= kMaxBodyBytes && !docprofile::parseCatalog(body).isEmpty();
}

RemoteCatalog *TemplateCatalogService::catalogFor(const QString &language)
{
    const QString file = templatecatalog::fileNameFor(language);
    if (file.isEmpty())
        return nullptr;
    if (RemoteCatalog *existing = m_catalogs.value(language))
        return existing;
    auto *catalog
        = new RemoteCatalog(m_basePath + file, m_keyPrefix + language, m_checker, 86400000, this);
    connect(catalog, &RemoteCatalog::updated, this, [this, language] { emit updated(language); });
    connect(catalog, &RemoteCatalog::failed, this, [this, language](int status) {
        emit failed(language, status);
    });
    m_catalogs.insert(language, catalog);
    return catalog;
}

void TemplateCatalogService::refresh(const QString &language, bool force)
{
    if (RemoteCatalog *catalog = catalogFor(language))
        catalog->refresh(force);
}

QByteArray TemplateCatalogService::cachedJson(const QString &language) const
{
    if (const RemoteCatalog *catalog = m_catalogs.value(language))
        return catalog->cachedJson();
    if (templatecatalog::fileNameFor(language).isEmpty())
        return QByteArray();
    return Store::instance()
        .value(m_keyPrefix + language + QStringLiteral(":json"))
        .toString()
        .toUtf8();
}

bool TemplateCatalogService::hasFetched(const QString &language) const
{
    if (templatecatalog::fileNameFor(language).isEmpty())
        return false;
    return Store::instance()
               .value(m_keyPrefix + language + QStringLiteral(":fetchedAt"))
               .toLongLong()
           > 0;
}

QList<templatecatalog::Template> TemplateCatalogService::templates(const QString &language) const
{
    return templatecatalog::parse(cachedJson(language));
}
