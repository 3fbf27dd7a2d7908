#include "app/config/spellconfig.h"

#include "app/config/appconfig.h"
#include "app/config/dictionaryservice.h"
#include "app/config/spellservice.h"
#include "app/store/store.h"

namespace spellconfig {

namespace {

const char kPersonalKey[] = "personalDict";

} // namespace

void syncSpellFromConfig()
{
    SpellService &spell = SpellService::instance();
    static bool once = false;
    if (!once) {
        once = true;
        spell.setInstalledFolder(DictionaryService::instance().installDir());
        spell.setPersonalDictionaryIo(
            [] { return Store::instance().stringList(QLatin1String(kPersonalKey)); },
            [](const QStringList &words) {
                Store::instance().setStringList(QLatin1String(kPersonalKey), words);
            });
    }
    const AppConfig &config = AppConfig::instance();
    spell.setLanguages(config.spellLanguages);
    spell.enabled = config.spellEnabled;
    spell.preload();
}

} // namespace spellconfig
