#pragma once

// Hands the spelling settings to the process-wide spell checker; the code and Markdown
// editors run it whenever they apply the settings.
namespace spellconfig {

// On the first run: the installed-dictionaries folder and the personal dictionary kept under
// "personalDict". On every run: the languages and the switch, then a background load.
void syncSpellFromConfig();

} // namespace spellconfig
