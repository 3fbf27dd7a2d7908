#include "workspace/links/notelinks.h"

#include "app/files/linkrewrite.h"
#include "app/text/frontmatter.h"
#include "editors/markdown/dialect/mdext.h"
#include "editors/markdown/mdoutline.h"

#include <QFileInfo>
#include <QStringList>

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

QString linkPath(const QString &target)
{
    QString path = target.section(QLatin1Char('|'), 0, 0);
    const qsizetype hash = path.indexOf(QLatin1Char('#'));
    if (hash >= 0)
        path.truncate(hash);
    return path.trimmed();
}

QString linkHeading(const QString &target)
{
    const QString body = target.section(QLatin1Char('|'), 0, 0);
    const qsizetype hash = body.indexOf(QLatin1Char('#'));
    return hash < 0 ? QString() : body.mid(hash + 1).trimmed();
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

QString rewriteWikiLinks(const QString &text,
                         const std::function<QString(const QString &)> &mapPath)
{
    // One rewrite loop serves both this and the renames of the file operations.
    return linkrewrite::rewriteWikiLinks(text, mapPath);
}

int blockAnchorLine(const QString &text, const QString &anchor)
{
    QString id = anchor.trimmed();
    if (id.startsWith(QLatin1Char('^')))
        id = id.mid(1).trimmed();
    if (id.isEmpty())
        return -1;
    const QString needle = QLatin1Char('^') + id;
    const QStringList lines = text.split(QLatin1Char('\n'));
    mdext::FenceState fence;
    for (int i = 0; i < lines.size(); ++i) {
        if (mdext::fenceStep(fence, lines.at(i)) != 0)
            continue;
        const QString t = lines.at(i).trimmed();
        if (t.size() == needle.size() && t.compare(needle, Qt::CaseInsensitive) == 0) {
            for (int up = i - 1; up >= 0; --up) {
                if (!lines.at(up).trimmed().isEmpty())
                    return up;
            }
            return i;
        }
        if (t.size() > needle.size() && t.endsWith(needle, Qt::CaseInsensitive)
            && t.at(t.size() - needle.size() - 1).isSpace())
            return i;
    }
    return -1;
}

QRegularExpression mentionPattern(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return QRegularExpression();
    return QRegularExpression(
        QStringLiteral("\\b") + QRegularExpression::escape(trimmed) + QStringLiteral("\\b"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
}

int firstMatchLine(const QString &text, const QRegularExpression &pattern)
{
    if (!pattern.isValid() || pattern.pattern().isEmpty())
        return 0;
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return 0;
    return 1 + int(QStringView(text).left(m.capturedStart()).count(QLatin1Char('\n')));
}

} // namespace notelinks
