// Tasks that build files declare implicitly: package scripts, makefile targets, CMake build
// presets and justfile recipes.
#include "codeintel/tasks/projecttasks.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>

namespace projecttasks {

QList<Task> packageJsonTasks(const QString &root, const QString &text, Problem &problem)
{
    QString manager = QStringLiteral("npm");
    if (QFileInfo::exists(root + QStringLiteral("/pnpm-lock.yaml")))
        manager = QStringLiteral("pnpm");
    else if (QFileInfo::exists(root + QStringLiteral("/yarn.lock")))
        manager = QStringLiteral("yarn");
    return scriptTasks(text, manager, problem);
}

QList<Task> scriptTasks(const QString &text, const QString &packageManager, Problem &problem)
{
    const std::optional<QJsonObject> root = parseJsonObject(text, &problem);
    if (!root)
        return {};
    QList<Task> out;
    const QJsonObject scripts = root->value(QLatin1String("scripts")).toObject();
    for (const QString &name : scripts.keys()) {
        out << makeTask(Source::Npm,
                        name,
                        QStringLiteral("%1: %2").arg(packageManager, name),
                        packageManager,
                        {QStringLiteral("run"), name},
                        true,
                        groupFromName(name));
    }
    return out;
}

QStringList makeTargets(const QString &text)
{
    static const QRegularExpression rule(QStringLiteral("^([A-Za-z0-9_.\\-]+)\\s*:"));
    QStringList out;
    QSet<QString> seen;
    for (const QString &line : text.split(u'\n')) {
        if (line.contains(u'='))
            continue;
        const QRegularExpressionMatch m = rule.match(line);
        if (!m.hasMatch())
            continue;
        const QString target = m.captured(1);
        if (target.startsWith(u'.') || seen.contains(target))
            continue;
        seen.insert(target);
        out << target;
    }
    return out;
}

QList<Task> cmakePresetTasks(const QString &text, Problem &problem)
{
    const std::optional<QJsonObject> root = parseJsonObject(text, &problem);
    if (!root)
        return {};
    QList<Task> out;
    for (const QJsonValue &v : root->value(QLatin1String("buildPresets")).toArray()) {
        const QJsonObject preset = v.toObject();
        const QString name = preset.value(QLatin1String("name")).toString();
        if (name.isEmpty() || preset.value(QLatin1String("hidden")).toBool(false))
            continue;
        out << makeTask(Source::CMake,
                        name,
                        QStringLiteral("cmake: ") + name,
                        QStringLiteral("cmake"),
                        {QStringLiteral("--build"), QStringLiteral("--preset"), name},
                        false,
                        Group::Build);
    }
    return out;
}

QStringList justRecipes(const QString &text)
{
    static const QRegularExpression head(QStringLiteral("^@?([A-Za-z_][A-Za-z0-9_-]*)"));
    static const QSet<QString> keywords{QStringLiteral("set"),
                                        QStringLiteral("alias"),
                                        QStringLiteral("export"),
                                        QStringLiteral("import"),
                                        QStringLiteral("mod")};
    QStringList out;
    QSet<QString> seen;
    for (QString line : text.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty() || line.at(0).isSpace() || line.startsWith(u'#')
            || line.startsWith(u'['))
            continue;
        const QRegularExpressionMatch m = head.match(line);
        if (!m.hasMatch())
            continue;
        const QString name = m.captured(1);
        const qsizetype end = m.capturedEnd();
        if (keywords.contains(name) && end < line.size() && line.at(end).isSpace())
            continue;
        QChar quote;
        for (qsizetype i = end; i < line.size(); ++i) {
            const QChar c = line.at(i);
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
                continue;
            }
            if (c == u'\'' || c == u'"') {
                quote = c;
                continue;
            }
            if (c != u':')
                continue;
            if (i + 1 < line.size() && line.at(i + 1) == u'=')
                break; // an assignment
            const QString parameters = line.mid(end, i - end);
            if ((parameters.isEmpty() || parameters.at(0).isSpace()) && !name.startsWith(u'_')
                && !seen.contains(name)) {
                seen.insert(name);
                out << name;
            }
            break;
        }
    }
    return out;
}

} // namespace projecttasks
