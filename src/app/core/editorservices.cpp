#include "app/core/editorservices.h"

#include "app/config/appconfig.h"
#include "app/config/fontconfig.h"
#include "app/config/spellconfig.h"
#include "app/config/spellservice.h"
#include "editors/code/codeeditorsettingssource.h"
#include "editors/markdown/markdownhost.h"

#include <QJsonObject>

namespace editorservices {

namespace {

QList<QColor> toList(const SyntaxColors &s)
{
    return QList<QColor>(s.colors.begin(), s.colors.end());
}

void pushCodeEditorSettings()
{
    const AppConfig &c = AppConfig::instance();
    const FontConfig &f = FontConfig::instance();
    CodeEditorSettings s = CodeEditorSettingsSource::instance().settings();
    s.config.spellEnabled = c.spellEnabled;
    s.config.spellLanguages = c.spellLanguages;
    s.config.rulers = c.editorRulers;
    s.config.bracketPairColors = c.bracketPairColors;
    s.config.typewriterScroll = c.typewriterScroll;
    s.config.minimap = c.minimap;
    s.config.stickyScroll = c.stickyScroll;
    s.config.indentUseTabs = c.indentUseTabs;
    s.config.indentWidth = c.indentWidth;
    s.config.indentDetect = c.indentDetect;
    s.config.editorConfigEnabled = c.editorConfigEnabled;
    s.config.lineNumbers = c.lineNumbers;
    s.trimTrailingOnSave = c.trimTrailingOnSave;
    s.ensureFinalNewlineOnSave = c.ensureFinalNewlineOnSave;
    s.smartIndent = c.smartIndent;
    s.autoCloseBrackets = c.autoCloseBrackets;
    s.completeKeywords = c.completeKeywords;
    s.snippetTabExpand = c.snippetTabExpand;
    s.font = f.font();
    s.contentMode = f.appDark() ? 1 : 0;
    s.lightText = f.textColor(0);
    s.darkText = f.textColor(1);
    s.lightPaper = f.paperColor(0);
    s.darkPaper = f.paperColor(1);
    s.lightSyntax = toList(f.syntaxColors(0));
    s.darkSyntax = toList(f.syntaxColors(1));
    CodeEditorSettingsSource::instance().setSettings(s);
}

} // namespace

void install()
{
    MarkdownHost &md = MarkdownHost::instance();
    // One serialised copy per configuration change, not one per key read.
    static QJsonObject document = AppConfig::instance().toJson();
    md.configSource = [](const QString &key) {
        return document.value(key).toVariant();
    };
    md.syntaxColorSource = [](int mode) {
        return toList(FontConfig::instance().syntaxColors(mode));
    };
    md.spellChecker = [](const QString &word) {
        return SpellService::instance().isCorrect(word);
    };
    md.spellConfigurer = [](const QStringList &, bool) {
        spellconfig::syncSpellFromConfig();
    };

    QObject::connect(&AppConfig::instance(), &AppConfig::changed, &md, [] {
        document = AppConfig::instance().toJson();
        pushCodeEditorSettings();
        spellconfig::syncSpellFromConfig();
        emit MarkdownHost::instance().configChanged();
    });
    QObject::connect(&FontConfig::instance(), &FontConfig::changed, &md, [] {
        pushCodeEditorSettings();
        emit MarkdownHost::instance().fontConfigChanged();
    });
    pushCodeEditorSettings();
    spellconfig::syncSpellFromConfig();
}

} // namespace editorservices
