#include "app/text/gitblame.h"

#include <QHash>
#include <QStringView>

namespace gitblame {

namespace {

constexpr qsizetype kMaxChars = 8388608;
constexpr qint64 kMaxLine = 100000;

bool isShaText(QStringView s)
{
    if (s.size() != 40 && s.size() != 64)
        return false;
    for (QChar c : s) {
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        const bool hex = c >= QLatin1Char('a') && c <= QLatin1Char('f');
        if (!digit && !hex)
            return false;
    }
    return true;
}

} // namespace

std::optional<Commit> Blame::commitAt(int line) const
{
    if (line < 0 || line >= lineCommits.size())
        return std::nullopt;
    const int idx = lineCommits.at(line);
    if (idx < 0 || idx >= commits.size())
        return std::nullopt;
    return commits.at(idx);
}

Blame parsePorcelain(const QString &text)
{
    Blame out;
    if (text.size() > kMaxChars) {
        out.truncated = true;
        return out;
    }
    QHash<QString, int> index;
    int current = -1;
    qint64 lineNo = -1;

    qsizetype pos = 0;
    while (pos < text.size()) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), pos);
        if (end < 0)
            end = text.size();
        QStringView line = QStringView(text).mid(pos, end - pos);
        pos = end + 1;
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty())
            continue;

        if (line.startsWith(QLatin1Char('\t'))) {
            if (current >= 0 && lineNo > 0) {
                if (lineNo > kMaxLine) {
                    out.truncated = true;
                    return out;
                }
                while (out.lineCommits.size() < lineNo)
                    out.lineCommits.append(-1);
                out.lineCommits[lineNo - 1] = current;
            }
            current = -1;
            lineNo = -1;
            continue;
        }

        if (current < 0) {
            const QList<QStringView> parts = line.split(QLatin1Char(' '));
            if (parts.size() < 3 || !isShaText(parts.at(0)))
                continue;
            bool ok = false;
            const int n = parts.at(2).toInt(&ok);
            if (!ok || n <= 0)
                continue;
            const QString sha = parts.at(0).toString();
            auto it = index.constFind(sha);
            if (it == index.constEnd()) {
                Commit c;
                c.sha = sha;
                out.commits.append(c);
                it = index.insert(sha, int(out.commits.size() - 1));
            }
            current = *it;
            lineNo = n;
            continue;
        }

        const qsizetype space = line.indexOf(QLatin1Char(' '));
        const QStringView key = space < 0 ? line : line.left(space);
        const QStringView value = space < 0 ? QStringView() : line.mid(space + 1);
        Commit &c = out.commits[current];
        if (key == QLatin1String("author")) {
            c.author = value.toString();
        } else if (key == QLatin1String("author-time")) {
            bool ok = false;
            const qint64 secs = value.toLongLong(&ok);
            if (ok)
                c.authorTime = QDateTime::fromSecsSinceEpoch(secs, Qt::UTC);
        } else if (key == QLatin1String("summary")) {
            c.summary = value.toString();
        }
    }
    return out;
}

bool isUncommittedSha(const QString &sha)
{
    if (sha.isEmpty())
        return false;
    for (QChar c : sha) {
        if (c != QLatin1Char('0'))
            return false;
    }
    return true;
}

} // namespace gitblame
