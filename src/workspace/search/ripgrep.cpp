#include "workspace/search/ripgrep.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace ripgrep {

QStringList buildArgs(const Options &options)
{
    QStringList args{QStringLiteral("--json")};
    if (options.fixedStrings)
        args << QStringLiteral("--fixed-strings");
    if (options.wordRegexp)
        args << QStringLiteral("--word-regexp");
    args << (options.caseSensitive ? QStringLiteral("--case-sensitive")
                                   : QStringLiteral("--ignore-case"));
    for (const QString &glob : options.globs)
        args << QStringLiteral("--glob") << glob;
    if (options.maxFileSizeK > 0)
        args << QStringLiteral("--max-filesize") << QStringLiteral("%1K").arg(options.maxFileSizeK);
    if (options.maxCount > 0)
        args << QStringLiteral("--max-count") << QString::number(options.maxCount);
    args << QStringLiteral("--") << options.pattern;
    args << options.paths;
    return args;
}

bool parseEvent(const QByteArray &line, SearchMatch *match)
{
    if (line.isEmpty())
        return false;
    const QJsonObject event = QJsonDocument::fromJson(line).object();
    if (event.value(QLatin1String("type")).toString() != QLatin1String("match"))
        return false;
    const QJsonObject data = event.value(QLatin1String("data")).toObject();
    if (match) {
        match->file
            = data.value(QLatin1String("path")).toObject().value(QLatin1String("text")).toString();
        match->line = data.value(QLatin1String("line_number")).toInt();
        match->text
            = data.value(QLatin1String("lines")).toObject().value(QLatin1String("text")).toString();
        const QJsonArray subs = data.value(QLatin1String("submatches")).toArray();
        match->column = subs.isEmpty()
                            ? 0
                            : subs.first().toObject().value(QLatin1String("start")).toInt() + 1;
    }
    return true;
}

} // namespace ripgrep
