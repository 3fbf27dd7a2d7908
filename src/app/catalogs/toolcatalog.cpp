#include "app/catalogs/toolcatalog.h"

#include "app/catalogs/aiprovidercatalog.h"
#include "app/catalogs/catalogjson.h"
#include "platform/osrelease.h"
#include "platform/pathcase.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>

#include <algorithm>

namespace toolcatalog {

namespace {

QString text(const QJsonObject &o, const char *key)
{
    return o.value(QLatin1String(key)).toString();
}

// Program locations compare as this system compares file names: lowercased only where case
// does not matter, so a Linux path keeps the case that the disk needs.
QStringList pathList(const QJsonValue &value)
{
    if (pathcase::sensitivity() == Qt::CaseInsensitive)
        return lowercaseList(value);
    QStringList out;
    const QJsonArray array = value.toArray();
    for (const QJsonValue &e : array) {
        if (e.isString() && !e.toString().isEmpty())
            out.append(e.toString());
    }
    return out;
}

SuffixTool readSuffixTool(const QJsonObject &o, const QString &language)
{
    SuffixTool t;
    const QString suffix = text(o, "suffix");
    t.name = text(o, "name");
    if (t.name.isEmpty())
        t.name = suffix;
    t.suffix = suffix.toLower();
    t.command = text(o, "command");
    t.description
        = aiprovidercatalog::localizedText(o.value(QLatin1String("description")), language);
    t.homepage = text(o, "homepage");
    t.installHint = text(o, "installHint");
    t.install = toolinstall::readRecipe(o.value(QLatin1String("install")), language);
    t.platforms = lowercaseList(o.value(QLatin1String("platforms")));
    return t;
}

QList<SuffixTool>
readSuffixTools(const QJsonObject &root, const char *section, const QString &language)
{
    QList<SuffixTool> out;
    const QJsonArray rows = root.value(QLatin1String(section)).toArray();
    for (const QJsonValue &v : rows) {
        const SuffixTool t = readSuffixTool(v.toObject(), language);
        if (!t.suffix.isEmpty() && !t.command.isEmpty())
            out.append(t);
    }
    return out;
}

// The install fields that only a signed copy may change: the command, the prerequisite and
// the portable download.
void keepInstall(toolinstall::Recipe &row, const toolinstall::Recipe &trusted)
{
    row.command = trusted.command;
    row.requiresKey = trusted.requiresKey;
    row.portableUrl = trusted.portableUrl;
}

void keepProgram(AiCli &row, const AiCli &trusted)
{
    row.exe = trusted.exe;
    row.command = trusted.command;
    row.oneShot = trusted.oneShot;
    row.resumeCommand = trusted.resumeCommand;
    row.installHint = trusted.installHint;
    keepInstall(row.install, trusted.install);
}

void keepProgram(Terminal &row, const Terminal &trusted)
{
    row.command = trusted.command;
    row.installHint = trusted.installHint;
    keepInstall(row.install, trusted.install);
}

void keepProgram(SuffixTool &row, const SuffixTool &trusted)
{
    row.command = trusted.command;
    row.installHint = trusted.installHint;
    keepInstall(row.install, trusted.install);
}

void keepProgram(ExternalTool &row, const ExternalTool &trusted)
{
    row.exe = trusted.exe;
    row.fallbackPaths = trusted.fallbackPaths;
    row.installHint = trusted.installHint;
    keepInstall(row.install, trusted.install);
}

// Each override row replaces the first row with its key, or is appended. Without trust a row
// keeps the program fields of the row it replaces, and a row that would bring a new program
// is left out.
template<class Row, class Same>
void mergeRows(QList<Row> &rows,
               const QList<Row> &override,
               catalogsignature::Trust trust,
               Same same)
{
    for (Row o : override) {
        auto it = std::find_if(rows.begin(), rows.end(), [&](const Row &r) { return same(r, o); });
        if (it == rows.end()) {
            if (trust == catalogsignature::Trust::Full)
                rows.append(o);
            continue;
        }
        if (trust != catalogsignature::Trust::Full)
            keepProgram(o, *it);
        *it = o;
    }
}

} // namespace

bool Catalog::isEmpty() const
{
    return aiClis.isEmpty() && terminals.isEmpty() && interpreters.isEmpty() && formatters.isEmpty()
           && linters.isEmpty() && externalTools.isEmpty() && languageServers.isEmpty();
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

QStringList platformKeys()
{
    QStringList keys = osrelease::distributionKeys();
    keys.removeAll(platformKey());
    keys.append(platformKey());
    return keys;
}

QStringList lowercaseList(const QJsonValue &value)
{
    QStringList out;
    const QJsonArray array = value.toArray();
    for (const QJsonValue &e : array) {
        if (e.isString() && !e.toString().isEmpty())
            out.append(e.toString().toLower());
    }
    return out;
}

Catalog parseTools(const QByteArray &document, const QString &language)
{
    Catalog cat;
    const QJsonDocument doc = QJsonDocument::fromJson(document);
    if (!doc.isObject())
        return cat;
    const QJsonObject root = doc.object();
    cat.schema = catalogjson::wholeInt32(root.value(QLatin1String("schema")));
    cat.updatedAt = root.value(QLatin1String("updatedAt")).toString();

    const QJsonArray clis = root.value(QLatin1String("aiClis")).toArray();
    for (const QJsonValue &v : clis) {
        const QJsonObject o = v.toObject();
        AiCli a;
        a.exe = text(o, "exe");
        a.command = text(o, "command");
        if (a.exe.isEmpty() || a.command.isEmpty())
            continue;
        a.id = text(o, "id");
        if (a.id.isEmpty())
            a.id = a.exe;
        a.label = text(o, "label");
        if (a.label.isEmpty())
            a.label = a.id;
        a.oneShot = text(o, "oneShot");
        const QJsonValue strip = o.value(QLatin1String("stripAnsi"));
        a.stripAnsi = strip.isBool() ? strip.toBool() : true;
        a.resumeCommand = text(o, "resumeCommand");
        a.description
            = aiprovidercatalog::localizedText(o.value(QLatin1String("description")), language);
        a.homepage = text(o, "homepage");
        a.installHint = text(o, "installHint");
        a.install = toolinstall::readRecipe(o.value(QLatin1String("install")), language);
        a.platforms = lowercaseList(o.value(QLatin1String("platforms")));
        cat.aiClis.append(a);
    }

    const QJsonArray terminals = root.value(QLatin1String("terminals")).toArray();
    for (const QJsonValue &v : terminals) {
        const QJsonObject o = v.toObject();
        Terminal t;
        t.label = text(o, "label");
        t.command = text(o, "command");
        if (t.label.isEmpty() || t.command.isEmpty())
            continue;
        t.description
            = aiprovidercatalog::localizedText(o.value(QLatin1String("description")), language);
        t.homepage = text(o, "homepage");
        t.installHint = text(o, "installHint");
        t.install = toolinstall::readRecipe(o.value(QLatin1String("install")), language);
        t.platforms = lowercaseList(o.value(QLatin1String("platforms")));
        cat.terminals.append(t);
    }

    cat.interpreters = readSuffixTools(root, "interpreters", language);

    const QJsonArray tools = root.value(QLatin1String("externalTools")).toArray();
    for (const QJsonValue &v : tools) {
        const QJsonObject o = v.toObject();
        ExternalTool t;
        t.id = text(o, "id");
        if (t.id.isEmpty())
            continue;
        t.name = text(o, "name");
        if (t.name.isEmpty())
            t.name = t.id;
        t.exe = text(o, "exe");
        if (t.exe.isEmpty())
            t.exe = t.id;
        t.description
            = aiprovidercatalog::localizedText(o.value(QLatin1String("description")), language);
        t.homepage = text(o, "homepage");
        t.installHint = text(o, "installHint");
        t.install = toolinstall::readRecipe(o.value(QLatin1String("install")), language);
        t.fallbackPaths = pathList(o.value(QLatin1String("fallbackPaths")));
        t.platforms = lowercaseList(o.value(QLatin1String("platforms")));
        cat.externalTools.append(t);
    }

    cat.formatters = readSuffixTools(root, "formatters", language);
    cat.linters = readSuffixTools(root, "linters", language);
    cat.languageServers = readSuffixTools(root, "languageServers", language);
    return cat;
}

Catalog loadBundledTools(const QString &language)
{
    // The embedded document never changes: each language is parsed once. Start-up alone asks
    // for it several times (default shells, AI programs, the catalogue service).
    static QMutex mutex;
    static QHash<QString, Catalog> parsed;
    const QMutexLocker lock(&mutex);
    const auto found = parsed.constFind(language);
    if (found != parsed.constEnd())
        return *found;
    const Catalog catalog
        = parseTools(catalogjson::readResource(QStringLiteral(":/catalog/tools.json")), language);
    parsed.insert(language, catalog);
    return catalog;
}

Catalog mergeTools(const Catalog &embedded, const Catalog &override, catalogsignature::Trust trust)
{
    using catalogsignature::Trust;
    if (override.isEmpty())
        return embedded;
    if (embedded.isEmpty() && trust == Trust::Full)
        return override;
    Catalog out = embedded;
    if (override.schema != 0)
        out.schema = override.schema;
    if (!override.updatedAt.isEmpty())
        out.updatedAt = override.updatedAt;
    mergeRows(out.aiClis, override.aiClis, trust, [](const AiCli &a, const AiCli &b) {
        return a.id == b.id;
    });
    mergeRows(out.terminals, override.terminals, trust, [](const Terminal &a, const Terminal &b) {
        return a.label == b.label;
    });
    mergeRows(out.interpreters,
              override.interpreters,
              trust,
              [](const SuffixTool &a, const SuffixTool &b) { return a.name == b.name; });
    auto bySuffix = [](const SuffixTool &a, const SuffixTool &b) {
        return a.suffix == b.suffix;
    };
    mergeRows(out.formatters, override.formatters, trust, bySuffix);
    mergeRows(out.linters, override.linters, trust, bySuffix);
    mergeRows(out.languageServers,
              override.languageServers,
              trust,
              [](const SuffixTool &a, const SuffixTool &b) {
                  return a.suffix == b.suffix && a.name == b.name;
              });
    mergeRows(out.externalTools,
              override.externalTools,
              trust,
              [](const ExternalTool &a, const ExternalTool &b) { return a.id == b.id; });
    return out;
}

Catalog
loadTools(const QByteArray &overrideDocument, const QString &language, const QByteArray &signature)
{
    const Catalog embedded = loadBundledTools(language);
    if (overrideDocument.isEmpty())
        return embedded;
    return mergeTools(embedded,
                      parseTools(overrideDocument, language),
                      catalogsignature::trustOf(overrideDocument, signature));
}

} // namespace toolcatalog
