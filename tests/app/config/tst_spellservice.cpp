#include "app/config/appconfig.h"
#include "app/config/dictionaryservice.h"
#include "app/config/spellconfig.h"
#include "app/config/spellservice.h"
#include "app/store/store.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// Uses Debian's pt_BR and en_US Hunspell dictionaries from the system folder.
class TestSpellService : public QObject
{
    Q_OBJECT

    QTemporaryDir m_profile;

    static QString letters(int n)
    {
        QString w;
        do {
            w.prepend(QChar(u'a' + n % 26));
            n /= 26;
        } while (n > 0);
        return QStringLiteral("qz") + w;
    }

private slots:
    void initTestCase()
    {
        if (!QFile::exists(QStringLiteral("/usr/share/hunspell/pt_BR.dic"))
            || !QFile::exists(QStringLiteral("/usr/share/hunspell/en_US.dic")))
            QSKIP("the hunspell-pt-br and hunspell-en-us packages are not installed");
        qputenv("ORVELLE_PROFILE_DIR", m_profile.path().toUtf8());
        QCoreApplication::setApplicationName(QStringLiteral("Orvelle"));
        QCoreApplication::setOrganizationName(QStringLiteral("Orvelle"));
    }

    void settingsReachTheProcessWideService()
    {
        Store::instance().setStringList(QStringLiteral("personalDict"), {QStringLiteral("Zuzu")});
        AppConfig::instance().setSpelling(true, {QStringLiteral("en_US")});
        spellconfig::syncSpellFromConfig();
        SpellService &s = SpellService::instance();
        QCOMPARE(s.installedFolder(), DictionaryService::instance().installDir());
        QCOMPARE(s.languages(), QStringList({QStringLiteral("en_US")}));
        QVERIFY(s.enabled);
        QVERIFY(s.isLoading());
        QSignalSpy loaded(&s, &SpellService::dictionariesLoaded);
        QVERIFY(loaded.wait(30000));
        QVERIFY(s.isCorrect(QStringLiteral("Zuzu")));
        s.addToPersonalDictionary(QStringLiteral("Abacaxi"));
        QCOMPARE(Store::instance().stringList(QStringLiteral("personalDict")),
                 QStringList({QStringLiteral("Abacaxi"), QStringLiteral("Zuzu")}));
    }

    void wordsThatNeedNoDictionary()
    {
        SpellService s;
        int loads = 0;
        s.setPersonalDictionaryIo(
            [&] {
                ++loads;
                return QStringList();
            },
            {});
        for (const char *w : {"a", "x1", "snake_case", "2024", "a٣b"})
            QVERIFY2(s.isCorrect(QString::fromUtf8(w)), w);
        QCOMPARE(loads, 0);
        QVERIFY(!s.isLoaded());
    }

    void checksAndSuggestsSynchronouslyWhenDisabled()
    {
        SpellService s;
        s.setLanguages({QStringLiteral("pt_BR"), QStringLiteral("en_US")});
        s.preload(); // not enabled: nothing starts
        QVERIFY(!s.isLoading());
        QVERIFY(s.isCorrect(QStringLiteral("casa")));
        QVERIFY(s.isLoaded());
        QCOMPARE(s.loadedLanguages(),
                 QStringList({QStringLiteral("pt_BR"), QStringLiteral("en_US")}));
        QVERIFY(s.isCorrect(QStringLiteral("ação")));
        QVERIFY(s.isCorrect(QStringLiteral("house")));
        QVERIFY(!s.isCorrect(QStringLiteral("cazza")));
        const QStringList suggestions = s.suggest(QStringLiteral("caza"), 5);
        QVERIFY(!suggestions.isEmpty());
        QVERIFY(suggestions.size() <= 5);
        QVERIFY2(suggestions.contains(QStringLiteral("casa")), qPrintable(suggestions.join(',')));
        QCOMPARE(s.suggest(QStringLiteral("caza"), 1).size(), 1);
    }

    void missingDictionaryLetsEverythingPass()
    {
        SpellService s;
        s.setLanguages({QStringLiteral("zz_ZZ")});
        QVERIFY(s.isCorrect(QStringLiteral("qwrtzp")));
        QVERIFY(s.suggest(QStringLiteral("qwrtzp"), 8).isEmpty());
        QCOMPARE(s.cacheSize(), 0);
    }

    void personalDictionary()
    {
        SpellService s;
        QStringList saved;
        int saves = 0;
        s.setPersonalDictionaryIo([] { return QStringList{QStringLiteral("Zeta")}; },
                                  [&](const QStringList &words) {
                                      saved = words;
                                      ++saves;
                                  });
        QVERIFY(!s.isCorrect(QStringLiteral("Orvelle")));
        s.addToPersonalDictionary(QStringLiteral("Orvelle"));
        QVERIFY(s.isCorrect(QStringLiteral("Orvelle")));
        QCOMPARE(saved, QStringList({QStringLiteral("Orvelle"), QStringLiteral("Zeta")}));
        s.addToPersonalDictionary(QStringLiteral("Orvelle"));
        QCOMPARE(saves, 1);
        QVERIFY(s.isCorrect(QStringLiteral("Zeta")));
        QVERIFY(!s.suggest(QStringLiteral("Orvele"), 8).contains(QStringLiteral("Orvelle")));
    }

    // A change of languages while a preload runs drops that load and starts another.
    void backgroundLoadRestartsOnChange()
    {
        SpellService s;
        s.enabled = true;
        QSignalSpy loaded(&s, &SpellService::dictionariesLoaded);
        s.preload();
        QVERIFY(s.isLoading());
        QVERIFY(s.isCorrect(QStringLiteral("cazza"))); // passes while loading, not cached
        QVERIFY(s.suggest(QStringLiteral("cazza"), 5).isEmpty());
        s.setLanguages({QStringLiteral("en_US")});
        QVERIFY(loaded.wait(30000));
        QCOMPARE(loaded.size(), 1);
        QVERIFY(s.isLoaded());
        QCOMPARE(s.loadedLanguages(), QStringList({QStringLiteral("en_US")}));
        QVERIFY(!s.isCorrect(QStringLiteral("cazza")));
        QVERIFY(!s.isCorrect(QStringLiteral("ação")));
        QTest::qWait(50);
        QCOMPARE(loaded.size(), 1);
    }

    void idleUnloadAndReload()
    {
        SpellService s;
        qint64 now = 1000000;
        s.setClock([&] { return now; });
        s.enabled = true;
        s.setLanguages({QStringLiteral("en_US")});
        QVERIFY(!s.isCorrect(QStringLiteral("housse")));
        now += SpellService::kIdleMs - 1;
        s.checkIdle();
        QVERIFY(s.isLoaded());
        now += 1;
        s.checkIdle();
        QVERIFY(!s.isLoaded());
        QVERIFY(s.reloadOnUse());
        QCOMPARE(s.cacheSize(), 0);

        QSignalSpy loaded(&s, &SpellService::dictionariesLoaded);
        QVERIFY(s.isCorrect(QStringLiteral("housse"))); // passes while it reloads
        QVERIFY(s.isLoading());
        QVERIFY(loaded.wait(30000));
        QVERIFY(!s.reloadOnUse());
        QVERIFY(!s.isCorrect(QStringLiteral("housse")));
    }

    void cacheIsEmptiedWholeWhenFull()
    {
        SpellService s;
        s.setLanguages({QStringLiteral("en_US")});
        for (int i = 0; i <= SpellService::kCacheLimit; ++i)
            s.isCorrect(letters(i));
        QCOMPARE(s.cacheSize(), SpellService::kCacheLimit + 1);
        s.isCorrect(QStringLiteral("house"));
        QCOMPARE(s.cacheSize(), 1);
    }
};

QTEST_GUILESS_MAIN(TestSpellService)
#include "tst_spellservice.moc"
