#include "ai/prompts/promptlib.h"

#include "platform/regularfile.h"
#include "workspace/search/vaultwalk.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace promptlib {

namespace {

// A prompt is a short text; anything larger is not read into memory.
constexpr qint64 kMaxPromptBytes = 4 * 1024 * 1024;

QString promptsPath(const QString &root)
{
    return QDir(root).filePath(QLatin1String(folderName));
}

QString unquoted(const QString &value)
{
    if (value.size() >= 2
        && ((value.startsWith(u'"') && value.endsWith(u'"'))
            || (value.startsWith(u'\'') && value.endsWith(u'\''))))
        return value.mid(1, value.size() - 2);
    return value;
}

} // namespace

QList<Prompt> listPrompts(const QString &root)
{
    const QString dir = folder(root);
    if (dir.isEmpty())
        return {};
    vaultwalk::Options options;
    options.nameFilters = {QStringLiteral("*.md")};
    options.skipDefaultDirs = false;
    options.skipDotDirs = false;
    options.includeHidden = false;
    options.followLinks = false;
    QList<Prompt> prompts;
    vaultwalk::walk(dir, options, [&prompts](const QFileInfo &info) {
        QByteArray bytes;
        if (regularfile::read(info.absoluteFilePath(), kMaxPromptBytes, &bytes))
            prompts << parse(info.absoluteFilePath(), QString::fromUtf8(bytes));
        return true;
    });
    std::sort(prompts.begin(), prompts.end(), [](const Prompt &a, const Prompt &b) {
        return QString::localeAwareCompare(a.name, b.name) < 0;
    });
    return prompts;
}

QString fillPlaceholders(const QString &text, const Values &values)
{
    const QList<QPair<const char16_t *, const QString *>> table = {
        {u"{seleção}", &values.selection},
        {u"{selecao}", &values.selection},
        {u"{selection}", &values.selection},
        {u"{arquivo}", &values.file},
        {u"{file}", &values.file},
        {u"{pasta}", &values.folder},
        {u"{folder}", &values.folder},
        {u"{nome}", &values.name},
        {u"{name}", &values.name},
        {u"{linguagem}", &values.language},
        {u"{language}", &values.language},
    };
    QString out = text;
    for (const auto &[placeholder, value] : table)
        out.replace(QString::fromUtf16(placeholder), *value);
    return out;
}

QString folder(const QString &root)
{
    if (root.isEmpty())
        return QString();
    const QString path = promptsPath(root);
    return QFileInfo(path).isDir() ? path : QString();
}

QString ensureFolder(const QString &root)
{
    if (root.isEmpty())
        return QString();
    const QString path = promptsPath(root);
    if (QFileInfo(path).isDir() || QDir().mkpath(path))
        return path;
    return QString();
}

Prompt parse(const QString &path, const QString &text)
{
    int offset = 0;
    const QMap<QString, QString> front = readFrontMatter(text, &offset);
    Prompt prompt;
    prompt.path = path;
    prompt.body = offset < 1 ? text : text.mid(offset);
    prompt.description = front.value(QStringLiteral("description"));
    prompt.name = front.value(QStringLiteral("name"));
    if (prompt.name.isEmpty())
        prompt.name = front.value(QStringLiteral("title"));
    if (prompt.name.isEmpty())
        prompt.name = QFileInfo(path).completeBaseName();
    return prompt;
}

QMap<QString, QString> readFrontMatter(const QString &text, int *bodyOffset)
{
    if (bodyOffset)
        *bodyOffset = 0;
    const QStringList lines = text.split(u'\n');
    if (lines.isEmpty() || lines.first().trimmed() != QLatin1String("---"))
        return {};
    qsizetype offset = lines.first().size() + 1;
    QMap<QString, QString> map;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        offset += line.size() + 1;
        const QString trimmed = line.trimmed();
        if (trimmed == QLatin1String("---") || trimmed == QLatin1String("...")) {
            if (bodyOffset)
                *bodyOffset = int(qMin(offset, text.size()));
            return map;
        }
        const qsizetype colon = trimmed.indexOf(u':');
        if (colon <= 0)
            continue;
        const QString key = trimmed.left(colon).trimmed().toLower();
        if (key.isEmpty())
            continue;
        map.insert(key, unquoted(trimmed.mid(colon + 1).trimmed()));
    }
    return {};
}

} // namespace promptlib
