#include "app/catalogs/toolcatalogservice.h"

#include "app/catalogs/remotecatalog.h"

ToolCatalogService &ToolCatalogService::instance()
{
    static ToolCatalogService *const service = new ToolCatalogService;
    return *service;
}

ToolCatalogService::ToolCatalogService()
    : m_remote(new RemoteCatalog(QStringLiteral("/catalog/tools.json"),
                                 QStringLiteral("toolCatalog"),
                                 &ToolCatalogService::acceptBody,
                                 604800000,
                                 this))
{
    m_remote->setFetchesSignature(true);
    m_remote->setPublishedSha(RemoteCatalog::feedChecksum(QStringLiteral("tools.json")));
    connect(m_remote, &RemoteCatalog::updated, this, &ToolCatalogService::catalogUpdated);
}

bool ToolCatalogService::acceptBody(const QByteArray &body)
{
    return !toolcatalog::parseTools(body, QStringLiteral("en")).isEmpty();
}

toolcatalog::Catalog ToolCatalogService::catalog(const QString &language) const
{
    return toolcatalog::loadTools(m_remote->cachedJson(), language, m_remote->cachedSignature());
}
