#pragma once

#include "app/catalogs/toolcatalog.h"

#include <QObject>

class RemoteCatalog;

// Keeps the server copy of the tool catalogue ("toolCatalog") with its detached signature.
class ToolCatalogService : public QObject
{
    Q_OBJECT

public:
    static ToolCatalogService &instance();

    RemoteCatalog *remote() const { return m_remote; }
    // The built-in catalogue with the cached server copy on top.
    toolcatalog::Catalog catalog(const QString &language) const;

    // A fetched copy is kept only when it holds at least one tool row.
    static bool acceptBody(const QByteArray &body);

signals:
    void catalogUpdated();

private:
    ToolCatalogService();

    RemoteCatalog *m_remote = nullptr;
};
