#include "editors/markdown/mdoutline.h"

#include "app/text/frontmatter.h"
#include "editors/markdown/dialect/mdext.h"
#include "editors/markdown/services/mdtable.h"

#include <QRegularExpression>

namespace mdoutline {

namespace {

const QRegularExpression &listMarker()
{
    static const QRegularExpression re(QStringLiteral(R"(^\s{0,3}(?:[-*+]|\d{1,9}[.)])(?:\s+|$))"));
    return re;
}

const QRegularExpression &quoteMarker()
{
    static const QRegularExpression re(QStringLiteral(R"(^\s{0,3}>\s?)"));
    return re;
}

const QRegularExpression &atxHeading()
{
    static const QRegularExpression re(QStringLiteral(R"(^\s{0,3}(#{1,6})(?:[ \t]+(.*))?$)"));
    return re;
}

bool isUnderline(const QString &line, QChar c)
{
    int i = 0;
    while (i < line.size() && i < 3 && line[i] == u' ')
        ++i;
    const QString rest = line.mid(i).trimmed();
    if (rest.isEmpty())
        return false;
    for (QChar ch : rest) {
        if (ch != c)
            return false;
    }
    return true;
}

bool blocksSetext(const QString &line)
{
    return listMarker().match(line).hasMatch() || atxHeading().match(line).hasMatch()
           || quoteMarker().match(line).hasMatch() || mdtable::isTableRow(line);
}

} // namespace

QList<Entry> headings(const QString &text)
{
    QList<Entry> out;
    const QStringList lines = text.split(QLatin1Char('\n'));
    const int first = frontmatter::blockLineCount(text);
    mdext::FenceState fence;
    for (int i = first; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (mdext::fenceStep(fence, line) != 0)
            continue;
        const bool eq = isUnderline(line, u'=');
        if (eq || isUnderline(line, u'-')) {
            if (i > first) {
                const QString &prev = lines[i - 1];
                const bool prevIsHeading = !out.isEmpty() && out.last().blockNumber == i - 1;
                if (!prev.trimmed().isEmpty() && !prevIsHeading && !blocksSetext(prev)) {
                    out.append({eq ? 1 : 2, prev.trimmed(), i - 1});
                    continue;
                }
            }
        }
        QString rest = line;
        for (;;) {
            QRegularExpressionMatch m = quoteMarker().match(rest);
            if (!m.hasMatch())
                m = listMarker().match(rest);
            if (!m.hasMatch() || m.capturedLength() == 0)
                break;
            rest = rest.mid(m.capturedLength());
        }
        const QRegularExpressionMatch h = atxHeading().match(rest);
        if (!h.hasMatch())
            continue;
        QString title = h.captured(2).trimmed();
        static const QRegularExpression closing(QStringLiteral(R"((?:^|[ \t]+)#+[ \t]*$)"));
        title.remove(closing);
        out.append({int(h.captured(1).size()), title.trimmed(), i});
    }
    return out;
}

int sectionAt(const QList<Entry> &outline, int line)
{
    int found = -1;
    for (int i = 0; i < outline.size(); ++i) {
        if (outline[i].blockNumber <= line)
            found = i;
        else
            break;
    }
    return found;
}

} // namespace mdoutline
