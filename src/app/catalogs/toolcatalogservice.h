#pragma once

#include "app/catalogs/toolcatalog.h"

#include <QObject>

class RemoteCatalog;

// Keeps the server copy of the tool catalogue ("toolCatalog") and the user's confirmations of
// the program locations that copy names.
class ToolCatalogService : public QObject
{
    Q_OBJECT

public:
    static ToolCatalogService &instance();

    RemoteCatalog *remote() const { return m_remote; }
    // The built-in catalogue with the cached server copy on top.
    toolcatalog::Catalog catalog(const QString &language) const;

    // Records that the user agreed to run the programs where these entries point, and hands
    // the confirmations to the executable resolver.
    void confirmLocations(const QList<toolcatalog::ExternalTool> &tools);

    static bool acceptBody(const QByteArray &body);

signals:
    void catalogUpdated();

private:
    ToolCatalogService();

    RemoteCatalog *m_remote = nullptr;
};
