#include "app/catalogs/toolcatalog.h"

#include "app/files/scriptrun.h"
#include "app/files/workspacefiles.h"
#include "platform/executables.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>

namespace toolcatalog {

namespace {

// The resolver mutex: user paths, the installed tool list and the confirmations.
QMutex g_mutex;
QHash<QString, QString> g_userPaths;
QList<ExternalTool> g_tools;
bool g_loaded = false;
QList<ExternalTool> g_builtInTools;
bool g_builtInLoaded = false;
QSet<QString> g_confirmed;

QString localized(const QJsonValue &v, const QString &language)
{
    if (v.isString())
        return v.toString();
    if (!v.isObject())
        return QString();
    const QJsonObject o = v.toObject();
    for (const QString &lang : {language, QStringLiteral("en"), QStringLiteral("pt_BR")}) {
        const QJsonValue t = o.value(lang);
        if (t.isString())
            return t.toString();
    }
    return o.isEmpty() ? QString() : o.begin().value().toString();
}

QStringList texts(const QJsonValue &v)
{
    QStringList out;
    for (const QJsonValue &e : v.toArray()) {
        if (e.isString())
            out.append(e.toString());
    }
    return out;
}

QList<CodeTool> codeTools(const QJsonArray &array, const QString &language)
{
    QList<CodeTool> out;
    for (const QJsonValue &v : array) {
        const QJsonObject o = v.toObject();
        CodeTool t;
        t.name = o.value(QLatin1String("name")).toString();
        t.suffix = o.value(QLatin1String("suffix")).toString();
        t.command = o.value(QLatin1String("command")).toString();
        t.description = localized(o.value(QLatin1String("description")), language);
        t.homepage = o.value(QLatin1String("homepage")).toString();
        t.installHint = localized(o.value(QLatin1String("installHint")), language);
        t.install = o.value(QLatin1String("install"));
        t.platforms = texts(o.value(QLatin1String("platforms")));
        out.append(t);
    }
    return out;
}

bool forPlatform(const QStringList &platforms, const QString &platform)
{
    return platforms.isEmpty() || platforms.contains(platform);
}

} // namespace

Catalog parseTools(const QByteArray &body, const QString &language)
{
    Catalog cat;
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (!doc.isObject())
        return cat;
    const QJsonObject root = doc.object();
    cat.schema = root.value(QLatin1String("schema")).toInt(0);
    cat.updatedAt = root.value(QLatin1String("updatedAt")).toString();

    for (const QJsonValue &v : root.value(QLatin1String("aiClis")).toArray()) {
        const QJsonObject o = v.toObject();
        AiCli a;
        a.id = o.value(QLatin1String("id")).toString();
        a.label = o.value(QLatin1String("label")).toString();
        a.exe = o.value(QLatin1String("exe")).toString();
        a.command = o.value(QLatin1String("command")).toString();
        a.oneShot = o.value(QLatin1String("oneShot")).toString();
        a.resumeCommand = o.value(QLatin1String("resumeCommand")).toString();
        a.stripAnsi = o.value(QLatin1String("stripAnsi")).toBool(true);
        a.description = localized(o.value(QLatin1String("description")), language);
        a.homepage = o.value(QLatin1String("homepage")).toString();
        a.installHint = localized(o.value(QLatin1String("installHint")), language);
        a.install = o.value(QLatin1String("install"));
        a.platforms = texts(o.value(QLatin1String("platforms")));
        cat.aiClis.append(a);
    }
    for (const QJsonValue &v : root.value(QLatin1String("terminals")).toArray()) {
        const QJsonObject o = v.toObject();
        Terminal t;
        t.label = o.value(QLatin1String("label")).toString();
        t.command = o.value(QLatin1String("command")).toString();
        t.description = localized(o.value(QLatin1String("description")), language);
        t.homepage = o.value(QLatin1String("homepage")).toString();
        t.installHint = localized(o.value(QLatin1String("installHint")), language);
        t.platforms = texts(o.value(QLatin1String("platforms")));
        cat.terminals.append(t);
    }
    cat.interpreters = codeTools(root.value(QLatin1String("interpreters")).toArray(), language);
    cat.formatters = codeTools(root.value(QLatin1String("formatters")).toArray(), language);
    cat.linters = codeTools(root.value(QLatin1String("linters")).toArray(), language);
    cat.languageServers
        = codeTools(root.value(QLatin1String("languageServers")).toArray(), language);
    for (const QJsonValue &v : root.value(QLatin1String("externalTools")).toArray()) {
        const QJsonObject o = v.toObject();
        ExternalTool t;
        t.id = o.value(QLatin1String("id")).toString();
        t.name = o.value(QLatin1String("name")).toString();
        t.exe = o.value(QLatin1String("exe")).toString();
        t.description = localized(o.value(QLatin1String("description")), language);
        t.homepage = o.value(QLatin1String("homepage")).toString();
        t.installHint = localized(o.value(QLatin1String("installHint")), language);
        t.install = o.value(QLatin1String("install"));
        t.fallbackPaths = texts(o.value(QLatin1String("fallbackPaths")));
        t.platforms = texts(o.value(QLatin1String("platforms")));
        cat.externalTools.append(t);
    }
    cat.databases = root.value(QLatin1String("databases")).toArray();
    cat.searchProviders = root.value(QLatin1String("searchProviders")).toArray();
    cat.aiProviders = root.value(QLatin1String("aiProviders")).toArray();
    cat.localModels = root.value(QLatin1String("localModels")).toArray();
    cat.localRuntimes = root.value(QLatin1String("localRuntimes")).toArray();
    return cat;
}

Catalog readBuiltIn(const QString &language)
{
    QFile f(QStringLiteral(":/catalog/tools.json"));
    if (!f.open(QIODevice::ReadOnly))
        return Catalog();
    return parseTools(f.readAll(), language);
}

QString platformKey()
{
#if defined(Q_OS_WIN)
    return QStringLiteral("windows");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("macos");
#else
    return QStringLiteral("linux");
#endif
}

QList<AiCli> aiClisFor(const Catalog &catalog, const QString &platform)
{
    QList<AiCli> out;
    for (const AiCli &a : catalog.aiClis) {
        if (forPlatform(a.platforms, platform))
            out.append(a);
    }
    return out;
}

QList<Terminal> terminalsFor(const Catalog &catalog, const QString &platform)
{
    QList<Terminal> out;
    for (const Terminal &t : catalog.terminals) {
        if (forPlatform(t.platforms, platform))
            out.append(t);
    }
    return out;
}

void setUserPaths(const QHash<QString, QString> &paths)
{
    QMutexLocker lock(&g_mutex);
    g_userPaths = paths;
}

QHash<QString, QString> userPaths()
{
    QMutexLocker lock(&g_mutex);
    return g_userPaths;
}

namespace {

template<class Row, class Same>
void mergeRows(QList<Row> &rows, const QList<Row> &override, Same same)
{
    for (const Row &o : override) {
        auto it = std::find_if(rows.begin(), rows.end(), [&](const Row &r) { return same(r, o); });
        if (it != rows.end())
            *it = o;
        else
            rows.append(o);
    }
}

ExternalTool findIn(const QList<ExternalTool> &tools, const QString &id)
{
    for (const ExternalTool &t : tools) {
        if (t.id == id)
            return t;
    }
    return ExternalTool();
}

void ensureLoadedLocked()
{
    if (!g_builtInLoaded) {
        g_builtInTools = readBuiltIn(QStringLiteral("en")).externalTools;
        g_builtInLoaded = true;
    }
    if (!g_loaded) {
        g_tools = g_builtInTools;
        g_loaded = true;
    }
}

bool trustedLocked(const ExternalTool &tool)
{
    const ExternalTool own = findIn(g_builtInTools, tool.id);
    if (!own.id.isEmpty() && own.exe == tool.exe && own.fallbackPaths == tool.fallbackPaths)
        return true;
    return g_confirmed.contains(locationFingerprint(tool));
}

bool isProgramName(const QString &exe)
{
    return !exe.isEmpty() && !exe.contains(QLatin1Char('/')) && !exe.contains(QLatin1Char('\\'))
           && !exe.contains(QLatin1Char(':'));
}

} // namespace

Catalog mergeTools(const Catalog &embedded, const Catalog &override)
{
    Catalog out = embedded;
    if (override.schema != 0)
        out.schema = override.schema;
    if (!override.updatedAt.isEmpty())
        out.updatedAt = override.updatedAt;
    mergeRows(
        out.aiClis, override.aiClis, [](const AiCli &a, const AiCli &b) { return a.id == b.id; });
    mergeRows(out.terminals, override.terminals, [](const Terminal &a, const Terminal &b) {
        return a.label == b.label;
    });
    mergeRows(out.interpreters, override.interpreters, [](const CodeTool &a, const CodeTool &b) {
        return a.name == b.name;
    });
    auto bySuffix = [](const CodeTool &a, const CodeTool &b) {
        return a.suffix == b.suffix;
    };
    mergeRows(out.formatters, override.formatters, bySuffix);
    mergeRows(out.linters, override.linters, bySuffix);
    mergeRows(
        out.languageServers, override.languageServers, [](const CodeTool &a, const CodeTool &b) {
            return a.suffix == b.suffix && a.name == b.name;
        });
    mergeRows(out.externalTools,
              override.externalTools,
              [](const ExternalTool &a, const ExternalTool &b) { return a.id == b.id; });
    // The other sections belong to their own readers; a server copy replaces them whole.
    if (!override.databases.isEmpty())
        out.databases = override.databases;
    if (!override.searchProviders.isEmpty())
        out.searchProviders = override.searchProviders;
    if (!override.aiProviders.isEmpty())
        out.aiProviders = override.aiProviders;
    if (!override.localModels.isEmpty())
        out.localModels = override.localModels;
    if (!override.localRuntimes.isEmpty())
        out.localRuntimes = override.localRuntimes;
    return out;
}

bool hasToolRows(const Catalog &c)
{
    return !c.aiClis.isEmpty() || !c.terminals.isEmpty() || !c.interpreters.isEmpty()
           || !c.externalTools.isEmpty() || !c.formatters.isEmpty() || !c.linters.isEmpty()
           || !c.languageServers.isEmpty();
}

Catalog loadTools(const QByteArray &overrideBody, const QString &language)
{
    const Catalog embedded = readBuiltIn(language);
    if (overrideBody.isEmpty())
        return embedded;
    const Catalog override = parseTools(overrideBody, language);
    if (!hasToolRows(override))
        return embedded;
    return mergeTools(embedded, override);
}

QString userPath(const QString &id)
{
    QMutexLocker lock(&g_mutex);
    const QString path = g_userPaths.value(id);
    if (!path.isEmpty() && QFileInfo(path).isFile())
        return path;
    return QString();
}

void setCurrent(const Catalog &catalog)
{
    QMutexLocker lock(&g_mutex);
    ensureLoadedLocked();
    g_tools = catalog.externalTools;
    g_loaded = true;
}

ExternalTool findExternalTool(const QString &id)
{
    QMutexLocker lock(&g_mutex);
    ensureLoadedLocked();
    return findIn(g_tools, id);
}

QString expandEnvVars(const QString &pathTemplate)
{
    static const QRegularExpression percent(QStringLiteral("%([^%]+)%"));
#ifdef Q_OS_WIN
    const QRegularExpression &pattern = percent;
#else
    // Unix templates write variables as $NAME or ${NAME}; the Windows form is read too.
    static const QRegularExpression pattern(
        QStringLiteral("%([^%]+)%|\\$\\{([A-Za-z_][A-Za-z0-9_]*)\\}|\\$([A-Za-z_][A-Za-z0-9_]*)"));
#endif
    Q_UNUSED(percent)
    QString out;
    qsizetype last = 0;
    auto it = pattern.globalMatch(pathTemplate);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        QString name;
        for (int g = 1; g <= m.lastCapturedIndex() && name.isEmpty(); ++g)
            name = m.captured(g);
        const QString value = qEnvironmentVariable(name.toLocal8Bit().constData());
        if (value.isEmpty())
            return QString();
        out += pathTemplate.mid(last, m.capturedStart() - last);
        out += value;
        last = m.capturedEnd();
    }
    out += pathTemplate.mid(last);
    return out;
}

bool isUsablePath(const QString &path)
{
    if (path.isEmpty() || workspacefiles::isNetworkLocation(path) || QDir::isRelativePath(path))
        return false;
    return !path.contains(QLatin1String(".."));
}

QString firstExistingPath(const QStringList &templates)
{
    for (const QString &t : templates) {
        const QString path = expandEnvVars(t);
        if (isUsablePath(path) && executables::isRunnable(path))
            return path;
    }
    return QString();
}

QString resolveExecutable(const QString &id)
{
    QString program = id;
    QStringList fallbacks;
    {
        QMutexLocker lock(&g_mutex);
        const QString own = g_userPaths.value(id);
        if (!own.isEmpty() && QFileInfo(own).isFile())
            return own;
        ensureLoadedLocked();
        ExternalTool entry = findIn(g_tools, id);
        if (!entry.id.isEmpty() && !trustedLocked(entry))
            entry = findIn(g_builtInTools, id);
        if (isProgramName(entry.exe))
            program = entry.exe;
        fallbacks = entry.fallbackPaths;
    }
    const QString found = firstExistingPath(fallbacks);
    if (!found.isEmpty())
        return found;
    return scriptrun::findExecutable(program);
}

QString locationFingerprint(const ExternalTool &tool)
{
    QByteArray text = tool.id.toUtf8() + '\n' + tool.exe.toUtf8();
    for (const QString &p : tool.fallbackPaths)
        text += '\n' + p.toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex());
}

void setConfirmedLocations(const QSet<QString> &fingerprints)
{
    QMutexLocker lock(&g_mutex);
    g_confirmed = fingerprints;
}

QList<ExternalTool> unconfirmedTools()
{
    QMutexLocker lock(&g_mutex);
    ensureLoadedLocked();
    QList<ExternalTool> out;
    for (const ExternalTool &t : std::as_const(g_tools)) {
        if (!trustedLocked(t))
            out.append(t);
    }
    return out;
}

} // namespace toolcatalog
