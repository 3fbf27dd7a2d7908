#include "codeintel/editorconfig/indentation.h"

#include <QList>

#include <cstdlib>

namespace editorconfig {

namespace {

constexpr int kMaxChange = 16;

} // namespace

IndentGuess detectIndentation(const QString &text, int maxLines, int maxChars)
{
    const QStringView view = QStringView(text).left(qMax(0, maxChars));
    int tabLines = 0;
    int spaceLines = 0;
    int previous = -1; // none
    QList<int> changes;

    qsizetype start = 0;
    for (int looked = 0; start < view.size() && looked < maxLines; ++looked) {
        qsizetype end = view.indexOf(u'\n', start);
        if (end < 0)
            end = view.size();
        const QStringView line = view.mid(start, end - start);
        start = end + 1;
        if (line.isEmpty())
            continue;
        if (line.at(0) == u'\t') {
            ++tabLines;
            previous = -1;
            continue;
        }
        qsizetype spaces = 0;
        while (spaces < line.size() && line.at(spaces) == u' ')
            ++spaces;
        if (spaces == line.size() || line.at(spaces) == u'\r')
            continue;
        if (line.at(spaces) == u'\t') {
            previous = -1;
            continue;
        }
        // The inner line of a block comment is aligned, not indented.
        if (spaces > 0 && line.at(spaces) == u'*')
            continue;
        const int width = int(spaces);
        if (width > 0)
            ++spaceLines;
        if (previous >= 0) {
            const int change = std::abs(width - previous);
            if (change >= 1 && change <= kMaxChange)
                changes.append(change);
        }
        previous = width;
    }

    IndentGuess guess;
    if (tabLines > spaceLines) {
        guess.detected = true;
        guess.useTabs = true;
        return guess;
    }
    if (spaceLines == 0 || changes.isEmpty())
        return guess;
    for (const int step : {8, 4, 3, 2}) {
        int multiples = 0;
        for (const int change : std::as_const(changes)) {
            if (change % step == 0)
                ++multiples;
        }
        if (5 * multiples >= 4 * int(changes.size())) {
            guess.detected = true;
            guess.width = step;
            return guess;
        }
    }
    return guess;
}

QString cleanForSave(const QString &text,
                     bool trimTrailing,
                     bool ensureFinalNewline,
                     const QString &lineEnding)
{
    QString out;
    if (trimTrailing) {
        // One linear pass with the effect of removing "[ \t]+(?=\r?\n)" and then "[ \t]+$";
        // the expressions themselves backtrack badly over long runs of blanks.
        out.reserve(text.size());
        const qsizetype n = text.size();
        qsizetype i = 0;
        while (i < n) {
            const QChar c = text.at(i);
            if (c != u' ' && c != u'\t') {
                out += c;
                ++i;
                continue;
            }
            qsizetype end = i;
            while (end < n && (text.at(end) == u' ' || text.at(end) == u'\t'))
                ++end;
            const bool atLineEnd
                = end == n || text.at(end) == u'\n'
                  || (text.at(end) == u'\r' && end + 1 < n && text.at(end + 1) == u'\n');
            if (!atLineEnd)
                out += QStringView(text).mid(i, end - i);
            i = end;
        }
    } else {
        out = text;
    }
    if (ensureFinalNewline && !out.isEmpty()) {
        const bool ended
            = out.endsWith(u'\n') || (out.endsWith(u'\r') && lineEnding == QLatin1String("\r"));
        if (!ended)
            out += lineEnding.isEmpty() ? QStringLiteral("\n") : lineEnding;
    }
    return out;
}

} // namespace editorconfig
