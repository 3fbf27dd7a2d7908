#include "app/config/appconfig.h"

#include "app/store/apppaths.h"
#include "app/config/chromeside.h"
#include "app/store/store.h"
#include "app/catalogs/toolcataloglookups.h"
#include "app/catalogs/toolresolver.h"
#include "codeintel/lint/externaltools.h"
#include "codeintel/lspservers.h"
#include "codeintel/runners/scriptrunners.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QLocale>
#include <QMutex>
#include <QMutexLocker>

#include <cmath>

namespace {

const char kDocumentKey[] = "appConfig";

struct BoolKey
{
    const char *key;
    bool AppConfig::*member;
};
struct IntKey
{
    const char *key;
    int AppConfig::*member;
    int (*rule)(int);
};
struct TextKey
{
    const char *key;
    QString AppConfig::*member;
    bool noFallback;
};

const BoolKey kBools[] = {
    {"autosaveEnabled", &AppConfig::autosaveEnabled},
    {"tabReleaseEnabled", &AppConfig::tabReleaseEnabled},
    {"markdownReadingColumn", &AppConfig::markdownReadingColumn},
    {"markdownTypewriter", &AppConfig::markdownTypewriter},
    {"markdownInputRules", &AppConfig::markdownInputRules},
    {"gitAutoCommit", &AppConfig::gitAutoCommit},
    {"gitCommitOnSave", &AppConfig::gitCommitOnSave},
    {"gitCommitOnTabClose", &AppConfig::gitCommitOnTabClose},
    {"gitCommitOnWindowClose", &AppConfig::gitCommitOnWindowClose},
    {"snippetTabExpand", &AppConfig::snippetTabExpand},
    {"autoCloseBrackets", &AppConfig::autoCloseBrackets},
    {"trimTrailingOnSave", &AppConfig::trimTrailingOnSave},
    {"ensureFinalNewlineOnSave", &AppConfig::ensureFinalNewlineOnSave},
    {"formatOnSave", &AppConfig::formatOnSave},
    {"lspEnabled", &AppConfig::lspEnabled},
    {"lintOnSave", &AppConfig::lintOnSave},
    {"indentUseTabs", &AppConfig::indentUseTabs},
    {"indentDetect", &AppConfig::indentDetect},
    {"editorConfigEnabled", &AppConfig::editorConfigEnabled},
    {"smartIndent", &AppConfig::smartIndent},
    {"completeKeywords", &AppConfig::completeKeywords},
    {"lineNumbers", &AppConfig::lineNumbers},
    {"typewriterScroll", &AppConfig::typewriterScroll},
    {"breadcrumbs", &AppConfig::breadcrumbs},
    {"stickyScroll", &AppConfig::stickyScroll},
    {"respectNoteTheme", &AppConfig::respectNoteTheme},
    {"minimap", &AppConfig::minimap},
    {"changeGutter", &AppConfig::changeGutter},
    {"htmlLiteEngine", &AppConfig::htmlLiteEngine},
    {"htmlWebEngine", &AppConfig::htmlWebEngine},
    {"chromeMenuBar", &AppConfig::chromeMenuBar},
    {"chromeToolbarLabels", &AppConfig::chromeToolbarLabels},
    {"terminalShellIntegration", &AppConfig::terminalShellIntegration},
    {"aiAgentDoneNotify", &AppConfig::aiAgentDoneNotify},
    {"showWhatsNew", &AppConfig::showWhatsNew},
    {"bracketPairColors", &AppConfig::bracketPairColors},
    {"registerOpenWith", &AppConfig::registerOpenWith},
    {"fileTreeBadges", &AppConfig::fileTreeBadges},
    {"sqlAbortOnError", &AppConfig::sqlAbortOnError},
    {"spellEnabled", &AppConfig::spellEnabled},
    {"featureGraph", &AppConfig::featureGraph},
    {"featureStickyNotes", &AppConfig::featureStickyNotes},
    {"featurePowerGuard", &AppConfig::featurePowerGuard},
    {"featureAiSessions", &AppConfig::featureAiSessions},
    {"featureVaultChat", &AppConfig::featureVaultChat},
    {"featureAudioNotes", &AppConfig::featureAudioNotes},
    {"featureNoteResurface", &AppConfig::featureNoteResurface},
    {"featureAgendaStatusBar", &AppConfig::featureAgendaStatusBar},
    {"featureUnitCalc", &AppConfig::featureUnitCalc},
    {"featureFlashcards", &AppConfig::featureFlashcards},
    {"featureAcademicLayout", &AppConfig::featureAcademicLayout},
    {"aiModelFallback", &AppConfig::aiModelFallback},
    {"embeddingsEnabled", &AppConfig::embeddingsEnabled},
    {"queryRewriteEnabled", &AppConfig::queryRewriteEnabled},
    {"vaultChatToolsEnabled", &AppConfig::vaultChatToolsEnabled},
    {"vaultChatWritesEnabled", &AppConfig::vaultChatWritesEnabled},
    {"vaultChatModeChosen", &AppConfig::vaultChatModeChosen},
    {"featureToolCatalogOnline", &AppConfig::featureToolCatalogOnline},
    {"inboxAutoProcess", &AppConfig::inboxAutoProcess},
};

// The academic switches that the old single "featureAcademic" key turned on.
const BoolKey kAcademic[] = {
    {"featureCitations", &AppConfig::featureCitations},
    {"featureCrossRefs", &AppConfig::featureCrossRefs},
    {"featureAcademicTemplates", &AppConfig::featureAcademicTemplates},
    {"featureSectionWordCount", &AppConfig::featureSectionWordCount},
};

int keep(int v)
{
    return v;
}

const IntKey kInts[] = {
    {"tabReleaseMinutes",
     &AppConfig::tabReleaseMinutes,
     [](int v) {
         return v < 1 ? 1 : v;
     }},
    {"autosaveSeconds",
     &AppConfig::autosaveSeconds,
     [](int v) {
         return v < 5 ? 5 : v;
     }},
    {"markdownDefaultView",
     &AppConfig::markdownDefaultView,
     [](int v) {
         return v < 0 || v > 3 ? 3 : v;
     }},
    {"themeStyleBase",
     &AppConfig::themeStyleBase,
     [](int v) {
         return v < 0 || v > 1 ? 0 : v;
     }},
    {"chromeIconSize",
     &AppConfig::chromeIconSize,
     [](int v) {
         return std::clamp(v, 16, 32);
     }},
    {"stickyNoteFontSize", &AppConfig::stickyNoteFontSize, keep},
    {"indentWidth",
     &AppConfig::indentWidth,
     [](int v) {
         return std::clamp(v, 1, 16);
     }},
    {"sqlResultPageSize",
     &AppConfig::sqlResultPageSize,
     [](int v) {
         return v < 1 ? 1000 : v;
     }},
    {"aiAgentDoneIdleSecs", &AppConfig::aiAgentDoneIdleSecs, keep},
    {"aiHibernateMinutes", &AppConfig::aiHibernateMinutes, keep},
    {"startupRestore", &AppConfig::startupRestore, keep},
    {"mcpJsonPref", &AppConfig::mcpJsonPref, keep},
    {"agentContextPref", &AppConfig::agentContextPref, keep},
    {"dailyWordGoal",
     &AppConfig::dailyWordGoal,
     [](int v) {
         return v < 1 ? 0 : v;
     }},
    {"audioTranscribeMode", &AppConfig::audioTranscribeMode, keep},
    {"audioLastSource", &AppConfig::audioLastSource, keep},
    {"audioAutoTranscribe", &AppConfig::audioAutoTranscribe, keep},
    {"embedDimensions", &AppConfig::embedDimensions, keep},
};

const TextKey kTexts[] = {
    {"windowTitleFormat", &AppConfig::windowTitleFormat, false},
    {"gitPath", &AppConfig::gitPath, true},
    {"zoteroBaseUrl", &AppConfig::zoteroBaseUrl, true},
    {"editorRulers", &AppConfig::editorRulers, false},
    {"quickTaskZut", &AppConfig::quickTaskZut, true},
    {"defaultAiCli", &AppConfig::defaultAiCli, true},
    {"oracleClientDir", &AppConfig::oracleClientDir, false},
    {"language", &AppConfig::language, false},
    {"dailyNotesRoot", &AppConfig::dailyNotesRoot, false},
    {"dailyNotesFolder", &AppConfig::dailyNotesFolder, false},
    {"audioNotesRoot", &AppConfig::audioNotesRoot, false},
    {"audioTranscribeProvider", &AppConfig::audioTranscribeProvider, false},
    {"audioTranscribeModel", &AppConfig::audioTranscribeModel, false},
    {"embedProvider", &AppConfig::embedProvider, false},
    {"embedModel", &AppConfig::embedModel, false},
    {"stickyNoteFontFamily", &AppConfig::stickyNoteFontFamily, false},
    {"canvasLibraryDir", &AppConfig::canvasLibraryDir, false},
    {"pdfReadingMode", &AppConfig::pdfReadingMode, false},
    {"catalogOrigin", &AppConfig::catalogOrigin, false},
};

bool readInt(const QJsonValue &v, int *out)
{
    if (!v.isDouble())
        return false;
    const double d = v.toDouble();
    if (!std::isfinite(d) || std::floor(d) != d || d < -2147483648.0 || d > 2147483647.0)
        return false;
    *out = static_cast<int>(d);
    return true;
}

QString text(const QJsonObject &o, const char *key)
{
    return o.value(QLatin1String(key)).toString();
}

QString identityOf(const QJsonObject &entry, const QStringList &keys)
{
    QStringList parts;
    for (const QString &k : keys) {
        const QJsonValue v = entry.value(k);
        QString part;
        if (v.isString())
            part = v.toString();
        else if (v.isDouble())
            part = QString::number(v.toDouble(), 'g', 17);
        else if (v.isBool())
            part = v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        parts.append(part.toLower());
    }
    return parts.join(QChar(0x1f));
}

QString themeFromMode(int mode)
{
    switch (mode) {
    case 0:
        return QStringLiteral("light");
    case 1:
        return QStringLiteral("dark");
    case 2:
        return QStringLiteral("custom");
    case 3:
        return QStringLiteral("tokyo-night");
    case 4:
        return QStringLiteral("dracula");
    case 5:
        return QStringLiteral("solarized-light");
    case 6:
        return QStringLiteral("catppuccin-latte");
    default:
        return QStringLiteral("light");
    }
}

QStringList trimmedTexts(const QJsonValue &v)
{
    QStringList out;
    for (const QJsonValue &e : v.toArray()) {
        const QString t = e.toString().trimmed();
        if (!t.isEmpty())
            out.append(t);
    }
    return out;
}

} // namespace

// ---- chrome presets

int ChromePrefs::preset() const
{
    for (int p = 1; p <= 3; ++p) {
        if (*this == AppConfig::chromePresetValues(p))
            return p;
    }
    return 0;
}

// ---- construction, load and save

AppConfig &AppConfig::instance()
{
    static QMutex mutex;
    QMutexLocker lock(&mutex);
    static AppConfig *const config = [] {
        auto *c = new AppConfig(Store::instance(),
                                apppaths::profileDir() + QStringLiteral("/config.json"));
        c->handListsToModules();
        return c;
    }();
    return *config;
}

AppConfig::AppConfig(Store &store, const QString &legacyPath)
    : m_store(store)
    , m_legacyPath(legacyPath)
{
    terminalShells = defaultTerminalShells();
    aiClis = defaultAiClis();
    interpreters = scriptrun::defaultRunners();
    snippets = snippets::builtins();
    formatters = scriptrun::defaultFormatters();
    linters = scriptrun::defaultLinters();
    languageServers = lsp::defaultServers();
    load();
}

void AppConfig::handListsToModules()
{
    scriptrun::setRunners(interpreters);
    snippets::setActive(snippets);
    scriptrun::setFormatters(formatters);
    scriptrun::setLinters(linters);
    lsp::setServers(languageServers);
    toolcatalog::setUserPaths(externalToolPaths);
}

void AppConfig::load()
{
    QString stored = m_store.value(QLatin1String(kDocumentKey)).toString();
    bool fromLegacy = false;
    if (stored.isEmpty()) {
        QFile legacy(m_legacyPath);
        if (legacy.open(QIODevice::ReadOnly)) {
            stored = QString::fromUtf8(legacy.readAll());
            legacy.close();
            fromLegacy = true;
        }
    }
    if (stored.isEmpty())
        return;
    const QJsonDocument doc = QJsonDocument::fromJson(stored.toUtf8());
    if (fromLegacy && !doc.isObject()) {
        const QString line = QStringLiteral("AppConfig: config.json legado invalido, mantido em \"")
                             + m_legacyPath + QLatin1Char('"');
        qWarning("%s", line.toLocal8Bit().constData());
        return;
    }
    fromJson(doc.object());
    if (!fromLegacy)
        return;
    if (batchDepth <= 0)
        save();
    else
        pendingSave = true;
    if (!m_store.value(QLatin1String(kDocumentKey)).toString().isEmpty())
        QFile::remove(m_legacyPath);
}

void AppConfig::fromJson(const QJsonObject &doc)
{
    loadedDocument = doc;

    for (const BoolKey &k : kBools) {
        const QJsonValue v = doc.value(QLatin1String(k.key));
        if (v.isBool())
            this->*k.member = v.toBool();
    }
    const bool academic = doc.value(QLatin1String("featureAcademic")).toBool(false);
    for (const BoolKey &k : kAcademic) {
        const QJsonValue v = doc.value(QLatin1String(k.key));
        if (v.isBool())
            this->*k.member = v.toBool();
        else if (academic)
            this->*k.member = true;
    }
    for (int i = 0; i < features::kCount; ++i) {
        const QJsonValue v = doc.value(QLatin1String(features::info(i).key));
        if (v.isBool())
            features[i] = v.toBool();
    }
    for (const IntKey &k : kInts) {
        int value = this->*k.member;
        readInt(doc.value(QLatin1String(k.key)), &value);
        this->*k.member = k.rule(value);
    }
    for (const TextKey &k : kTexts) {
        const QJsonValue v = doc.value(QLatin1String(k.key));
        if (v.isString())
            this->*k.member = v.toString();
        else if (k.noFallback)
            this->*k.member = QString();
    }

    if (doc.contains(QLatin1String("themeKey"))) {
        const QString key = doc.value(QLatin1String("themeKey")).toString();
        themeKey = key.isEmpty() ? QStringLiteral("light") : key;
    } else if (doc.contains(QLatin1String("themeMode"))) {
        const QJsonValue v = doc.value(QLatin1String("themeMode"));
        themeKey = themeFromMode(v.isDouble() ? v.toInt() : 0);
    }
    const QString accent = doc.value(QLatin1String("themeAccent")).toString();
    if (!accent.isEmpty() && QColor::isValidColorName(accent))
        themeAccent = QColor::fromString(accent);
    chromeToolbarSide = chromeside::fromName(text(doc, "chromeToolbarSide"), chromeToolbarSide);
    chromeSidebarSide = chromeside::fromName(text(doc, "chromeSidebarSide"), chromeSidebarSide);

    // Terminal shells.
    terminalShells.clear();
    for (const QJsonValue &v : doc.value(QLatin1String("terminalShells")).toArray()) {
        const QJsonObject o = v.toObject();
        TerminalShell s{text(o, "label"), text(o, "command")};
        if (!s.label.isEmpty() && !s.command.isEmpty())
            terminalShells.append(s);
    }
    if (terminalShells.isEmpty())
        terminalShells = defaultTerminalShells();

    // AI command-line tools.
    aiClis.clear();
    for (const QJsonValue &v : doc.value(QLatin1String("aiClis")).toArray()) {
        const QJsonObject o = v.toObject();
        AiCliEntry e;
        e.id = text(o, "id");
        e.label = text(o, "label");
        e.exe = text(o, "exe");
        e.command = text(o, "command");
        if (e.exe.isEmpty() || e.command.isEmpty())
            continue;
        if (e.id.isEmpty())
            e.id = e.exe;
        if (e.label.isEmpty())
            e.label = e.exe;
        e.oneShot = text(o, "oneShot");
        e.stripAnsi = o.value(QLatin1String("stripAnsi")).toBool(true);
        e.resumeCommand = text(o, "resumeCommand");
        aiClis.append(e);
    }
    if (aiClis.isEmpty())
        aiClis = defaultAiClis();

    apiProviders = aiprovider::listFromJson(doc.value(QLatin1String("apiProviders")).toArray());

    const QList<AiCliEntry> builtIns = defaultAiClis();
    for (AiCliEntry &e : aiClis) {
        if (!e.oneShot.isEmpty() && !e.resumeCommand.isEmpty())
            continue;
        for (const AiCliEntry &b : builtIns) {
            if (b.id != e.id)
                continue;
            if (e.oneShot.isEmpty()) {
                e.oneShot = b.oneShot;
                e.stripAnsi = b.stripAnsi;
            }
            if (e.resumeCommand.isEmpty())
                e.resumeCommand = b.resumeCommand;
            break;
        }
    }

    // Interpreters.
    interpreters.clear();
    for (const QJsonValue &v : doc.value(QLatin1String("interpreters")).toArray()) {
        const QJsonObject o = v.toObject();
        scriptrun::Runner r;
        r.suffix = text(o, "suffix").toLower();
        r.command = text(o, "command");
        if (r.suffix.isEmpty() || r.command.isEmpty())
            continue;
        r.name = text(o, "name");
        if (r.name.isEmpty())
            r.name = r.suffix;
        r.workdir = text(o, "workdir");
        r.env = text(o, "env");
        interpreters.append(r);
    }
    if (interpreters.isEmpty()) {
        interpreters = scriptrun::defaultRunners();
    } else {
        QSet<QString> suffixes;
        for (const scriptrun::Runner &r : std::as_const(interpreters))
            suffixes.insert(r.suffix);
        for (const scriptrun::Runner &r : scriptrun::defaultRunners()) {
            if (!suffixes.contains(r.suffix))
                interpreters.append(r);
        }
    }

    // Snippets, read by the rules of snippet files.
    snippets = snippets::fromJson(QJsonDocument(doc.value(QLatin1String("snippets")).toArray())
                                      .toJson(QJsonDocument::Compact));
    if (snippets.isEmpty()) {
        snippets = snippets::builtins();
    } else {
        int seed = 1;
        readInt(doc.value(QLatin1String("snippetSeed")), &seed);
        snippets = snippets::upgrade(snippets, seed);
    }

    // Formatters and linters.
    auto readTools = [&doc](const char *key, QList<scriptrun::ExternalTool> fallback) {
        QList<scriptrun::ExternalTool> out;
        for (const QJsonValue &v : doc.value(QLatin1String(key)).toArray()) {
            const QJsonObject o = v.toObject();
            scriptrun::ExternalTool t;
            t.suffix = text(o, "suffix").toLower();
            t.command = text(o, "command");
            if (t.suffix.isEmpty() || t.command.isEmpty())
                continue;
            t.name = text(o, "name");
            if (t.name.isEmpty())
                t.name = t.suffix;
            out.append(t);
        }
        return out.isEmpty() ? fallback : out;
    };
    formatters = readTools("formatters", scriptrun::defaultFormatters());
    linters = readTools("linters", scriptrun::defaultLinters());

    if (doc.contains(QLatin1String("languageServers"))) {
        languageServers.clear();
        for (const QJsonValue &v : doc.value(QLatin1String("languageServers")).toArray()) {
            const QJsonObject o = v.toObject();
            LanguageServerEntry s;
            s.suffix = text(o, "suffix").toLower();
            s.command = text(o, "command");
            if (s.suffix.isEmpty() || s.command.isEmpty())
                continue;
            s.name = text(o, "name");
            if (s.name.isEmpty())
                s.name = s.suffix;
            s.enabled = o.value(QLatin1String("enabled")).toBool(true);
            languageServers.append(s);
        }
        if (languageServers.isEmpty())
            languageServers = lsp::defaultServers();
    }

    if (doc.contains(QLatin1String("spellLanguages"))) {
        spellLanguages.clear();
        for (const QJsonValue &v : doc.value(QLatin1String("spellLanguages")).toArray()) {
            const QString t = v.toString();
            if (!t.isEmpty())
                spellLanguages.append(t);
        }
        if (spellLanguages.isEmpty())
            spellLanguages = {QStringLiteral("pt_BR")};
    }

    externalToolPaths.clear();
    const QJsonObject paths = doc.value(QLatin1String("externalToolPaths")).toObject();
    for (auto it = paths.begin(); it != paths.end(); ++it) {
        const QString p = it.value().toString().trimmed();
        if (!p.isEmpty())
            externalToolPaths.insert(it.key(), p);
    }

    const QJsonObject ws = doc.value(QLatin1String("webSearch")).toObject();
    webSearch.enabled = ws.value(QLatin1String("enabled")).toBool(false);
    webSearch.provider = text(ws, "provider");
    webSearch.keyEnc = text(ws, "keyEnc");
    webSearch.url = text(ws, "url");
    webSearch.cx = text(ws, "cx");
    webSearch.blockedDomains = trimmedTexts(ws.value(QLatin1String("blockedDomains")));
}

QJsonArray AppConfig::mergeEntries(const QJsonArray &loaded,
                                   const QJsonArray &fresh,
                                   const QStringList &identityKeys,
                                   const QSet<QString> &knownFields)
{
    QHash<QString, QJsonObject> byIdentity;
    for (const QJsonValue &v : loaded) {
        if (!v.isObject())
            continue;
        const QJsonObject o = v.toObject();
        const QString id = identityOf(o, identityKeys);
        if (!byIdentity.contains(id))
            byIdentity.insert(id, o);
    }
    QJsonArray out;
    for (const QJsonValue &v : fresh) {
        QJsonObject entry = v.toObject();
        const auto it = byIdentity.constFind(identityOf(entry, identityKeys));
        if (it != byIdentity.constEnd()) {
            for (auto f = it->begin(); f != it->end(); ++f) {
                if (!knownFields.contains(f.key()) && !entry.contains(f.key()))
                    entry.insert(f.key(), f.value());
            }
        }
        out.append(entry);
    }
    return out;
}

QJsonObject AppConfig::toJson() const
{
    QJsonObject doc = loadedDocument;
    doc.remove(QLatin1String("themeMode"));
    doc.remove(QLatin1String("featureAcademic"));

    for (const BoolKey &k : kBools)
        doc.insert(QLatin1String(k.key), this->*k.member);
    for (const BoolKey &k : kAcademic)
        doc.insert(QLatin1String(k.key), this->*k.member);
    for (int i = 0; i < features::kCount; ++i)
        doc.insert(QLatin1String(features::info(i).key), features[i]);
    for (const IntKey &k : kInts)
        doc.insert(QLatin1String(k.key), this->*k.member);
    for (const TextKey &k : kTexts)
        doc.insert(QLatin1String(k.key), this->*k.member);
    doc.insert(QLatin1String("themeKey"), themeKey);
    doc.insert(QLatin1String("themeAccent"), themeAccent.name(QColor::HexRgb));
    doc.insert(QLatin1String("chromeToolbarSide"), chromeside::name(chromeToolbarSide));
    doc.insert(QLatin1String("chromeSidebarSide"), chromeside::name(chromeSidebarSide));

    auto merged = [this](const char *key,
                         const QJsonArray &fresh,
                         const QStringList &ids,
                         const QSet<QString> &known) {
        return mergeEntries(loadedDocument.value(QLatin1String(key)).toArray(), fresh, ids, known);
    };

    QJsonArray shells;
    for (const TerminalShell &s : terminalShells)
        shells.append(QJsonObject{{QStringLiteral("label"), s.label},
                                  {QStringLiteral("command"), s.command}});
    doc.insert(QLatin1String("terminalShells"),
               merged("terminalShells",
                      shells,
                      {QStringLiteral("label")},
                      {QStringLiteral("label"), QStringLiteral("command")}));

    QJsonArray clis;
    for (const AiCliEntry &e : aiClis)
        clis.append(QJsonObject{{QStringLiteral("id"), e.id},
                                {QStringLiteral("label"), e.label},
                                {QStringLiteral("exe"), e.exe},
                                {QStringLiteral("command"), e.command},
                                {QStringLiteral("oneShot"), e.oneShot},
                                {QStringLiteral("stripAnsi"), e.stripAnsi},
                                {QStringLiteral("resumeCommand"), e.resumeCommand}});
    doc.insert(QLatin1String("aiClis"),
               merged("aiClis",
                      clis,
                      {QStringLiteral("id")},
                      {QStringLiteral("id"),
                       QStringLiteral("label"),
                       QStringLiteral("exe"),
                       QStringLiteral("command"),
                       QStringLiteral("oneShot"),
                       QStringLiteral("stripAnsi"),
                       QStringLiteral("resumeCommand")}));
    doc.insert(QLatin1String("defaultAiCli"), defaultAiCli);

    doc.insert(QLatin1String("apiProviders"),
               merged("apiProviders",
                      aiprovider::listToJson(apiProviders),
                      {QStringLiteral("id")},
                      {QStringLiteral("id"),
                       QStringLiteral("name"),
                       QStringLiteral("provider"),
                       QStringLiteral("baseUrl"),
                       QStringLiteral("model"),
                       QStringLiteral("models"),
                       QStringLiteral("keyEnc"),
                       QStringLiteral("allowMcp"),
                       QStringLiteral("local"),
                       QStringLiteral("disabled"),
                       QStringLiteral("localModel"),
                       QStringLiteral("reasoning")}));

    QJsonArray runners;
    for (const scriptrun::Runner &r : interpreters) {
        QJsonObject o{{QStringLiteral("name"), r.name},
                      {QStringLiteral("suffix"), r.suffix},
                      {QStringLiteral("command"), r.command}};
        if (!r.workdir.isEmpty())
            o.insert(QLatin1String("workdir"), r.workdir);
        if (!r.env.isEmpty())
            o.insert(QLatin1String("env"), r.env);
        runners.append(o);
    }
    doc.insert(QLatin1String("interpreters"),
               merged("interpreters",
                      runners,
                      {QStringLiteral("suffix")},
                      {QStringLiteral("name"),
                       QStringLiteral("suffix"),
                       QStringLiteral("command"),
                       QStringLiteral("workdir"),
                       QStringLiteral("env")}));

    const QJsonArray snips = QJsonDocument::fromJson(snippets::toJson(snippets)).array();
    doc.insert(QLatin1String("snippets"),
               merged("snippets",
                      snips,
                      {QStringLiteral("prefix")},
                      {QStringLiteral("prefix"),
                       QStringLiteral("body"),
                       QStringLiteral("description"),
                       QStringLiteral("languages")}));
    doc.insert(QLatin1String("snippetSeed"), snippets::kCurrentSeed);

    const QStringList toolIds = {QStringLiteral("suffix"), QStringLiteral("name")};
    const QSet<QString> toolKnown
        = {QStringLiteral("name"), QStringLiteral("suffix"), QStringLiteral("command")};
    auto toolArray = [](const QList<scriptrun::ExternalTool> &list) {
        QJsonArray a;
        for (const scriptrun::ExternalTool &t : list)
            a.append(QJsonObject{{QStringLiteral("name"), t.name},
                                 {QStringLiteral("suffix"), t.suffix},
                                 {QStringLiteral("command"), t.command}});
        return a;
    };
    doc.insert(QLatin1String("formatters"),
               merged("formatters", toolArray(formatters), toolIds, toolKnown));
    doc.insert(QLatin1String("linters"), merged("linters", toolArray(linters), toolIds, toolKnown));

    QJsonArray servers;
    for (const LanguageServerEntry &s : languageServers)
        servers.append(QJsonObject{{QStringLiteral("name"), s.name},
                                   {QStringLiteral("suffix"), s.suffix},
                                   {QStringLiteral("command"), s.command},
                                   {QStringLiteral("enabled"), s.enabled}});
    doc.insert(QLatin1String("languageServers"),
               merged("languageServers",
                      servers,
                      toolIds,
                      {QStringLiteral("name"),
                       QStringLiteral("suffix"),
                       QStringLiteral("command"),
                       QStringLiteral("enabled")}));

    doc.insert(QLatin1String("spellLanguages"), QJsonArray::fromStringList(spellLanguages));
    QJsonObject paths;
    for (auto it = externalToolPaths.begin(); it != externalToolPaths.end(); ++it)
        paths.insert(it.key(), it.value());
    doc.insert(QLatin1String("externalToolPaths"), paths);

    QJsonObject ws = loadedDocument.value(QLatin1String("webSearch")).toObject();
    ws.insert(QLatin1String("enabled"), webSearch.enabled);
    ws.insert(QLatin1String("provider"), webSearch.provider);
    ws.insert(QLatin1String("keyEnc"), webSearch.keyEnc);
    ws.insert(QLatin1String("url"), webSearch.url);
    ws.insert(QLatin1String("cx"), webSearch.cx);
    ws.insert(QLatin1String("blockedDomains"),
              QJsonArray::fromStringList(webSearch.blockedDomains));
    doc.insert(QLatin1String("webSearch"), ws);
    return doc;
}

void AppConfig::save()
{
    const QByteArray bytes = QJsonDocument(toJson()).toJson(QJsonDocument::Compact);
    m_store.setValue(QLatin1String(kDocumentKey), QString::fromUtf8(bytes));
}

// ---- batches and the setter rule

void AppConfig::endUpdate()
{
    if (batchDepth <= 0)
        return;
    if (--batchDepth > 0)
        return;
    if (pendingSave) {
        pendingSave = false;
        save();
    }
    if (pendingChanged) {
        pendingChanged = false;
        emit changed();
    }
}

void AppConfig::commit()
{
    if (batchDepth <= 0)
        save();
    else
        pendingSave = true;
    if (batchDepth <= 0)
        emit changed();
    else
        pendingChanged = true;
}

// ---- defaults

QList<TerminalShell> AppConfig::defaultTerminalShells()
{
    const toolcatalog::Catalog cat = toolcatalog::loadBundledTools(QStringLiteral("en"));
    QList<TerminalShell> out;
    for (const toolcatalog::Terminal &t :
         toolcatalog::terminalsFor(cat, toolcatalog::platformKey()))
        out.append({t.label, t.command});
    if (!out.isEmpty())
        return out;
    if (toolcatalog::platformKey() == QLatin1String("windows"))
        return {{QStringLiteral("PowerShell"), QStringLiteral("powershell.exe")},
                {QStringLiteral("Prompt (CMD)"), QStringLiteral("cmd.exe")}};
    return {{QStringLiteral("Bash"), QStringLiteral("bash -i")},
            {QStringLiteral("sh"), QStringLiteral("sh")}};
}

QList<AiCliEntry> AppConfig::defaultAiClis()
{
    const toolcatalog::Catalog cat = toolcatalog::loadBundledTools(QStringLiteral("en"));
    QList<AiCliEntry> out;
    for (const toolcatalog::AiCli &a : toolcatalog::aiClisFor(cat, toolcatalog::platformKey()))
        out.append({a.id, a.label, a.exe, a.command, a.oneShot, a.stripAnsi, a.resumeCommand});
    if (out.isEmpty())
        out.append({QStringLiteral("claude"),
                    QStringLiteral("Claude Code"),
                    QStringLiteral("claude"),
                    QStringLiteral("claude"),
                    QStringLiteral("claude -p"),
                    true,
                    QString()});
    return out;
}

void AppConfig::addProviderTemplate(QList<ApiProvider> &list,
                                    const QString &id,
                                    const QString &name,
                                    const QString &provider,
                                    const QString &baseUrl,
                                    const QString &model,
                                    bool local)
{
    ApiProvider p;
    p.id = id;
    p.name = name;
    p.provider = provider;
    p.baseUrl = baseUrl;
    p.model = model;
    p.local = local;
    list.append(p);
}

QList<ApiProvider> AppConfig::providerTemplates()
{
    QList<ApiProvider> list;
    addProviderTemplate(list,
                        QStringLiteral("openai"),
                        QStringLiteral("OpenAI"),
                        QStringLiteral("openai"),
                        QStringLiteral("https://api.openai.com/v1"),
                        QStringLiteral("gpt-5.6-luna"),
                        false);
    addProviderTemplate(list,
                        QStringLiteral("gemini"),
                        QStringLiteral("Google Gemini"),
                        QStringLiteral("gemini"),
                        QStringLiteral("https://generativelanguage.googleapis.com/v1beta/openai"),
                        QStringLiteral("gemini-flash-lite-latest"),
                        false);
    addProviderTemplate(list,
                        QStringLiteral("anthropic"),
                        QStringLiteral("Anthropic (Claude)"),
                        QStringLiteral("anthropic"),
                        QStringLiteral("https://api.anthropic.com/v1"),
                        QStringLiteral("claude-haiku-5-5"),
                        false);
    addProviderTemplate(list,
                        QStringLiteral("ollama"),
                        QStringLiteral("Ollama (local)"),
                        QStringLiteral("ollama"),
                        QStringLiteral("http://127.0.0.1:11434/v1"),
                        QString(),
                        true);
    return list;
}

QList<ApiProvider> AppConfig::localProviderTemplates()
{
    QList<ApiProvider> out;
    for (const ApiProvider &p : providerTemplates()) {
        if (p.local)
            out.append(p);
    }
    return out;
}

void AppConfig::withTemplateModel(const QList<ApiProvider> &templates,
                                  QList<ApiProvider> &target,
                                  const QString &id,
                                  const QString &model)
{
    for (const ApiProvider &t : templates) {
        if (t.id != id)
            continue;
        ApiProvider copy = t;
        copy.model = model;
        target.append(copy);
    }
}

QList<ApiProvider> AppConfig::defaultApiProviders()
{
    const QList<ApiProvider> templates = providerTemplates();
    QList<ApiProvider> out = templates;
    withTemplateModel(templates, out, QStringLiteral("openai"), QStringLiteral("gpt-4o-mini"));
    withTemplateModel(
        templates, out, QStringLiteral("anthropic"), QStringLiteral("claude-haiku-4-5"));
    return out;
}

QString AppConfig::systemLanguage()
{
    switch (QLocale::system().language()) {
    case QLocale::Chinese:
        return QStringLiteral("zh");
    case QLocale::French:
        return QStringLiteral("fr");
    case QLocale::German:
        return QStringLiteral("de");
    case QLocale::Italian:
        return QStringLiteral("it");
    case QLocale::Japanese:
        return QStringLiteral("ja");
    case QLocale::Korean:
        return QStringLiteral("ko");
    case QLocale::Portuguese:
        return QStringLiteral("pt_BR");
    case QLocale::Russian:
        return QStringLiteral("ru");
    case QLocale::Spanish:
        return QStringLiteral("es");
    default:
        return QStringLiteral("en");
    }
}

// ---- chrome

ChromePrefs AppConfig::chrome() const
{
    return {
        chromeMenuBar, chromeToolbarSide, chromeSidebarSide, chromeToolbarLabels, chromeIconSize};
}

ChromePrefs AppConfig::chromePresetValues(int preset)
{
    switch (preset) {
    case 2:
        return {true, 0, 0, true, 16};
    case 3:
        return {false, 0, 0, true, 24};
    default:
        return {false, 0, 0, false, 16};
    }
}

void AppConfig::applyChromePreset(int preset)
{
    if (preset == 0)
        return;
    setChrome(chromePresetValues(preset));
}

int AppConfig::chromePreset() const
{
    return chrome().preset();
}

// ---- setters with a rule

void AppConfig::setGeneral(int releaseMinutes,
                           int saveSeconds,
                           bool saveEnabled,
                           bool releaseEnabled,
                           unsigned defaultView)
{
    if (releaseMinutes <= 0)
        releaseMinutes = 1;
    if (saveSeconds < 5)
        saveSeconds = 5;
    if (defaultView >= 4)
        defaultView = 3;
    if (releaseMinutes == tabReleaseMinutes && saveSeconds == autosaveSeconds
        && saveEnabled == autosaveEnabled && releaseEnabled == tabReleaseEnabled
        && int(defaultView) == markdownDefaultView)
        return;
    tabReleaseMinutes = releaseMinutes;
    autosaveSeconds = saveSeconds;
    autosaveEnabled = saveEnabled;
    tabReleaseEnabled = releaseEnabled;
    markdownDefaultView = int(defaultView);
    commit();
}

void AppConfig::setAcademicFeatures(bool citations,
                                    bool crossRefs,
                                    bool templates,
                                    bool sectionWordCount,
                                    bool unitCalc,
                                    bool flashcards,
                                    std::optional<bool> layout)
{
    const bool newLayout = layout.value_or(featureAcademicLayout);
    if (citations == featureCitations && crossRefs == featureCrossRefs
        && templates == featureAcademicTemplates && sectionWordCount == featureSectionWordCount
        && unitCalc == featureUnitCalc && flashcards == featureFlashcards
        && newLayout == featureAcademicLayout)
        return;
    featureCitations = citations;
    featureCrossRefs = crossRefs;
    featureAcademicTemplates = templates;
    featureSectionWordCount = sectionWordCount;
    featureUnitCalc = unitCalc;
    featureFlashcards = flashcards;
    featureAcademicLayout = newLayout;
    commit();
}

void AppConfig::setFeatureFlags(
    bool graph, bool stickyNotes, bool powerGuard, bool aiSessions, bool vaultChat)
{
    if (graph == featureGraph && stickyNotes == featureStickyNotes
        && powerGuard == featurePowerGuard && aiSessions == featureAiSessions
        && vaultChat == featureVaultChat)
        return;
    featureGraph = graph;
    featureStickyNotes = stickyNotes;
    featurePowerGuard = powerGuard;
    featureAiSessions = aiSessions;
    featureVaultChat = vaultChat;
    commit();
}

void AppConfig::setFeatureEnabled(Feature feature, bool on)
{
    const int i = static_cast<int>(feature);
    if (i < 0 || i >= features::kCount)
        return;
    change(features[i], on);
}

void AppConfig::setAiAgentDoneIdleSecs(int seconds)
{
    change(aiAgentDoneIdleSecs, std::clamp(seconds, 2, 120));
}

void AppConfig::setAiHibernateMinutes(int minutes)
{
    change(aiHibernateMinutes, minutes <= 0 ? 0 : std::clamp(minutes, 1, 1440));
}

void AppConfig::setDailyWordGoal(int words)
{
    change(dailyWordGoal, words < 0 ? 0 : words);
}

void AppConfig::setChromeIconSize(int size)
{
    change(chromeIconSize, std::clamp(size, 16, 32));
}

void AppConfig::setChrome(const ChromePrefs &prefs)
{
    beginUpdate();
    setChromeMenuBar(prefs.menuBar);
    setChromeToolbarSide(prefs.toolbarSide);
    setChromeSidebarSide(prefs.sidebarSide);
    setChromeToolbarLabels(prefs.toolbarLabels);
    setChromeIconSize(prefs.iconSize);
    endUpdate();
}

void AppConfig::setIndentation(bool useTabs, int width)
{
    width = std::clamp(width, 1, 16);
    if (useTabs == indentUseTabs && width == indentWidth)
        return;
    indentUseTabs = useTabs;
    indentWidth = width;
    commit();
}

void AppConfig::setSaveCleanup(bool trimTrailing, bool ensureFinalNewline)
{
    if (trimTrailing == trimTrailingOnSave && ensureFinalNewline == ensureFinalNewlineOnSave)
        return;
    trimTrailingOnSave = trimTrailing;
    ensureFinalNewlineOnSave = ensureFinalNewline;
    commit();
}

void AppConfig::setGitCommitPolicy(bool autoCommit,
                                   bool onSave,
                                   bool onTabClose,
                                   bool onWindowClose)
{
    if (autoCommit == gitAutoCommit && onSave == gitCommitOnSave
        && onTabClose == gitCommitOnTabClose && onWindowClose == gitCommitOnWindowClose)
        return;
    gitAutoCommit = autoCommit;
    gitCommitOnSave = onSave;
    gitCommitOnTabClose = onTabClose;
    gitCommitOnWindowClose = onWindowClose;
    commit();
}

void AppConfig::setAudioTranscription(const QString &provider, const QString &model, int mode)
{
    if (provider == audioTranscribeProvider && model == audioTranscribeModel
        && mode == audioTranscribeMode)
        return;
    audioTranscribeProvider = provider;
    audioTranscribeModel = model;
    audioTranscribeMode = mode;
    commit();
}

void AppConfig::setEmbeddings(bool enabled,
                              const QString &provider,
                              const QString &model,
                              int dimensions)
{
    if (enabled == embeddingsEnabled && provider == embedProvider && model == embedModel
        && dimensions == embedDimensions)
        return;
    embeddingsEnabled = enabled;
    embedProvider = provider;
    embedModel = model;
    embedDimensions = dimensions < 0 ? 0 : dimensions;
    commit();
}

void AppConfig::setSqlResults(int pageSize, bool abortOnError)
{
    if (pageSize <= 0)
        pageSize = 1000;
    if (pageSize == sqlResultPageSize && abortOnError == sqlAbortOnError)
        return;
    sqlResultPageSize = pageSize;
    sqlAbortOnError = abortOnError;
    commit();
}

void AppConfig::setStickyNoteFont(const QString &family, int size)
{
    if (family == stickyNoteFontFamily && size == stickyNoteFontSize)
        return;
    stickyNoteFontFamily = family;
    stickyNoteFontSize = size;
    commit();
}

void AppConfig::setSpelling(bool enabled, const QStringList &languages)
{
    const QStringList list = languages.isEmpty() ? QStringList{QStringLiteral("pt_BR")} : languages;
    if (enabled == spellEnabled && list == spellLanguages)
        return;
    spellEnabled = enabled;
    spellLanguages = list;
    commit();
}

void AppConfig::setEditorRulers(const QString &text)
{
    change(editorRulers, text.trimmed());
}

void AppConfig::setGitPath(const QString &path)
{
    change(gitPath, path.trimmed());
}

void AppConfig::setQuickTaskZut(const QString &path)
{
    change(quickTaskZut, path.trimmed());
}

void AppConfig::setZoteroBaseUrl(const QString &url)
{
    change(zoteroBaseUrl, url.trimmed());
}

void AppConfig::setPdfReadingMode(const QString &mode)
{
    if (mode.isEmpty())
        return;
    change(pdfReadingMode, mode);
}

void AppConfig::setWindowTitleFormat(const QString &format)
{
    const QString builtIn = QCoreApplication::translate("titlefmt", "[ {espaço} ] {arquivo} — ");
    change(windowTitleFormat, format.trimmed() == builtIn.trimmed() ? QString() : format);
}

void AppConfig::setTheme(const QString &key, const QColor &accent)
{
    const QString newKey = key.isEmpty() ? QStringLiteral("light") : key;
    const QColor newAccent = accent.isValid() ? accent : QColor(9, 105, 218);
    if (newKey == themeKey && newAccent == themeAccent)
        return;
    themeKey = newKey;
    themeAccent = newAccent;
    commit();
}

void AppConfig::setThemeStyleBase(int base)
{
    change(themeStyleBase, base == 1 ? 1 : 0);
}

void AppConfig::setWebSearch(const WebSearchSettings &settings)
{
    change(webSearch, settings);
}

void AppConfig::setExternalToolPath(const QString &toolId, const QString &path)
{
    if (toolId.isEmpty())
        return;
    const QString trimmed = path.trimmed();
    if (trimmed == externalToolPaths.value(toolId))
        return;
    if (trimmed.isEmpty())
        externalToolPaths.remove(toolId);
    else
        externalToolPaths.insert(toolId, trimmed);
    toolcatalog::setUserPaths(externalToolPaths);
    commit();
}

void AppConfig::setApiProviders(const QList<ApiProvider> &list)
{
    apiProviders = list;
    commit();
}

void AppConfig::setTerminalsAndAiClis(const QList<TerminalShell> &shells,
                                      const QList<AiCliEntry> &clis)
{
    terminalShells = shells.isEmpty() ? defaultTerminalShells() : shells;
    aiClis = clis.isEmpty() ? defaultAiClis() : clis;
    commit();
}

void AppConfig::setFormatters(const QList<scriptrun::ExternalTool> &list)
{
    formatters = list.isEmpty() ? scriptrun::defaultFormatters() : list;
    scriptrun::setFormatters(formatters);
    commit();
}

void AppConfig::setLinters(const QList<scriptrun::ExternalTool> &list)
{
    linters = list.isEmpty() ? scriptrun::defaultLinters() : list;
    scriptrun::setLinters(linters);
    commit();
}

void AppConfig::setInterpreters(const QList<scriptrun::Runner> &list)
{
    interpreters = list.isEmpty() ? scriptrun::defaultRunners() : list;
    scriptrun::setRunners(interpreters);
    commit();
}

void AppConfig::setLanguageServers(const QList<LanguageServerEntry> &list)
{
    languageServers = list.isEmpty() ? lsp::defaultServers() : list;
    lsp::setServers(languageServers);
    commit();
}

void AppConfig::setSnippets(const QList<snippets::Snippet> &list)
{
    snippets = list.isEmpty() ? snippets::builtins() : list;
    snippets::setActive(snippets);
    commit();
}
