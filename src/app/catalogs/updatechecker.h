#pragma once

#include "app/catalogs/updatefeed.h"

#include <QObject>

class RemoteCatalog;

// Reads the release feed "latest.json" and tells when a newer version than this one exists.
// The feed also publishes the checksums that the catalogues are fetched and checked against.
class UpdateChecker : public QObject
{
    Q_OBJECT

public:
    static UpdateChecker &instance();
    static constexpr const char *kCurrentVersion = "0.11.0";

    RemoteCatalog *remote() const { return m_remote; }
    bool hasUpdate() const { return !m_latest.version.isEmpty(); }
    updatefeed::Entry latest() const { return m_latest; }
    void evaluate();

    // Hands the checksums of the cached feed to the five catalogues, which fetch only what
    // changed.
    static void syncCatalogs();

    static bool acceptBody(const QByteArray &body);

signals:
    void updateAvailable(const QString &version, const QString &url);
    void feedUpdated();

private:
    UpdateChecker();

    RemoteCatalog *m_remote = nullptr;
    updatefeed::Entry m_latest;
};
