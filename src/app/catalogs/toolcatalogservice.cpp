#include "app/catalogs/toolcatalogservice.h"

#include "app/catalogs/remotecatalog.h"
#include "app/store/store.h"

namespace {

const char kConfirmedKey[] = "toolCatalog:confirmedLocations";

} // namespace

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
    m_remote->setPublishedSha(RemoteCatalog::feedChecksum(QStringLiteral("tools.json")));
    connect(m_remote, &RemoteCatalog::updated, this, &ToolCatalogService::catalogUpdated);
    const QStringList confirmed = Store::instance().stringList(QLatin1String(kConfirmedKey));
    toolcatalog::setConfirmedLocations(QSet<QString>(confirmed.begin(), confirmed.end()));
}

bool ToolCatalogService::acceptBody(const QByteArray &body)
{
    return toolcatalog::hasToolRows(toolcatalog::parseTools(body, QStringLiteral("en")));
}

toolcatalog::Catalog ToolCatalogService::catalog(const QString &language) const
{
    return toolcatalog::loadTools(m_remote->cachedJson(), language);
}

void ToolCatalogService::confirmLocations(const QList<toolcatalog::ExternalTool> &tools)
{
    Store &store = Store::instance();
    QStringList confirmed = store.stringList(QLatin1String(kConfirmedKey));
    for (const toolcatalog::ExternalTool &t : tools) {
        const QString fp = toolcatalog::locationFingerprint(t);
        if (!confirmed.contains(fp))
            confirmed.append(fp);
    }
    store.setStringList(QLatin1String(kConfirmedKey), confirmed);
    toolcatalog::setConfirmedLocations(QSet<QString>(confirmed.begin(), confirmed.end()));
}
