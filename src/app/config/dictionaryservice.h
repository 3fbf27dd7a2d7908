#pragma once

#include "app/catalogs/dictionarycatalog.h"

#include <QObject>
#include <QSet>

class RemoteCatalog;

// Which spelling dictionaries exist (the manifest), which are installed, and the download of
// more into the profile.
class DictionaryService : public QObject
{
    Q_OBJECT

public:
    static DictionaryService &instance();

    RemoteCatalog *remote() const { return m_remote; }
    dictionarycatalog::Catalog catalog() const;
    QString installDir() const;
    QString builtinDir() const;
    // Codes with both files in the install folder, the built-in folder or a system folder.
    QSet<QString> installedLanguages() const;
    bool isBuiltIn(const QString &code) const;
    void download(const QString &code);
    bool remove(const QString &code);
    bool isDownloading(const QString &code) const { return m_inProgress.contains(code); }

    // The time limit of a package download (120000 ms unless changed).
    void setDownloadTimeoutMs(int ms) { m_downloadTimeoutMs = ms; }

    // Takes the code's .aff and .dic out of a ZIP package into `installDir`; empty on
    // success, else the user's error text.
    static QString
    installPackage(const QString &packagePath, const QString &code, const QString &installDir);

    static bool acceptBody(const QByteArray &body);
    static constexpr qint64 kMaxPackageBytes = 52428800;

signals:
    void manifestUpdated();
    void installedChanged();
    void downloadFinished(const QString &code, bool ok, const QString &error);

private:
    DictionaryService();
    void applyDownload(const QString &code, const QString &error);

    RemoteCatalog *m_remote = nullptr;
    QSet<QString> m_inProgress;
    int m_downloadTimeoutMs = 120000;
};
