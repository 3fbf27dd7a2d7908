// Task files in the tasks.json format, version 2, read leniently (comments, trailing commas).
#include "codeintel/tasks/projecttasks.h"

#include "app/text/shellquote.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLocale>
#include <QRegularExpression>

namespace projecttasks {

namespace {

const QRegularExpression &variablePattern()
{
    static const QRegularExpression re(QStringLiteral("\\$\\{([^}]+)\\}"));
    return re;
}

// The value of an editor variable; none for ${env:...} (expanded only when a task starts)
// and for names it does not know.
std::optional<QString> variableValue(const QString &name, const VariableContext &context)
{
    const QFileInfo active(context.activeFile);
    const QString fileName = context.activeFile.isEmpty() ? QString() : active.fileName();
    if (name == QLatin1String("workspaceFolder") || name == QLatin1String("workspaceRoot"))
        return QDir::toNativeSeparators(context.root);
    if (name == QLatin1String("workspaceFolderBasename"))
        return QFileInfo(context.root).fileName();
    if (name == QLatin1String("file"))
        return context.activeFile.isEmpty() ? QString()
                                            : QDir::toNativeSeparators(active.absoluteFilePath());
    if (name == QLatin1String("fileDirname"))
        return context.activeFile.isEmpty() ? QString()
                                            : QDir::toNativeSeparators(active.absolutePath());
    if (name == QLatin1String("fileBasename"))
        return fileName;
    if (name == QLatin1String("fileBasenameNoExtension")) {
        const qsizetype dot = fileName.lastIndexOf(u'.');
        return dot < 0 ? fileName : fileName.left(dot);
    }
    if (name == QLatin1String("fileExtname")) {
        const qsizetype dot = fileName.lastIndexOf(u'.');
        const QString ext = dot < 0 ? QString() : fileName.mid(dot + 1);
        return ext.isEmpty() ? QString() : u'.' + ext;
    }
    if (name == QLatin1String("relativeFile")) {
        if (context.activeFile.isEmpty() || context.root.isEmpty())
            return QString();
        return QDir::toNativeSeparators(
            QDir(context.root).relativeFilePath(active.absoluteFilePath()));
    }
    if (name == QLatin1String("pathSeparator"))
        return QString(QDir::separator());
    return std::nullopt;
}

QString versionText(const QJsonValue &v)
{
    switch (v.type()) {
    case QJsonValue::String:
        return v.toString();
    case QJsonValue::Double:
        return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QJsonValue::Bool:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return {};
    }
}

QJsonObject applyWindowsOverride(QJsonObject task)
{
    const QJsonValue windows = task.value(QLatin1String("windows"));
    if (!windows.isObject())
        return task;
    const QJsonObject override = windows.toObject();
    for (const QString &key : override.keys()) { // keys() is sorted
        if (key == QLatin1String("options")) {
            QJsonObject options = task.value(key).toObject();
            const QJsonObject extra = override.value(key).toObject();
            for (auto it = extra.begin(); it != extra.end(); ++it)
                options.insert(it.key(), it.value());
            task.insert(key, options);
        } else {
            task.insert(key, override.value(key));
        }
    }
    return task;
}

} // namespace

QString stripJsonExtras(const QString &text)
{
    // First pass: comments.
    QString noComments;
    noComments.reserve(text.size());
    bool inString = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (inString) {
            noComments += c;
            if (c == u'\\' && i + 1 < text.size()) {
                noComments += text.at(++i);
            } else if (c == u'"') {
                inString = false;
            }
            continue;
        }
        if (c == u'"') {
            inString = true;
            noComments += c;
        } else if (c == u'/' && i + 1 < text.size() && text.at(i + 1) == u'/') {
            const qsizetype end = text.indexOf(u'\n', i + 2);
            if (end < 0)
                break;
            i = end - 1; // the line feed itself is kept
        } else if (c == u'/' && i + 1 < text.size() && text.at(i + 1) == u'*') {
            const qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
            noComments += u' ';
            if (end < 0)
                break;
            i = end + 1;
        } else {
            noComments += c;
        }
    }

    // Second pass: commas before a closing bracket.
    QString out;
    out.reserve(noComments.size());
    inString = false;
    for (qsizetype i = 0; i < noComments.size(); ++i) {
        const QChar c = noComments.at(i);
        if (inString) {
            out += c;
            if (c == u'\\' && i + 1 < noComments.size()) {
                out += noComments.at(++i);
            } else if (c == u'"') {
                inString = false;
            }
            continue;
        }
        if (c == u'"') {
            inString = true;
        } else if (c == u',') {
            qsizetype j = i + 1;
            while (j < noComments.size() && noComments.at(j).isSpace())
                ++j;
            if (j < noComments.size() && (noComments.at(j) == u'}' || noComments.at(j) == u']'))
                continue;
        }
        out += c;
    }
    return out;
}

std::optional<QJsonObject> parseJsonObject(const QString &text, Problem *problem)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(stripJsonExtras(text).toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) {
        if (problem) {
            problem->code = QStringLiteral("invalid-json");
            problem->detail
                = QStringLiteral("%1 (offset %2)").arg(error.errorString()).arg(error.offset);
        }
        return std::nullopt;
    }
    if (!doc.isObject()) {
        if (problem) {
            problem->code = QStringLiteral("not-object");
            problem->detail.clear();
        }
        return std::nullopt;
    }
    return doc.object();
}

QString jsonText(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isObject()) {
        const QJsonValue inner = value.toObject().value(QLatin1String("value"));
        if (inner.isString())
            return inner.toString();
    }
    return {};
}

QString substituteVariables(const QString &text, const VariableContext &context)
{
    if (!text.contains(QLatin1String("${")))
        return text;
    QString out;
    qsizetype last = 0;
    QRegularExpressionMatchIterator it = variablePattern().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += text.mid(last, m.capturedStart() - last);
        const std::optional<QString> value = variableValue(m.captured(1), context);
        out += value ? *value : m.captured(0);
        last = m.capturedEnd();
    }
    return out + text.mid(last);
}

QString substituteShellVariables(const QString &text, const VariableContext &context)
{
    if (!text.contains(QLatin1String("${")))
        return text;
    return shellquote::substitutePosix(text, variablePattern(), [&context](const QString &name) {
        return variableValue(name, context);
    });
}

QList<Task>
parseTasksJson(const QString &text, Source source, const VariableContext &context, Problem &problem)
{
    const std::optional<QJsonObject> root = parseJsonObject(text, &problem);
    if (!root)
        return {};
    if (root->contains(QLatin1String("version"))) {
        const QJsonValue version = root->value(QLatin1String("version"));
        if (!version.isString() || !version.toString().startsWith(QLatin1String("2."))) {
            problem.code = QStringLiteral("unsupported-version");
            problem.detail = versionText(version);
            return {};
        }
    }

    QList<Task> out;
    for (const QJsonValue &element : root->value(QLatin1String("tasks")).toArray()) {
        const QJsonObject obj = applyWindowsOverride(element.toObject());
        const QString label = obj.value(QLatin1String("label")).toString().trimmed();
        const QString commandText = jsonText(obj.value(QLatin1String("command")));
        if (label.isEmpty() || commandText.trimmed().isEmpty())
            continue;
        const QJsonValue typeValue = obj.value(QLatin1String("type"));
        const QString type = typeValue.isString() ? typeValue.toString() : QStringLiteral("shell");
        if (type != QLatin1String("shell") && type != QLatin1String("process"))
            continue;

        Task t;
        t.id = sourceName(source) + u':' + label;
        t.label = label;
        t.source = source;
        t.shell = type == QLatin1String("shell");
        t.command = t.shell ? substituteShellVariables(commandText, context)
                            : substituteVariables(commandText, context);
        for (const QJsonValue &a : obj.value(QLatin1String("args")).toArray())
            t.args << substituteVariables(jsonText(a), context);

        const QJsonObject options = obj.value(QLatin1String("options")).toObject();
        const QString cwd = options.value(QLatin1String("cwd")).toString();
        if (!cwd.isEmpty())
            t.cwd = QDir::cleanPath(QDir::fromNativeSeparators(substituteVariables(cwd, context)));
        const QJsonObject env = options.value(QLatin1String("env")).toObject();
        for (const QString &key : env.keys())
            t.env << key + u'=' + substituteVariables(env.value(key).toString(), context);

        const QJsonValue group = obj.value(QLatin1String("group"));
        if (group.isString()) {
            t.group = groupFromName(group.toString());
        } else if (group.isObject()) {
            const QJsonObject g = group.toObject();
            t.group = groupFromName(g.value(QLatin1String("kind")).toString());
            const QJsonValue isDefault = g.value(QLatin1String("isDefault"));
            t.isDefault = isDefault.isBool()
                              ? isDefault.toBool()
                              : (isDefault.isString() && !isDefault.toString().isEmpty());
        }

        const QString detail = obj.value(QLatin1String("detail")).toString();
        t.detail = detail.isEmpty() ? commandLine(t) : detail;
        out << t;
    }
    return out;
}

} // namespace projecttasks
