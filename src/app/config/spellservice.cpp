#include "app/config/spellservice.h"

#include "app/store/apppaths.h"
#include "app/runtime/inflight.h"
#include "platform/nativefs.h"
#include "platform/systemdictionaries.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTimer>

#include <hunspell/hunspell.hxx>

#include <algorithm>

namespace {

bool skipsDictionary(const QString &word)
{
    if (word.size() <= 1)
        return true;
    return std::any_of(
        word.begin(), word.end(), [](QChar c) { return c.isDigit() || c == QLatin1Char('_'); });
}

} // namespace

SpellService &SpellService::instance()
{
    static SpellService service;
    return service;
}

SpellService::SpellService()
    : m_now([] { return QDateTime::currentMSecsSinceEpoch(); })
{}

SpellService::~SpellService()
{
    if (m_preload.joinable())
        m_preload.join();
}

QString SpellService::appDictFolder() const
{
    return apppaths::appDir() + QStringLiteral("/data/dictionaries");
}

QStringList SpellService::loadedLanguages() const
{
    QStringList out;
    for (const QString &lang : m_languages) {
        if (m_dicts.contains(lang))
            out.append(lang);
    }
    return out;
}

std::shared_ptr<Hunspell> SpellService::loadDict(const QString &language,
                                                 const QString &installedFolder,
                                                 const QString &appDictFolder)
{
    QStringList folders{installedFolder, appDictFolder};
    folders += systemdictionaries::folders();
    for (const QString &folder : std::as_const(folders)) {
        if (folder.isEmpty())
            continue;
        const QString aff = folder + QLatin1Char('/') + language + QStringLiteral(".aff");
        const QString dic = folder + QLatin1Char('/') + language + QStringLiteral(".dic");
        if (!QFileInfo::exists(aff) || !QFileInfo::exists(dic))
            continue;
        const QByteArray affPath = nativefs::libraryPath(aff).toUtf8();
        const QByteArray dicPath = nativefs::libraryPath(dic).toUtf8();
        return std::make_shared<Hunspell>(affPath.constData(), dicPath.constData());
    }
    return nullptr;
}

void SpellService::touch()
{
    m_lastUse = m_now();
    if (!enabled)
        return;
    if (!m_idleTimer) {
        m_idleTimer = new QTimer(this);
        m_idleTimer->setInterval(kIdleTickMs);
        connect(m_idleTimer, &QTimer::timeout, this, &SpellService::checkIdle);
    }
    if (!m_idleTimer->isActive())
        m_idleTimer->start();
}

void SpellService::checkIdle()
{
    if (!m_loaded || m_loading) {
        if (m_idleTimer)
            m_idleTimer->stop();
        return;
    }
    if (m_now() - m_lastUse < kIdleMs)
        return;
    m_dicts.clear();
    m_cache.clear();
    m_loaded = false;
    m_reloadOnUse = true;
    if (m_idleTimer)
        m_idleTimer->stop();
}

void SpellService::loadPersonal()
{
    if (m_personalLoaded)
        return;
    if (m_loader) {
        const QStringList words = m_loader();
        for (const QString &w : words)
            m_personal.insert(w);
    }
    m_personalLoaded = true;
}

void SpellService::loadNow()
{
    if (m_loaded)
        return;
    m_loaded = true;
    const QString appFolder = appDictFolder();
    for (const QString &lang : std::as_const(m_languages)) {
        if (m_dicts.contains(lang))
            continue;
        std::shared_ptr<Hunspell> dict;
        inflight::runLabelled("SpellService::loadDict",
                              [&] { dict = loadDict(lang, m_installedFolder, appFolder); });
        if (dict)
            m_dicts.insert(lang, dict);
    }
}

bool SpellService::isCorrect(const QString &word)
{
    if (skipsDictionary(word))
        return true;
    touch();
    loadPersonal();
    if (m_personal.contains(word))
        return true;
    const auto cached = m_cache.constFind(word);
    if (cached != m_cache.constEnd())
        return cached.value();
    if (m_loading)
        return true;
    if (m_reloadOnUse) {
        preload();
        return true;
    }
    if (!m_loaded)
        loadNow();
    if (m_dicts.isEmpty())
        return true;
    const std::string utf8 = word.toStdString();
    bool correct = false;
    for (const QString &lang : std::as_const(m_languages)) {
        const auto dict = m_dicts.value(lang);
        if (dict && dict->spell(utf8)) {
            correct = true;
            break;
        }
    }
    if (m_cache.size() > kCacheLimit)
        m_cache.clear();
    m_cache.insert(word, correct);
    return correct;
}

QStringList SpellService::suggest(const QString &word, int maximum)
{
    touch();
    if (m_loading)
        return {};
    if (m_reloadOnUse) {
        preload();
        return {};
    }
    if (!m_loaded)
        loadNow();
    QStringList out;
    if (maximum <= 0)
        return out;
    const std::string utf8 = word.toStdString();
    for (const QString &lang : std::as_const(m_languages)) {
        const auto dict = m_dicts.value(lang);
        if (!dict)
            continue;
        for (const std::string &s : dict->suggest(utf8)) {
            const QString text = QString::fromStdString(s);
            if (!out.contains(text))
                out.append(text);
            if (out.size() >= maximum)
                return out;
        }
    }
    return out;
}

void SpellService::addToPersonalDictionary(const QString &word)
{
    loadPersonal();
    if (m_personal.contains(word))
        return;
    m_personal.insert(word);
    m_cache.insert(word, true);
    if (m_saver) {
        QStringList words(m_personal.begin(), m_personal.end());
        std::sort(words.begin(), words.end(), [](const QString &a, const QString &b) {
            return QString::compare(a, b, Qt::CaseSensitive) < 0;
        });
        m_saver(words);
    }
}

void SpellService::resetDictionaries()
{
    ++m_generation;
    m_dicts.clear();
    m_loaded = false;
    m_cache.clear();
}

void SpellService::setLanguages(const QStringList &languages)
{
    if (languages == m_languages)
        return;
    m_languages = languages;
    resetDictionaries();
}

void SpellService::setInstalledFolder(const QString &path)
{
    if (path == m_installedFolder)
        return;
    m_installedFolder = path;
    resetDictionaries();
}

void SpellService::setPersonalDictionaryIo(std::function<QStringList()> loader,
                                           std::function<void(const QStringList &)> saver)
{
    m_loader = std::move(loader);
    m_saver = std::move(saver);
    m_personalLoaded = false;
    m_cache.clear();
}

void SpellService::preload()
{
    if (!enabled || m_loaded || m_loading)
        return;
    if (m_preload.joinable())
        m_preload.join();
    m_loading = true;
    const QString appFolder = appDictFolder();
    const QString installed = m_installedFolder;
    const QStringList languages = m_languages;
    const quint64 generation = m_generation;
    m_preload = std::thread([this, appFolder, installed, languages, generation] {
        Table table;
        inflight::runLabelled("SpellService::preload", [&] {
            for (const QString &lang : languages) {
                std::shared_ptr<Hunspell> dict;
                inflight::runLabelled("SpellService::loadDict",
                                      [&] { dict = loadDict(lang, installed, appFolder); });
                if (dict)
                    table.insert(lang, dict);
            }
        });
        // Handed back whatever happened, so the service never stays in the loading state.
        QMetaObject::invokeMethod(
            this,
            [this, generation, table] { installLoaded(generation, table); },
            Qt::QueuedConnection);
    });
}

void SpellService::installLoaded(quint64 generation, const Table &table)
{
    if (generation != m_generation) {
        m_loading = false;
        m_reloadOnUse = true;
        preload();
        return;
    }
    for (auto it = table.begin(); it != table.end(); ++it)
        m_dicts.insert(it.key(), it.value());
    m_loaded = true;
    m_loading = false;
    m_reloadOnUse = false;
    m_cache.clear();
    emit dictionariesLoaded();
}
