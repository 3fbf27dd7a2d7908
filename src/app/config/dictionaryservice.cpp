#include "app/config/dictionaryservice.h"

#include "ai/httpclient.h"
#include "app/store/apppaths.h"
#include "app/runtime/inflight.h"
#include "app/catalogs/remotecatalog.h"
#include "app/files/ziparchive.h"
#include "platform/savefile.h"
#include "platform/systemdictionaries.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryFile>

namespace {

QString clientErrorText(const QString &error)
{
    if (error == QLatin1String("download timed out"))
        return DictionaryService::tr("O download demorou demais e foi interrompido.");
    if (error == QLatin1String("download cancelled"))
        return DictionaryService::tr("O download foi cancelado.");
    if (error.startsWith(QLatin1String("download exceeds the size limit")))
        return DictionaryService::tr("O arquivo baixado passa do tamanho permitido.");
    return DictionaryService::tr("Falha no download: %1").arg(error);
}

void addInstalled(const QString &folder, QSet<QString> *out)
{
    const QDir dir(folder);
    if (!dir.exists())
        return;
    const QStringList dics = dir.entryList({QStringLiteral("*.dic")}, QDir::Files);
    for (const QString &name : dics) {
        const QString stem = name.left(name.size() - 4);
        if (dir.exists(stem + QStringLiteral(".aff")))
            out->insert(stem);
    }
}

} // namespace

DictionaryService &DictionaryService::instance()
{
    static DictionaryService *const service = new DictionaryService;
    return *service;
}

DictionaryService::DictionaryService()
    : m_remote(new RemoteCatalog(QStringLiteral("/catalog/dictionaries.json"),
                                 QStringLiteral("dictCatalog"),
                                 &DictionaryService::acceptBody,
                                 604800000,
                                 this))
{
    m_remote->setPublishedSha(RemoteCatalog::feedChecksum(QStringLiteral("dictionaries.json")));
    connect(m_remote, &RemoteCatalog::updated, this, &DictionaryService::manifestUpdated);
}

bool DictionaryService::acceptBody(const QByteArray &body)
{
    return !dictionarycatalog::parse(body).dictionaries.isEmpty();
}

dictionarycatalog::Catalog DictionaryService::catalog() const
{
    return dictionarycatalog::load(m_remote->cachedJson());
}

QString DictionaryService::installDir() const
{
    return apppaths::profileDir() + QStringLiteral("/dictionaries");
}

QString DictionaryService::builtinDir() const
{
    return apppaths::appDir() + QStringLiteral("/data/dictionaries");
}

QSet<QString> DictionaryService::installedLanguages() const
{
    QSet<QString> out;
    addInstalled(installDir(), &out);
    addInstalled(builtinDir(), &out);
    for (const QString &folder : systemdictionaries::folders())
        addInstalled(folder, &out);
    return out;
}

bool DictionaryService::isBuiltIn(const QString &code) const
{
    const QDir dir(builtinDir());
    return dir.exists(code + QStringLiteral(".dic")) && dir.exists(code + QStringLiteral(".aff"));
}

void DictionaryService::download(const QString &code)
{
    if (m_inProgress.contains(code))
        return;
    const dictionarycatalog::Catalog known = catalog();
    const dictionarycatalog::Dictionary *entry = known.find(code);
    if (!entry || entry->url.isEmpty()) {
        emit downloadFinished(code, false, tr("Idioma sem download disponível."));
        return;
    }
    m_inProgress.insert(code);
    const QString url = RemoteCatalog::resolve(entry->url);
    const QString folder = installDir();
    const int timeoutMs = m_downloadTimeoutMs;
    QPointer<DictionaryService> guard(this);

    const bool started = inflight::start("DictionaryService::download", [=] {
        QString error;
        const bool ran = inflight::runLabelled("DictionaryService::download", [&] {
            // A private file of our own: a fixed name in the shared temporary folder could be
            // planted or read by another local user.
            QTemporaryFile package(QDir::tempPath() + QStringLiteral("/orvelle_dict_XXXXXX.zip"));
            if (!package.open()) {
                error = clientErrorText(package.errorString());
                return;
            }
            const QString clientError = HttpClient::download(
                url, &package, kMaxPackageBytes, timeoutMs, HttpEngine::Automatic);
            if (!clientError.isEmpty()) {
                error = clientErrorText(clientError);
                return;
            }
            if (!package.flush()) {
                error = clientErrorText(package.errorString());
                return;
            }
            error = installPackage(package.fileName(), code, folder);
        });
        if (!ran)
            error = DictionaryService::tr("Falha ao instalar o dicionário.");
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, code, error] {
                if (guard)
                    guard->applyDownload(code, error);
            },
            Qt::QueuedConnection);
    });
    if (!started)
        applyDownload(code, DictionaryService::tr("Falha ao instalar o dicionário."));
}

void DictionaryService::applyDownload(const QString &code, const QString &error)
{
    m_inProgress.remove(code);
    const bool ok = error.isEmpty();
    if (ok)
        emit installedChanged();
    emit downloadFinished(code, ok, error);
}

QString DictionaryService::installPackage(const QString &packagePath,
                                          const QString &code,
                                          const QString &installDir)
{
    ZipArchive zip;
    if (!zip.openReadOnly(packagePath))
        return DictionaryService::tr("O arquivo baixado não é um .zip válido.");
    const QString affName = code + QStringLiteral(".aff");
    const QString dicName = code + QStringLiteral(".dic");
    QByteArray aff;
    QByteArray dic;
    for (const ArchiveEntry &e : zip.entries()) {
        if (e.isDir)
            continue;
        const QString base = e.name.mid(e.name.lastIndexOf(QLatin1Char('/')) + 1);
        if (base == affName)
            aff = zip.read(e.name);
        else if (base == dicName)
            dic = zip.read(e.name);
    }
    if (aff.isNull() || dic.isNull())
        return DictionaryService::tr("O pacote baixado não traz os arquivos do dicionário (%1).")
            .arg(affName + QStringLiteral(", ") + dicName);
    QDir().mkpath(installDir);

    SaveFile affFile(QDir(installDir).filePath(affName));
    SaveFile dicFile(QDir(installDir).filePath(dicName));
    QString ignored;
    auto cannotWrite = [](const QString &name) {
        return DictionaryService::tr("Não foi possível gravar %1.").arg(name);
    };
    if (!affFile.open(&ignored) || !affFile.write(aff.constData(), aff.size(), &ignored))
        return cannotWrite(affName);
    if (!dicFile.open(&ignored) || !dicFile.write(dic.constData(), dic.size(), &ignored))
        return cannotWrite(dicName);
    if (!affFile.commit(&ignored))
        return cannotWrite(affName);
    if (!dicFile.commit(&ignored))
        return cannotWrite(dicName);
    return QString();
}

bool DictionaryService::remove(const QString &code)
{
    // The code becomes a file name: anything but a dictionary code could reach other files.
    if (!dictionarycatalog::isValidCode(code) || isBuiltIn(code))
        return false;
    bool removed = false;
    const QDir dir(installDir());
    for (const QString &name : {code + QStringLiteral(".aff"), code + QStringLiteral(".dic")}) {
        if (dir.exists(name) && QFile::remove(dir.filePath(name)))
            removed = true;
    }
    if (removed)
        emit installedChanged();
    return removed;
}
