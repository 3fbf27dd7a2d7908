#include "workspace/derivedtext.h"

#include "documents/readers/mdbuild.h"

namespace derivedtext {

void appendCodeBlock(const QStringList &lines,
                     const QString &language,
                     QList<Block> &blocks,
                     const QString &heading,
                     int firstLine,
                     int endLine)
{
    const int from = qMax(0, firstLine);
    const int to = qMin(endLine, int(lines.size()));
    QStringList range;
    for (int i = from; i < to; ++i)
        range << lines.at(i);
    const QString code = range.join(QLatin1Char('\n')).trimmed();
    if (code.isEmpty())
        return;

    int longest = 0;
    int run = 0;
    for (QChar c : code) {
        run = c == QLatin1Char('`') ? run + 1 : 0;
        longest = qMax(longest, run);
    }
    const QString fence(qMax(3, longest + 1), QLatin1Char('`'));

    QString text;
    if (!heading.isEmpty())
        text += QStringLiteral("## %1\n\n").arg(mdbuild::escapeInline(heading));
    text += fence + language + QLatin1Char('\n') + code + QLatin1Char('\n') + fence;
    blocks.append(Block{text, QStringLiteral("line=%1").arg(firstLine + 1), false});
}

QString joinBlocks(const QList<Block> &blocks, QList<QPair<int, QString>> *anchors)
{
    QString out;
    int line = 1;
    QString lastAnchor;
    bool haveLast = false;
    for (int i = 0; i < blocks.size(); ++i) {
        const Block &b = blocks.at(i);
        if (i > 0) {
            const QString sep = b.joinTight ? QStringLiteral("\n") : QStringLiteral("\n\n");
            out += sep;
            line += int(sep.size());
        }
        if (anchors && !b.anchor.isEmpty() && !(haveLast && b.anchor == lastAnchor)) {
            anchors->append({line, b.anchor});
            lastAnchor = b.anchor;
            haveLast = true;
        }
        out += b.text;
        line += int(b.text.count(QLatin1Char('\n')));
    }
    return out;
}

QString anchorValue(const QString &anchor, const QString &key)
{
    const QStringList items = anchor.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &item : items) {
        const qsizetype eq = item.indexOf(QLatin1Char('='));
        if (eq > 0 && item.left(eq) == key)
            return item.mid(eq + 1);
    }
    return QString();
}

} // namespace derivedtext
