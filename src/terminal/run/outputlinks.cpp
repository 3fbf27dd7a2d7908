#include "terminal/run/outputlinks.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace outputlinks {

namespace {

struct Pattern
{
    QRegularExpression expression;
    bool hasColumn = true;
};

const QList<Pattern> &patterns()
{
    static const QList<Pattern> list = {
        // Python traceback.
        {QRegularExpression(QLatin1String(R"re(File "([^"]+)", line (\d+))re")), false},
        // JavaScript stack frame.
        {QRegularExpression(
             QLatin1String(R"(\bat\s+(?:[^()\s]+\s+)?\(?((?:[A-Za-z]:)?[^:()\s]+):(\d+):(\d+)\)?)")),
         true},
        // path(line,column): as MSBuild and tsc print it.
        {QRegularExpression(
             QLatin1String(R"(((?:[A-Za-z]:)?[^\s()<>|*?"]+)\((\d+)(?:,(\d+))?\)\s*:)")),
         true},
        // path:line:column, as gcc and most linters print it.
        {QRegularExpression(
             QLatin1String(R"(((?:[A-Za-z]:)?[^\s:()<>|*?"]+):(\d+)(?::(\d+))?(?=[:\s]|$))")),
         true},
    };
    return list;
}

bool plausiblePath(const QString &path)
{
    static const QRegularExpression extension(QLatin1String(R"(\.[A-Za-z0-9_+-]{1,10}$)"));
    if (path.isEmpty() || path.size() > 512)
        return false;
    return path.contains(QLatin1Char('/')) || path.contains(QLatin1Char('\\'))
           || extension.match(path).hasMatch();
}

} // namespace

QList<Location> findLinks(const QString &text)
{
    QList<Location> out;
    qsizetype lineStart = 0;
    while (lineStart <= text.size()) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), lineStart);
        const qsizetype next = end < 0 ? text.size() + 1 : end + 1;
        if (end < 0)
            end = text.size();
        qsizetype lineEnd = end;
        if (lineEnd > lineStart && text.at(lineEnd - 1) == QLatin1Char('\r'))
            --lineEnd;
        const QString line = text.mid(lineStart, lineEnd - lineStart);
        if (!line.isEmpty()) {
            for (const Pattern &pattern : patterns()) {
                const QRegularExpressionMatch m = pattern.expression.match(line);
                if (!m.hasMatch() || !plausiblePath(m.captured(1)))
                    continue;
                Location location;
                location.filePath = m.captured(1);
                bool ok = false;
                const int number = m.captured(2).toInt(&ok);
                location.line = ok && number >= 1 ? number : 1;
                if (pattern.hasColumn && m.capturedStart(3) >= 0)
                    location.column = m.captured(3).toInt();
                location.start = int(lineStart + m.capturedStart(0));
                location.length = int(m.capturedLength(0));
                out.append(location);
                break;
            }
        }
        lineStart = next;
    }
    return out;
}

QString resolvePath(const QString &path, const QString &baseFolder)
{
    if (path.isEmpty())
        return path;
    if (baseFolder.isEmpty() || QFileInfo(path).isAbsolute())
        return QDir::cleanPath(path);
    return QDir::cleanPath(QDir(baseFolder).absoluteFilePath(path));
}

} // namespace outputlinks
