#include "workspace/links/notelinks.h"

#include "app/text/frontmatter.h"
#include "editors/markdown/mdoutline.h"

#include "workspace/search/vaultwalk.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <algorithm>

namespace notelinks {

namespace {

const QRegularExpression &wikiPattern()
{
    static const QRegularExpression re(QStringLiteral(R"(\[\[([^\]\[]+)\]\])"));
    return re;
}

const QRegularExpression &markdownPattern()
{
    static const QRegularExpression re(
        QStringLiteral(R"(\[[^\]]*\]\((<[^<>\n]*>(?:\s+(?:"[^"\n]*"|'[^'\n]*'))?\s*|[^)]+)\))"));
    return re;
}

const QRegularExpression &titlePattern()
{
    static const QRegularExpression re(QStringLiteral(R"(\s+["'].*$)"));
    return re;
}

const QRegularExpression &schemePattern()
{
    static const QRegularExpression re(QStringLiteral(R"(^[a-zA-Z][a-zA-Z0-9+.\-]*:)"));
    return re;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

QString percentDecoded(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    QByteArray out;
    out.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes.at(i) == '%' && i + 2 < bytes.size()) {
            const int hi = hexValue(bytes.at(i + 1));
            const int lo = hexValue(bytes.at(i + 2));
            if (hi >= 0 && lo >= 0) {
                out.append(char(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        out.append(bytes.at(i));
    }
    return QString::fromUtf8(out);
}

} // namespace

QString noteTitle(const QString &path, const QString &text)
{
    const QString fromProperties = frontmatter::value(text, QStringLiteral("title")).trimmed();
    if (!fromProperties.isEmpty())
        return fromProperties;
    const QList<mdoutline::Heading> headings = mdoutline::headings(text);
    for (const mdoutline::Heading &heading : headings) {
        const QString title = heading.title.trimmed();
        if (!title.isEmpty())
            return title;
    }
    return QFileInfo(path).completeBaseName();
}

int blockLine(const QString &text, const QString &name)
{
    QString marker = name.trimmed();
    if (marker.startsWith(QLatin1Char('^')))
        marker.remove(0, 1);
    if (marker.isEmpty())
        return -1;
    marker.prepend(QLatin1Char('^'));
    const QStringList lines = text.split(QLatin1Char('\n'));
    QString fence; // the fence that opened the code block we are in
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.startsWith(QLatin1String("```")) || line.startsWith(QLatin1String("~~~"))) {
            const QChar c = line.at(0);
            qsizetype run = 0;
            while (run < line.size() && line.at(run) == c)
                ++run;
            if (fence.isEmpty())
                fence = line.left(run);
            else if (line.left(run).size() >= fence.size() && line.left(run).at(0) == fence.at(0)
                     && line.mid(run).trimmed().isEmpty())
                fence.clear();
            continue;
        }
        if (!fence.isEmpty())
            continue;
        if (line == marker) {
            for (int up = i - 1; up >= 0; --up) {
                if (!lines.at(up).trimmed().isEmpty())
                    return up;
            }
            return -1;
        }
        if (line.endsWith(marker)) {
            const qsizetype before = line.size() - marker.size() - 1;
            if (before >= 0 && line.at(before).isSpace())
                return i;
        }
    }
    return -1;
}

QStringList completionNames(const QString &workspaceRoot)
{
    QStringList names;
    if (workspaceRoot.isEmpty())
        return names;
    QSet<QString> seen;
    vaultwalk::Options options;
    options.nameFilters = {QStringLiteral("*.md"), QStringLiteral("*.markdown")};
    options.skipDotDirs = true;
    vaultwalk::walk(workspaceRoot, options, [&](const QFileInfo &file) {
        const QString name = file.completeBaseName();
        if (!name.isEmpty() && !seen.contains(name.toCaseFolded())) {
            seen.insert(name.toCaseFolded());
            names.append(name);
        }
        return true;
    });
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    return names;
}

QStringList extractLinks(const QString &text)
{
    QStringList out;
    for (auto it = wikiPattern().globalMatch(text); it.hasNext();) {
        QString inner = it.next().captured(1);
        const qsizetype bar = inner.indexOf(QLatin1Char('|'));
        if (bar >= 0)
            inner.truncate(bar);
        const qsizetype hash = inner.indexOf(QLatin1Char('#'));
        if (hash >= 0)
            inner.truncate(hash);
        inner = inner.trimmed();
        if (!inner.isEmpty())
            out << inner;
    }
    for (auto it = markdownPattern().globalMatch(text); it.hasNext();) {
        QString dest = it.next().captured(1).trimmed();
        const qsizetype close = dest.indexOf(QLatin1Char('>'));
        if (dest.startsWith(QLatin1Char('<')) && close > 0)
            dest = dest.mid(1, close - 1).trimmed();
        else
            dest.remove(titlePattern());
        if (dest.isEmpty() || dest.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype hash = dest.indexOf(QLatin1Char('#'));
        if (hash >= 0)
            dest.truncate(hash);
        if (dest.isEmpty() || schemePattern().match(dest).hasMatch())
            continue;
        dest = percentDecoded(dest);
        if (!dest.isEmpty())
            out << dest;
    }
    return out;
}

bool hasExtension(const QString &target)
{
    const qsizetype slash = target.lastIndexOf(QLatin1Char('/'));
    return QStringView(target).mid(slash + 1).contains(QLatin1Char('.'));
}

bool isMarkdownSuffix(const QString &suffix)
{
    return suffix.compare(QLatin1String("md"), Qt::CaseInsensitive) == 0
           || suffix.compare(QLatin1String("markdown"), Qt::CaseInsensitive) == 0;
}

} // namespace notelinks
