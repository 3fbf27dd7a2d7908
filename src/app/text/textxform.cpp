#include "app/text/textxform.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <functional>

namespace textxform {

namespace {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber();
}

bool isJoiner(QChar c)
{
    return c == u'_' || c == u'-';
}

QString eachLine(const QString &text, const std::function<QStringList(QStringList)> &op)
{
    bool endedWithBreak = false;
    const QStringList lines = op(splitLines(text, &endedWithBreak));
    const QString br = lineBreakOf(text);
    QString out = lines.join(br);
    if (endedWithBreak)
        out += br;
    return out;
}

QString mapLines(const QString &text, const std::function<QString(const QString &)> &op)
{
    return eachLine(text, [&](QStringList lines) {
        for (QString &line : lines)
            line = op(line);
        return lines;
    });
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

int effectiveTabWidth(int tabWidth)
{
    return tabWidth < 1 ? 4 : tabWidth;
}

QString zeroPadded(qint64 number, int width)
{
    const QString digits = QString::number(number < 0 ? -number : number);
    const QString sign = number < 0 ? QStringLiteral("-") : QString();
    const int pad = width - int(sign.size() + digits.size());
    return sign + QString(qMax(0, pad), u'0') + digits;
}

QString titleLine(const QString &line)
{
    QString out = line;
    bool wordStart = true;
    for (QChar &c : out) {
        if (c.isLetter()) {
            c = wordStart ? c.toUpper() : c.toLower();
            wordStart = false;
        } else if (c.isNumber() || c == u'\'') {
            wordStart = false;
        } else {
            wordStart = true;
        }
    }
    return out;
}

// True when the text is one or more words separated only by spaces and tabs.
bool onlyWords(const QString &core)
{
    int pos = 0;
    const int n = int(core.size());
    while (pos < n) {
        if (!isWordChar(core.at(pos)))
            return false;
        pos = wordEnd(core, pos);
        if (pos == n)
            return true;
        if (!isBlank(core.at(pos)))
            return false;
        while (pos < n && isBlank(core.at(pos)))
            ++pos;
    }
    return false;
}

QString convertLine(const QString &line, CaseStyle style)
{
    if (style == CaseStyle::Title)
        return titleLine(line);
    int first = 0;
    int last = int(line.size()) - 1;
    while (first <= last && line.at(first).isSpace())
        ++first;
    while (last >= first && line.at(last).isSpace())
        --last;
    if (first > last)
        return line;
    const QString core = line.mid(first, last - first + 1);
    const QString converted
        = onlyWords(core) ? convertIdentifier(core, style) : convertWords(core, style);
    return line.left(first) + converted + line.mid(last + 1);
}

} // namespace

QStringList splitLines(const QString &text, bool *endedWithBreak)
{
    QString body = text;
    bool removed = false;
    if (body.endsWith(QStringLiteral("\r\n"))) {
        body.chop(2);
        removed = true;
    } else if (body.endsWith(u'\n') || body.endsWith(u'\r')) {
        body.chop(1);
        removed = true;
    }
    if (endedWithBreak)
        *endedWithBreak = removed;
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    return body.split(breaks, Qt::KeepEmptyParts);
}

QString lineBreakOf(const QString &text)
{
    return text.contains(QStringLiteral("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
}

QString sortLines(const QString &text, bool ascending)
{
    return eachLine(text, [ascending](QStringList lines) {
        auto compare = [](const QString &a, const QString &b) {
            const int folded = QString::compare(a, b, Qt::CaseInsensitive);
            return folded != 0 ? folded : QString::compare(a, b, Qt::CaseSensitive);
        };
        std::stable_sort(lines.begin(), lines.end(), [&](const QString &a, const QString &b) {
            return ascending ? compare(a, b) < 0 : compare(a, b) > 0;
        });
        return lines;
    });
}

QString reverseLines(const QString &text)
{
    return eachLine(text, [](QStringList lines) {
        std::reverse(lines.begin(), lines.end());
        return lines;
    });
}

QString removeDuplicateLines(const QString &text)
{
    return eachLine(text, [](const QStringList &lines) {
        QSet<QString> seen;
        QStringList out;
        for (const QString &line : lines) {
            if (!seen.contains(line)) {
                seen.insert(line);
                out.append(line);
            }
        }
        return out;
    });
}

QString removeBlankLines(const QString &text)
{
    return eachLine(text, [](const QStringList &lines) {
        QStringList out;
        for (const QString &line : lines) {
            if (!line.trimmed().isEmpty())
                out.append(line);
        }
        return out;
    });
}

QString joinLines(const QString &text)
{
    return eachLine(text, [](const QStringList &lines) {
        if (lines.size() <= 1)
            return lines;
        QString joined = lines.first();
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QString part = lines.at(i).trimmed();
            if (part.isEmpty())
                continue;
            if (!joined.isEmpty() && !joined.endsWith(u' '))
                joined += u' ';
            joined += part;
        }
        return QStringList{joined};
    });
}

QString numberLines(const QString &text, const NumberingOptions &options)
{
    if (text.isEmpty())
        return text;
    const qint64 step = options.step == 0 ? 1 : options.step;
    return eachLine(text, [&](QStringList lines) {
        const qint64 first = options.start;
        const qint64 last = options.start + (lines.size() - 1) * step;
        const int width = int(qMax(QString::number(first).size(), QString::number(last).size()));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const qint64 number = options.start + i * step;
            const QString digits
                = options.zeroFill ? zeroPadded(number, width) : QString::number(number);
            lines[i] = digits + options.separator + lines.at(i);
        }
        return lines;
    });
}

QString trimTrailingBlanks(const QString &text)
{
    return mapLines(text, [](const QString &line) {
        qsizetype end = line.size();
        while (end > 0 && isBlank(line.at(end - 1)))
            --end;
        return line.left(end);
    });
}

QString trimLeadingBlanks(const QString &text)
{
    return mapLines(text, [](const QString &line) {
        qsizetype start = 0;
        while (start < line.size() && isBlank(line.at(start)))
            ++start;
        return line.mid(start);
    });
}

QString simplifyLines(const QString &text)
{
    return mapLines(text, [](const QString &line) { return line.simplified(); });
}

QString tabsToSpaces(const QString &text, int tabWidth)
{
    const int w = effectiveTabWidth(tabWidth);
    return mapLines(text, [w](const QString &line) {
        QString out;
        qsizetype column = 0;
        for (const QChar c : line) {
            if (c == u'\t') {
                const qsizetype spaces = w - (column % w);
                out += QString(spaces, u' ');
                column += spaces;
            } else {
                out += c;
                ++column;
            }
        }
        return out;
    });
}

QString leadingSpacesToTabs(const QString &text, int tabWidth)
{
    const int w = effectiveTabWidth(tabWidth);
    return mapLines(text, [w](const QString &line) {
        qsizetype columns = 0;
        qsizetype i = 0;
        for (; i < line.size() && isBlank(line.at(i)); ++i)
            columns = line.at(i) == u'\t' ? (columns / w + 1) * w : columns + 1;
        return QString(columns / w, u'\t') + QString(columns % w, u' ') + line.mid(i);
    });
}

QString toUpper(const QString &text)
{
    return text.toUpper();
}

QString toLower(const QString &text)
{
    return text.toLower();
}

QString swapCase(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        c = c.isUpper() ? c.toLower() : c.toUpper();
    return out;
}

QString convertCase(const QString &text, CaseStyle style)
{
    QStringList lines = text.split(u'\n', Qt::KeepEmptyParts);
    for (QString &line : lines) {
        const bool cr = line.endsWith(u'\r');
        if (cr)
            line.chop(1);
        line = convertLine(line, style);
        if (cr)
            line += u'\r';
    }
    return lines.join(u'\n');
}

QString convertWords(const QString &text, CaseStyle style)
{
    QString out;
    int i = 0;
    const int n = int(text.size());
    while (i < n) {
        if (isWordChar(text.at(i))) {
            const int end = wordEnd(text, i);
            out += convertIdentifier(text.mid(i, end - i), style);
            i = end;
        } else {
            out += text.at(i);
            ++i;
        }
    }
    return out;
}

QString convertIdentifier(const QString &word, CaseStyle style)
{
    const QStringList parts = splitWordParts(word);
    if (parts.isEmpty())
        return word;
    QStringList mapped;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString &part = parts.at(i);
        switch (style) {
        case CaseStyle::Camel:
            mapped.append(i == 0 ? part.toLower() : capitalize(part));
            break;
        case CaseStyle::UpperCamel:
            mapped.append(capitalize(part));
            break;
        case CaseStyle::Snake:
        case CaseStyle::Kebab:
            mapped.append(part.toLower());
            break;
        case CaseStyle::Constant:
            mapped.append(part.toUpper());
            break;
        case CaseStyle::Title:
            return word;
        }
    }
    switch (style) {
    case CaseStyle::Snake:
    case CaseStyle::Constant:
        return mapped.join(u'_');
    case CaseStyle::Kebab:
        return mapped.join(u'-');
    default:
        return mapped.join(QString());
    }
}

QStringList splitWordParts(const QString &text)
{
    QStringList parts;
    QString part;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (!isWordChar(c)) {
            if (!part.isEmpty())
                parts.append(part);
            part.clear();
            continue;
        }
        if (!part.isEmpty()) {
            const QChar prev = part.back();
            const bool lowerToUpper = (prev.isLower() || prev.isDigit()) && c.isUpper();
            const bool acronymEnd
                = prev.isUpper() && c.isUpper() && i + 1 < n && text.at(i + 1).isLower();
            if (lowerToUpper || acronymEnd) {
                parts.append(part);
                part.clear();
            }
        }
        part += c;
    }
    if (!part.isEmpty())
        parts.append(part);
    return parts;
}

QString capitalize(const QString &text)
{
    if (text.isEmpty())
        return text;
    return text.left(1).toUpper() + text.mid(1).toLower();
}

int wordAt(const QString &text, int position, int *length)
{
    const int n = int(text.size());
    int pos = qBound(0, position, n);
    if (length)
        *length = 0;
    if (!(pos < n && isWordChar(text.at(pos)))) {
        if (pos > 0 && isWordChar(text.at(pos - 1)))
            --pos;
        else
            return -1;
    }
    int start = pos;
    while (start > 0) {
        const QChar c = text.at(start - 1);
        if (isWordChar(c) || (isJoiner(c) && start >= 2 && isWordChar(text.at(start - 2))))
            --start;
        else
            break;
    }
    if (length)
        *length = wordEnd(text, start) - start;
    return start;
}

int wordEnd(const QString &text, int start)
{
    const int n = int(text.size());
    int i = qMax(0, start);
    while (i < n) {
        const QChar c = text.at(i);
        if (isWordChar(c) || (isJoiner(c) && i != start && i + 1 < n && isWordChar(text.at(i + 1))))
            ++i;
        else
            break;
    }
    return i;
}

} // namespace textxform
