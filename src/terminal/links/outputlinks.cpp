#include "terminal/links/outputlinks.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace outputlinks {

namespace {

constexpr int maxPathLength = 512;

struct Pattern
{
    QRegularExpression re;
    bool hasColumn;
};

const std::vector<Pattern> &patterns()
{
    static const std::vector<Pattern> list = {
        {QRegularExpression(QStringLiteral("File \"([^\"]+)\", line (\\d+)")), false},
        {QRegularExpression(QStringLiteral(
             "\\bat\\s+(?:[^()\\s]+\\s+)?\\(?((?:[A-Za-z]:)?[^:()\\s]+):(\\d+):(\\d+)\\)?")),
         true},
        {QRegularExpression(
             QStringLiteral("((?:[A-Za-z]:)?[^\\s()<>|*?\"]+)\\((\\d+)(?:,(\\d+))?\\)\\s*:")),
         true},
        {QRegularExpression(
             QStringLiteral("((?:[A-Za-z]:)?[^\\s:()<>|*?\"]+):(\\d+)(?::(\\d+))?(?=[:\\s]|$)")),
         true},
    };
    return list;
}

bool plausiblePath(const QString &path)
{
    static const QRegularExpression extension(QStringLiteral("\\.[A-Za-z0-9_+-]{1,10}$"));
    if (path.isEmpty() || path.size() > maxPathLength)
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
        qsizetype lineEnd = text.indexOf(QLatin1Char('\n'), lineStart);
        const bool last = lineEnd < 0;
        if (last)
            lineEnd = text.size();
        qsizetype contentEnd = lineEnd;
        if (!last && contentEnd > lineStart && text.at(contentEnd - 1) == QLatin1Char('\r'))
            --contentEnd;
        const QString line = text.mid(lineStart, contentEnd - lineStart);
        for (const Pattern &p : patterns()) {
            const QRegularExpressionMatch m = p.re.match(line);
            if (!m.hasMatch() || !plausiblePath(m.captured(1)))
                continue;
            Location loc;
            loc.filePath = m.captured(1);
            bool ok = false;
            const int n = m.captured(2).toInt(&ok);
            loc.line = ok && n >= 1 ? n : 1;
            if (p.hasColumn && m.capturedLength(3) > 0)
                loc.column = m.captured(3).toInt();
            loc.start = static_cast<int>(lineStart + m.capturedStart());
            loc.length = static_cast<int>(m.capturedLength());
            out.append(loc);
            break;
        }
        if (last)
            break;
        lineStart = lineEnd + 1;
    }
    return out;
}

QString resolvePath(const QString &path, const QString &baseFolder)
{
    if (path.isEmpty())
        return path;
    if (QFileInfo(path).isAbsolute() || baseFolder.isEmpty())
        return QDir::cleanPath(path);
    return QDir::cleanPath(QDir(baseFolder).absoluteFilePath(path));
}

} // namespace outputlinks
