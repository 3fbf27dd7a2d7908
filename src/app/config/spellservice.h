#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>
#include <thread>

class Hunspell;
class QTimer;

// The process-wide spell checker: one Hunspell dictionary per configured language, loaded in
// the background, with an answer cache and the user's personal words. Dictionaries are freed
// after five minutes without use. GUI thread only.
class SpellService : public QObject
{
    Q_OBJECT

public:
    static SpellService &instance();

    SpellService();
    ~SpellService() override;

    bool isCorrect(const QString &word);
    QStringList suggest(const QString &word, int maximum);
    void addToPersonalDictionary(const QString &word);
    void setLanguages(const QStringList &languages);
    void setInstalledFolder(const QString &path);
    void setPersonalDictionaryIo(std::function<QStringList()> loader,
                                 std::function<void(const QStringList &)> saver);
    void preload();

    // Finds and opens one dictionary: the installed folder, the program's folder, then the
    // folders where the system keeps dictionaries. Null when none holds both files.
    static std::shared_ptr<Hunspell>
    loadDict(const QString &language, const QString &installedFolder, const QString &appDictFolder);

    bool enabled = false;

    QStringList languages() const { return m_languages; }
    QString installedFolder() const { return m_installedFolder; }
    bool isLoaded() const { return m_loaded; }
    bool isLoading() const { return m_loading; }
    bool reloadOnUse() const { return m_reloadOnUse; }
    int cacheSize() const { return int(m_cache.size()); }
    QStringList loadedLanguages() const;
    // The idle check the timer runs; `now` stands in for the clock.
    void checkIdle();
    void setClock(std::function<qint64()> now) { m_now = std::move(now); }

    static constexpr int kCacheLimit = 100000;
    static constexpr qint64 kIdleMs = 300000;
    static constexpr int kIdleTickMs = 60000;

signals:
    void dictionariesLoaded();

private:
    using Table = QHash<QString, std::shared_ptr<Hunspell>>;

    void touch();
    void loadPersonal();
    void loadNow();
    void installLoaded(quint64 generation, const Table &table);
    void resetDictionaries();
    QString appDictFolder() const;

    QStringList m_languages = {QStringLiteral("pt_BR")};
    QString m_installedFolder;
    bool m_loaded = false;
    bool m_loading = false;
    bool m_reloadOnUse = false;
    quint64 m_generation = 0;
    Table m_dicts;
    std::thread m_preload;
    QTimer *m_idleTimer = nullptr;
    qint64 m_lastUse = 0;
    QHash<QString, bool> m_cache;
    QSet<QString> m_personal;
    bool m_personalLoaded = false;
    std::function<QStringList()> m_loader;
    std::function<void(const QStringList &)> m_saver;
    std::function<qint64()> m_now;
};
