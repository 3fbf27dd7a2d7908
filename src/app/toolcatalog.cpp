#include "app/toolcatalog.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QMutexLocker>

namespace toolcatalog {

namespace {

QMutex g_mutex;
QHash<QString, QString> g_userPaths;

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

} // namespace toolcatalog
