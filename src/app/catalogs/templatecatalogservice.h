#pragma once

#include "app/catalogs/remotecatalog.h"
#include "app/catalogs/templatecatalog.h"

#include <QHash>
#include <QObject>

// Per interface language, the server's catalogue of note templates (instance()) or of
// document profiles (profiles()). Nothing of these is built in.
class TemplateCatalogService : public QObject
{
    Q_OBJECT

public:
    static TemplateCatalogService &instance();
    static TemplateCatalogService &profiles();

    // A service whose catalogues live under `basePath` ("/catalog/templates/") and whose
    // settings keys start with `keyPrefix` ("templateCatalog:").
    TemplateCatalogService(const QString &basePath,
                           const QString &keyPrefix,
                           RemoteCatalog::Checker checker,
                           QObject *parent = nullptr);

    RemoteCatalog *catalogFor(const QString &language);
    void refresh(const QString &language, bool force);
    QByteArray cachedJson(const QString &language) const;
    bool hasFetched(const QString &language) const;
    QList<templatecatalog::Template> templates(const QString &language) const;

    static bool acceptTemplates(const QByteArray &body);
    static bool acceptProfiles(const QByteArray &body);
    static constexpr qsizetype kMaxBodyBytes = 524288;

signals:
    void updated(const QString &locale);
    void failed(const QString &locale, int status);

private:
    QString m_basePath;
    QString m_keyPrefix;
    RemoteCatalog::Checker m_checker;
    QHash<QString, RemoteCatalog *> m_catalogs;
};
