#include "ai/worktrees/aiworktree.h"

#include <QDir>

namespace aiworktree {

namespace {

constexpr int kMaxLength = 24;

void chopHyphens(QString &text)
{
    while (text.endsWith(u'-'))
        text.chop(1);
}

} // namespace

QString shortName(const QString &folderPath)
{
    QString base = QDir::cleanPath(folderPath).section(u'/', -1);
    if (base.isEmpty())
        base = folderPath;
    base = base.toLower();
    QString out;
    for (const QChar c : base) {
        const bool kept = (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
        if (kept)
            out += c;
        else if (!out.isEmpty() && !out.endsWith(u'-'))
            out += u'-';
    }
    chopHyphens(out);
    out.truncate(kMaxLength);
    chopHyphens(out);
    return out.isEmpty() ? QStringLiteral("repo") : out;
}

QString branchFor(const QString &shortName)
{
    return QStringLiteral("orvelle/ai/") + shortName;
}

QString folderFor(const QString &shortName)
{
    return QStringLiteral(".orvelle/worktrees/") + shortName;
}

} // namespace aiworktree
