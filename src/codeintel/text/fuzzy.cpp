#include "codeintel/text/fuzzy.h"

namespace fuzzy {

namespace {

bool isSeparator(QChar c)
{
    switch (c.unicode()) {
    case u' ':
    case u'(':
    case u')':
    case u',':
    case u'-':
    case u'.':
    case u'/':
    case u':':
    case u'\\':
    case u'_':
        return true;
    default:
        return false;
    }
}

} // namespace

int score(const QString &pattern, const QString &candidate)
{
    if (pattern.isEmpty())
        return 0;
    int total = 0;
    int run = 0;
    qsizetype position = 0;
    bool afterSeparator = true; // the candidate's start counts as a word start
    const qsizetype length = candidate.size();
    for (const QChar p : pattern) {
        if (position >= length)
            return -1;
        // Greedy: each character takes the first match after the previous one.
        while (position < length && candidate.at(position) != p) {
            afterSeparator = isSeparator(candidate.at(position));
            run = 0;
            ++position;
        }
        if (position >= length)
            return -1;
        int bonus = afterSeparator ? 9 : run + 1;
        if (position == 0)
            bonus += 4;
        total += bonus;
        afterSeparator = isSeparator(candidate.at(position));
        run += 2;
        ++position;
    }
    if (pattern.size() >= 2) {
        const qsizetype at = candidate.indexOf(pattern);
        if (at >= 0) {
            total += 2 * int(pattern.size()) + 8;
            if (at == 0 || isSeparator(candidate.at(at - 1)))
                total += 8;
        }
    }
    return total - int(length / 16);
}

int scoreNoCase(const QString &pattern, const QString &candidate)
{
    if (pattern.isEmpty())
        return 0;
    return score(pattern.toLower(), candidate.toLower());
}

} // namespace fuzzy
