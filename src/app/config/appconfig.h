#pragma once

#include "ai/aiprovider.h"
#include "app/config/features.h"
#include "codeintel/lint/externaltools.h"
#include "codeintel/lspservers.h"
#include "codeintel/runners/scriptrunners.h"
#include "codeintel/snippets/snippets.h"

#include <QColor>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class Store;

struct TerminalShell
{
    QString label;
    QString command;
    bool operator==(const TerminalShell &) const = default;
};

struct AiCliEntry
{
    QString id;
    QString label;
    QString exe;
    QString command;
    QString oneShot;
    bool stripAnsi = true;
    QString resumeCommand;
    bool operator==(const AiCliEntry &) const = default;
};

// The assistant's web search; keyEnc holds the API key only in sealed form.
struct WebSearchSettings
{
    bool enabled = false;
    QString provider;
    QString keyEnc;
    QString url;
    QString cx;
    QStringList blockedDomains;
    bool operator==(const WebSearchSettings &) const = default;
};

struct ChromePrefs
{
    bool menuBar = false;
    int toolbarSide = 0; // 0 left, 1 right
    int sidebarSide = 0;
    bool toolbarLabels = false;
    int iconSize = 16;

    // The preset (1 to 3) these values match, 0 for a custom arrangement.
    int preset() const;
    bool operator==(const ChromePrefs &) const = default;
};

// The process-wide configuration document, stored as one JSON value "appConfig" in the
// settings database. Members are read directly; changes go through the setters, which save
// and emit changed() (once per outermost update batch).
class AppConfig : public QObject
{
    Q_OBJECT

public:
    static AppConfig &instance();
    // A configuration on a store of its own (the program uses instance()).
    AppConfig(Store &store, const QString &legacyPath);

    void load();
    void fromJson(const QJsonObject &doc);
    void save();
    QJsonObject toJson() const;
    QString legacyConfigPath() const { return m_legacyPath; }
    static QJsonArray mergeEntries(const QJsonArray &loaded,
                                   const QJsonArray &fresh,
                                   const QStringList &identityKeys,
                                   const QSet<QString> &knownFields);

    void beginUpdate() { ++batchDepth; }
    void endUpdate();

    // Defaults and templates.
    static QList<TerminalShell> defaultTerminalShells();
    static QList<AiCliEntry> defaultAiClis();
    static QList<ApiProvider> providerTemplates();
    static QList<ApiProvider> localProviderTemplates();
    static QList<ApiProvider> defaultApiProviders();
    static void addProviderTemplate(QList<ApiProvider> &list,
                                    const QString &id,
                                    const QString &name,
                                    const QString &provider,
                                    const QString &baseUrl,
                                    const QString &model,
                                    bool local);
    static void withTemplateModel(const QList<ApiProvider> &templates,
                                  QList<ApiProvider> &target,
                                  const QString &id,
                                  const QString &model);
    static QString systemLanguage();

    ChromePrefs chrome() const;
    static ChromePrefs chromePresetValues(int preset);
    void applyChromePreset(int preset);
    int chromePreset() const;

    // Setters with a rule of their own.
    void setGeneral(int tabReleaseMinutes,
                    int autosaveSeconds,
                    bool autosaveEnabled,
                    bool tabReleaseEnabled,
                    unsigned markdownDefaultView);
    void setAcademicFeatures(bool citations,
                             bool crossRefs,
                             bool templates,
                             bool sectionWordCount,
                             bool unitCalc,
                             bool flashcards,
                             std::optional<bool> layout = std::nullopt);
    void
    setFeatureFlags(bool graph, bool stickyNotes, bool powerGuard, bool aiSessions, bool vaultChat);
    void setFeatureEnabled(Feature feature, bool on);
    void setAiAgentDoneIdleSecs(int seconds);
    void setAiHibernateMinutes(int minutes);
    void setDailyWordGoal(int words);
    void setChromeIconSize(int size);
    void setChrome(const ChromePrefs &prefs);
    void setIndentation(bool useTabs, int width);
    void setSaveCleanup(bool trimTrailing, bool ensureFinalNewline);
    void setGitCommitPolicy(bool autoCommit, bool onSave, bool onTabClose, bool onWindowClose);
    void setAudioTranscription(const QString &provider, const QString &model, int mode);
    void setEmbeddings(bool enabled, const QString &provider, const QString &model, int dimensions);
    void setSqlResults(int pageSize, bool abortOnError);
    void setStickyNoteFont(const QString &family, int size);
    void setSpelling(bool enabled, const QStringList &languages);
    void setEditorRulers(const QString &text);
    void setGitPath(const QString &path);
    void setQuickTaskZut(const QString &path);
    void setZoteroBaseUrl(const QString &url);
    void setPdfReadingMode(const QString &mode);
    void setWindowTitleFormat(const QString &format);
    void setTheme(const QString &key, const QColor &accent);
    void setThemeStyleBase(int base);
    void setWebSearch(const WebSearchSettings &settings);
    void setExternalToolPath(const QString &toolId, const QString &path);
    void setApiProviders(const QList<ApiProvider> &list);
    void setTerminalsAndAiClis(const QList<TerminalShell> &shells, const QList<AiCliEntry> &clis);
    void setFormatters(const QList<scriptrun::ExternalTool> &list);
    void setLinters(const QList<scriptrun::ExternalTool> &list);
    void setInterpreters(const QList<scriptrun::Runner> &list);
    void setLanguageServers(const QList<LanguageServerEntry> &list);
    void setSnippets(const QList<snippets::Snippet> &list);

    // Setters of one value, taken as given.
    void setAgendaStatusBar(bool v) { change(featureAgendaStatusBar, v); }
    void setAgentContextPref(int v) { change(agentContextPref, v); }
    void setAiAgentDoneNotify(bool v) { change(aiAgentDoneNotify, v); }
    void setAiModelFallback(bool v) { change(aiModelFallback, v); }
    void setAudioAutoTranscribe(int v) { change(audioAutoTranscribe, v); }
    void setAudioLastSource(int v) { change(audioLastSource, v); }
    void setAudioNotesEnabled(bool v) { change(featureAudioNotes, v); }
    void setAutoCloseBrackets(bool v) { change(autoCloseBrackets, v); }
    void setBracketPairColors(bool v) { change(bracketPairColors, v); }
    void setBreadcrumbs(bool v) { change(breadcrumbs, v); }
    void setCanvasLibraryDir(const QString &v) { change(canvasLibraryDir, v); }
    void setChangeGutter(bool v) { change(changeGutter, v); }
    void setChromeMenuBar(bool v) { change(chromeMenuBar, v); }
    void setChromeSidebarSide(int v) { change(chromeSidebarSide, v); }
    void setChromeToolbarLabels(bool v) { change(chromeToolbarLabels, v); }
    void setChromeToolbarSide(int v) { change(chromeToolbarSide, v); }
    void setCompleteKeywords(bool v) { change(completeKeywords, v); }
    void setDailyNotesFolder(const QString &v) { change(dailyNotesFolder, v); }
    void setDailyNotesRoot(const QString &v) { change(dailyNotesRoot, v); }
    void setDefaultAiCli(const QString &v) { change(defaultAiCli, v); }
    void setEditorConfigEnabled(bool v) { change(editorConfigEnabled, v); }
    void setFileTreeBadges(bool v) { change(fileTreeBadges, v); }
    void setFormatOnSave(bool v) { change(formatOnSave, v); }
    void setHtmlLiteEngine(bool v) { change(htmlLiteEngine, v); }
    void setHtmlWebEngine(bool v) { change(htmlWebEngine, v); }
    void setInboxAutoProcess(bool v) { change(inboxAutoProcess, v); }
    void setIndentDetect(bool v) { change(indentDetect, v); }
    void setLanguage(const QString &v) { change(language, v); }
    void setLineNumbers(bool v) { change(lineNumbers, v); }
    void setLintOnSave(bool v) { change(lintOnSave, v); }
    void setLspEnabled(bool v) { change(lspEnabled, v); }
    void setMarkdownInputRules(bool v) { change(markdownInputRules, v); }
    void setMarkdownReadingColumn(bool v) { change(markdownReadingColumn, v); }
    void setMcpJsonPref(int v) { change(mcpJsonPref, v); }
    void setMinimap(bool v) { change(minimap, v); }
    void setNoteResurface(bool v) { change(featureNoteResurface, v); }
    void setOracleClientDir(const QString &v) { change(oracleClientDir, v); }
    void setQueryRewriteEnabled(bool v) { change(queryRewriteEnabled, v); }
    void setRegisterOpenWith(bool v) { change(registerOpenWith, v); }
    void setRespectNoteTheme(bool v) { change(respectNoteTheme, v); }
    void setShowWhatsNew(bool v) { change(showWhatsNew, v); }
    void setSmartIndent(bool v) { change(smartIndent, v); }
    void setSnippetTabExpand(bool v) { change(snippetTabExpand, v); }
    void setStartupRestore(int v) { change(startupRestore, v); }
    void setStickyScroll(bool v) { change(stickyScroll, v); }
    void setTerminalShellIntegration(bool v) { change(terminalShellIntegration, v); }
    void setToolCatalogOnline(bool v) { change(featureToolCatalogOnline, v); }
    void setCatalogOrigin(const QString &v) { change(catalogOrigin, v); }
    void setTypewriterScroll(bool v) { change(typewriterScroll, v); }
    void setVaultChatModeChosen(bool v) { change(vaultChatModeChosen, v); }
    void setVaultChatToolsEnabled(bool v) { change(vaultChatToolsEnabled, v); }
    void setVaultChatWritesEnabled(bool v) { change(vaultChatWritesEnabled, v); }

signals:
    void changed();

public:
    QJsonObject loadedDocument;
    int batchDepth = 0;
    bool pendingChanged = false;
    bool pendingSave = false;

    int tabReleaseMinutes = 15;
    int autosaveSeconds = 30;
    bool autosaveEnabled = true;
    bool tabReleaseEnabled = true;
    int markdownDefaultView = 3;
    bool markdownReadingColumn = false;
    bool markdownTypewriter = false;
    bool markdownInputRules = true;
    QString windowTitleFormat;
    QString themeKey = QStringLiteral("light");
    QColor themeAccent = QColor(9, 105, 218, 255);
    int themeStyleBase = 0;
    bool gitAutoCommit = true;
    bool gitCommitOnSave = true;
    bool gitCommitOnTabClose = false;
    bool gitCommitOnWindowClose = true;
    QString gitPath;
    QHash<QString, QString> externalToolPaths;
    QString zoteroBaseUrl;
    QString editorRulers;
    bool snippetTabExpand = true;
    bool autoCloseBrackets = true;
    bool trimTrailingOnSave = false;
    bool ensureFinalNewlineOnSave = false;
    bool formatOnSave = false;
    bool lspEnabled = false;
    QList<LanguageServerEntry> languageServers;
    bool lintOnSave = false;
    bool indentUseTabs = false;
    int indentWidth = 4;
    bool indentDetect = true;
    bool editorConfigEnabled = true;
    bool smartIndent = true;
    bool completeKeywords = true;
    bool lineNumbers = true;
    bool typewriterScroll = false;
    bool breadcrumbs = true;
    bool stickyScroll = true;
    bool respectNoteTheme = true;
    bool minimap = false;
    bool changeGutter = true;
    bool htmlLiteEngine = true;
    bool htmlWebEngine = true;
    bool chromeMenuBar = false;
    int chromeToolbarSide = 0;
    int chromeSidebarSide = 0;
    bool chromeToolbarLabels = false;
    int chromeIconSize = 16;
    bool terminalShellIntegration = true;
    bool aiAgentDoneNotify = true;
    int aiAgentDoneIdleSecs = 6;
    int aiHibernateMinutes = 30;
    int startupRestore = 1;
    bool showWhatsNew = true;
    int mcpJsonPref = 0;
    int agentContextPref = 0;
    bool bracketPairColors = true;
    bool registerOpenWith = true;
    QString quickTaskZut;
    QList<TerminalShell> terminalShells;
    QList<AiCliEntry> aiClis;
    QString defaultAiCli;
    QList<ApiProvider> apiProviders;
    QList<scriptrun::Runner> interpreters;
    QList<snippets::Snippet> snippets;
    QList<scriptrun::ExternalTool> formatters;
    QList<scriptrun::ExternalTool> linters;
    int sqlResultPageSize = 1000;
    bool fileTreeBadges = true;
    bool sqlAbortOnError = true;
    QString oracleClientDir;
    QString language;
    QString dailyNotesRoot;
    QString dailyNotesFolder;
    bool spellEnabled = false;
    QStringList spellLanguages = {QStringLiteral("pt_BR")};
    int dailyWordGoal = 0;
    bool featureGraph = true;
    bool featureStickyNotes = true;
    bool featurePowerGuard = true;
    bool featureAiSessions = true;
    bool featureVaultChat = true;
    bool featureAudioNotes = true;
    bool featureNoteResurface = true;
    bool featureAgendaStatusBar = true;
    std::array<bool, features::kCount> features
        = {true, true, true, true, true, true, true, true, true, true};
    bool featureCitations = false;
    bool featureCrossRefs = false;
    bool featureAcademicTemplates = false;
    bool featureSectionWordCount = false;
    bool featureUnitCalc = false;
    bool featureFlashcards = false;
    bool featureAcademicLayout = false;
    QString audioNotesRoot;
    QString audioTranscribeProvider;
    QString audioTranscribeModel;
    int audioTranscribeMode = 2;
    int audioLastSource = 2;
    int audioAutoTranscribe = 0;
    bool aiModelFallback = false;
    bool embeddingsEnabled = false;
    QString embedProvider;
    QString embedModel;
    int embedDimensions = 0;
    bool queryRewriteEnabled = false;
    bool vaultChatToolsEnabled = false;
    bool vaultChatWritesEnabled = false;
    bool vaultChatModeChosen = false;
    WebSearchSettings webSearch;
    bool featureToolCatalogOnline = true;
    // The address of the catalogue and update server; every catalogue path hangs under it.
    QString catalogOrigin = QString::fromLatin1(kDefaultCatalogOrigin);
    static constexpr const char *kDefaultCatalogOrigin = "https://catalog.orvelle.app";
    bool inboxAutoProcess = false;
    QString stickyNoteFontFamily;
    int stickyNoteFontSize = 0;
    QString canvasLibraryDir;
    QString pdfReadingMode = QStringLiteral("normal");

private:
    template<class T>
    void change(T &member, const T &value)
    {
        if (member == value)
            return;
        member = value;
        commit();
    }
    // Saves and signals now, or marks both pending inside an update batch.
    void commit();
    void handListsToModules();

    Store &m_store;
    QString m_legacyPath;
};
