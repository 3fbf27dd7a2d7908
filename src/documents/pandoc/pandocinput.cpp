#include "documents/pandoc/pandocinput.h"

#include <QDir>
#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QUrl>

#include <algorithm>

namespace pandocinput {

namespace {

using Admit = std::function<bool(const QString &)>;

// How far a picture's text may reach; beyond it the picture counts as uncertain.
constexpr qsizetype kMaxPictureReach = 16384;
// Replacing a picture by its text may uncover a picture nested in that text.
constexpr int kMaxPasses = 8;

struct Edit
{
    qsizetype start = 0;
    qsizetype length = 0;
    QString text;
};

QString applyEdits(const QString &text, QList<Edit> edits)
{
    std::sort(
        edits.begin(), edits.end(), [](const Edit &a, const Edit &b) { return a.start < b.start; });
    QString out;
    out.reserve(text.size() + edits.size());
    qsizetype pos = 0;
    for (const Edit &e : edits) {
        if (e.start < pos)
            continue;
        out += QStringView(text).mid(pos, e.start - pos);
        out += e.text;
        pos = e.start + e.length;
    }
    out += QStringView(text).mid(pos);
    return out;
}

bool isEscaped(const QString &t, qsizetype i)
{
    qsizetype n = 0;
    while (i - n - 1 >= 0 && t.at(i - n - 1) == u'\\')
        ++n;
    return n % 2 == 1;
}

bool isAsciiPunct(QChar c)
{
    static const QString punct = QStringLiteral(R"(!"#$%&'()*+,-./:;<=>?@[\]^_`{|}~)");
    return c.unicode() < 128 && punct.contains(c);
}

QString unescapeMarkdown(const QString &s)
{
    if (!s.contains(u'\\'))
        return s;
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s.at(i) == u'\\' && i + 1 < s.size() && isAsciiPunct(s.at(i + 1)))
            ++i;
        out += s.at(i);
    }
    return out;
}

bool isSchemeName(QStringView s)
{
    if (s.isEmpty() || !(s.front().isLetter() && s.front().unicode() < 128))
        return false;
    for (QChar c : s) {
        const bool ok
            = (c.unicode() < 128 && c.isLetterOrNumber()) || c == u'+' || c == u'-' || c == u'.';
        if (!ok)
            return false;
    }
    return true;
}

QString labelKey(const QString &label)
{
    return label.simplified().toCaseFolded();
}

// ---- finding the end of a picture's text

enum class Scan { Plain, CommonMark, Pandoc };

qsizetype backtickRun(const QString &t, qsizetype i)
{
    qsizetype n = 0;
    while (i + n < t.size() && t.at(i + n) == u'`')
        ++n;
    return n;
}

// The end (one past) of a run of exactly `length` backticks after `from`, or -1.
qsizetype closingRun(const QString &t, qsizetype from, qsizetype length, qsizetype limit)
{
    for (qsizetype i = from; i < limit;) {
        if (t.at(i) != u'`') {
            ++i;
            continue;
        }
        const qsizetype n = backtickRun(t, i);
        if (n == length)
            return i + n;
        i += n;
    }
    return -1;
}

// The end (one past) of an HTML comment or tag at `i`, or -1 when none starts there.
qsizetype htmlEnd(const QString &t, qsizetype i, qsizetype limit)
{
    if (QStringView(t).mid(i).startsWith(u"<!--")) {
        const qsizetype close = t.indexOf(QLatin1String("-->"), i + 4);
        return close >= 0 && close < limit ? close + 3 : -1;
    }
    if (i + 1 >= limit)
        return -1;
    const QChar next = t.at(i + 1);
    if (!(next.isLetter() || next == u'/' || next == u'!' || next == u'?'))
        return -1;
    QChar quote;
    for (qsizetype j = i + 1; j < limit; ++j) {
        const QChar c = t.at(j);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'>') {
            return j + 1;
        } else if (c == u'<') {
            return -1;
        }
    }
    return -1;
}

// The end (one past) of inline maths opened by "$" at `i`, or -1.
qsizetype mathEnd(const QString &t, qsizetype i, qsizetype limit)
{
    if (i + 1 < limit && t.at(i + 1) == u'$') {
        const qsizetype close = t.indexOf(QLatin1String("$$"), i + 2);
        return close >= 0 && close < limit ? close + 2 : -1;
    }
    if (i + 1 >= limit || t.at(i + 1).isSpace())
        return -1;
    for (qsizetype j = i + 2; j < limit; ++j) {
        if (t.at(j) != u'$' || t.at(j - 1).isSpace() || isEscaped(t, j))
            continue;
        if (j + 1 < t.size() && t.at(j + 1).isDigit())
            continue;
        return j + 1;
    }
    return -1;
}

// The index of the "]" that closes the picture text starting at `from`, or -1, under one of
// the readings of code, maths and HTML inside the text.
qsizetype closingBracket(const QString &t, qsizetype from, Scan scan)
{
    const qsizetype limit = qMin(t.size(), from + kMaxPictureReach);
    int depth = 1;
    for (qsizetype i = from; i < limit;) {
        const QChar c = t.at(i);
        if (c == u'\\') {
            i += 2;
            continue;
        }
        if (scan != Scan::Plain) {
            if (c == u'`') {
                const qsizetype n = backtickRun(t, i);
                const qsizetype end = closingRun(t, i + n, n, limit);
                if (end >= 0)
                    i = end;
                else
                    i += scan == Scan::Pandoc ? 1 : n;
                continue;
            }
            if (c == u'$' || c == u'<') {
                const qsizetype end = c == u'$' ? mathEnd(t, i, limit) : htmlEnd(t, i, limit);
                i = end >= 0 ? end : i + 1;
                continue;
            }
        }
        if (c == u'[') {
            ++depth;
        } else if (c == u']' && --depth == 0) {
            return i;
        }
        ++i;
    }
    return -1;
}

// ---- what follows the picture text

struct Target
{
    bool picture = false; // pandoc would read a source
    bool admitted = true; // that source may be read
    qsizetype end = -1;   // one past the picture's syntax
};

// The index of the ")" that closes the destination opened at `open`, or -1.
qsizetype closingParen(const QString &t, qsizetype open)
{
    const qsizetype limit = qMin(t.size(), open + kMaxPictureReach);
    int depth = 1;
    bool inAngle = false;
    for (qsizetype i = open + 1; i < limit; ++i) {
        const QChar c = t.at(i);
        if (c == u'\\') {
            ++i;
        } else if (inAngle) {
            inAngle = c != u'>';
        } else if (c == u'<' && i == open + 1) {
            inAngle = true;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')' && --depth == 0) {
            return i;
        }
    }
    return -1;
}

bool isTitle(const QString &rest)
{
    if (rest.size() < 2)
        return false;
    const QChar open = rest.front();
    const QChar close = rest.back();
    return (open == u'"' && close == u'"') || (open == u'\'' && close == u'\'')
           || (open == u'(' && close == u')');
}

// The source of an inline destination, or a null text when the destination is not plainly a
// source and an optional title (pandoc also takes sources with blanks in them).
QString inlineSource(const QString &content)
{
    const QString trimmed = content.trimmed();
    if (trimmed.startsWith(u'<')) {
        const qsizetype close = trimmed.indexOf(u'>');
        if (close < 0)
            return QString();
        const QString rest = trimmed.mid(close + 1).trimmed();
        if (!rest.isEmpty() && !isTitle(rest))
            return QString();
        return trimmed.mid(1, close - 1);
    }
    qsizetype space = 0;
    while (space < trimmed.size() && !trimmed.at(space).isSpace())
        ++space;
    const QString rest = trimmed.mid(space).trimmed();
    if (!rest.isEmpty() && !isTitle(rest))
        return QString();
    return trimmed.left(space).isNull() ? QStringLiteral("") : trimmed.left(space);
}

// A "{...}" attribute block right after a picture, kept with it.
qsizetype afterAttributes(const QString &t, qsizetype end)
{
    if (end < t.size() && t.at(end) == u'{') {
        const qsizetype close = t.indexOf(u'}', end);
        const qsizetype line = t.indexOf(u'\n', end);
        if (close >= 0 && (line < 0 || close < line))
            return close + 1;
    }
    return end;
}

struct References
{
    QSet<QString> defined;
    QSet<QString> refused;
};

References referencesOf(const QString &text, const QString &baseDir, const Admit &canRead)
{
    static const QRegularExpression definition(
        QStringLiteral(R"(^[ \t]*\[((?:[^\]\\\n]|\\.)+)\]:[ \t]*\n?[ \t]*(<[^>\n]*>|\S+))"),
        QRegularExpression::MultilineOption);
    References refs;
    auto it = definition.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString key = labelKey(m.captured(1));
        refs.defined.insert(key);
        if (!isAdmittedSource(m.captured(2), baseDir, canRead))
            refs.refused.insert(key);
    }
    return refs;
}

Target targetAfter(const QString &t,
                   qsizetype close,
                   const QString &alt,
                   const References &refs,
                   const QString &baseDir,
                   const Admit &canRead)
{
    Target target;
    const qsizetype after = close + 1;
    if (after < t.size() && t.at(after) == u'(') {
        const qsizetype paren = closingParen(t, after);
        if (paren >= 0) {
            const QString source = inlineSource(t.mid(after + 1, paren - after - 1));
            target.picture = true;
            target.admitted = !source.isNull() && isAdmittedSource(source, baseDir, canRead);
            target.end = afterAttributes(t, paren + 1);
            return target;
        }
    }
    // A reference: "[label]", "[]" or the text itself, also with blanks before the label.
    QStringList labels{alt};
    target.end = close + 1;
    qsizetype next = after;
    while (next < t.size() && (t.at(next) == u' ' || t.at(next) == u'\t'))
        ++next;
    if (next < t.size() && t.at(next) == u'\n')
        ++next;
    while (next < t.size() && (t.at(next) == u' ' || t.at(next) == u'\t'))
        ++next;
    if (next < t.size() && t.at(next) == u'[') {
        const qsizetype end = closingBracket(t, next + 1, Scan::Plain);
        if (end >= 0) {
            const QString label = t.mid(next + 1, end - next - 1);
            if (!label.trimmed().isEmpty())
                labels << label;
            if (next == after)
                target.end = end + 1;
        }
    }
    for (const QString &label : std::as_const(labels)) {
        const QString key = labelKey(label);
        if (refs.defined.contains(key))
            target.picture = true;
        if (refs.refused.contains(key))
            target.admitted = false;
    }
    target.end = afterAttributes(t, target.end);
    return target;
}

// One pass over the pictures; false when nothing had to change.
bool picturePass(QString &text, const QString &baseDir, const Admit &canRead)
{
    const References refs = referencesOf(text, baseDir, canRead);
    QList<Edit> edits;
    qsizetype from = 0;
    while (true) {
        const qsizetype p = text.indexOf(QLatin1String("!["), from);
        if (p < 0)
            break;
        from = p + 2;
        if (isEscaped(text, p))
            continue;
        QList<qsizetype> closes;
        for (Scan scan : {Scan::CommonMark, Scan::Pandoc, Scan::Plain}) {
            const qsizetype c = closingBracket(text, p + 2, scan);
            if (!closes.contains(c))
                closes << c;
        }
        bool allAdmitted = true;
        Target only;
        for (qsizetype c : std::as_const(closes)) {
            if (c < 0) {
                allAdmitted = false; // the text runs on too far to tell
                continue;
            }
            const Target target
                = targetAfter(text, c, text.mid(p + 2, c - p - 2), refs, baseDir, canRead);
            if (!target.admitted)
                allAdmitted = false;
            only = target;
        }
        if (allAdmitted)
            continue;
        if (closes.size() == 1 && closes.first() >= 0 && only.picture) {
            // The picture becomes its text; pictures nested in it are met on the next pass.
            const qsizetype c = closes.first();
            edits << Edit{p, only.end - p, text.mid(p + 2, c - p - 2)};
            from = only.end;
        } else {
            // Readings differ: an escaped "!" leaves pandoc a link, which reads nothing.
            edits << Edit{p, 0, QStringLiteral("\\")};
        }
    }
    if (edits.isEmpty())
        return false;
    text = applyEdits(text, edits);
    return true;
}

QString escapeEveryPicture(const QString &text)
{
    QList<Edit> edits;
    for (qsizetype p = text.indexOf(QLatin1String("![")); p >= 0;
         p = text.indexOf(QLatin1String("!["), p + 2)) {
        if (!isEscaped(text, p))
            edits << Edit{p, 0, QStringLiteral("\\")};
    }
    return applyEdits(text, edits);
}

// ---- raw HTML media elements

struct Tag
{
    qsizetype end = -1;
    QHash<QString, QString> attributes;
};

Tag parseTag(const QString &t, qsizetype nameEnd)
{
    Tag tag;
    qsizetype i = nameEnd;
    const qsizetype n = t.size();
    while (i < n) {
        while (i < n && t.at(i).isSpace())
            ++i;
        if (i >= n)
            break;
        if (t.at(i) == u'>') {
            tag.end = i + 1;
            return tag;
        }
        if (t.at(i) == u'/') {
            ++i;
            continue;
        }
        const qsizetype nameStart = i;
        while (i < n && !t.at(i).isSpace() && t.at(i) != u'=' && t.at(i) != u'>' && t.at(i) != u'/')
            ++i;
        const QString name = t.mid(nameStart, i - nameStart).toLower();
        while (i < n && t.at(i).isSpace())
            ++i;
        QString value;
        if (i < n && t.at(i) == u'=') {
            ++i;
            while (i < n && t.at(i).isSpace())
                ++i;
            if (i < n && (t.at(i) == u'"' || t.at(i) == u'\'')) {
                const QChar quote = t.at(i);
                const qsizetype close = t.indexOf(quote, i + 1);
                if (close < 0)
                    return tag;
                value = t.mid(i + 1, close - i - 1);
                i = close + 1;
            } else {
                const qsizetype start = i;
                while (i < n && !t.at(i).isSpace() && t.at(i) != u'>')
                    ++i;
                value = t.mid(start, i - start);
            }
        }
        if (!name.isEmpty())
            tag.attributes.insert(name, value);
    }
    return tag;
}

QStringList sourcesOf(const Tag &tag)
{
    QStringList sources;
    for (const char *name : {"src", "poster", "data", "href", "xlink:href"}) {
        const auto it = tag.attributes.constFind(QLatin1String(name));
        if (it != tag.attributes.constEnd())
            sources << *it;
    }
    const auto srcset = tag.attributes.constFind(QStringLiteral("srcset"));
    if (srcset != tag.attributes.constEnd()) {
        for (const QString &candidate : srcset->split(u',')) {
            const QString url = candidate.trimmed().section(u' ', 0, 0);
            if (!url.isEmpty())
                sources << url;
        }
    }
    return sources;
}

QString dropRefusedMedia(const QString &text, const QString &baseDir, const Admit &canRead)
{
    static const QRegularExpression start(
        QStringLiteral(
            R"(<(img|image|video|audio|source|track|embed|object|iframe|frame|input|picture)(?=[\s/>]))"),
        QRegularExpression::CaseInsensitiveOption);
    QList<Edit> edits;
    auto it = start.globalMatch(text);
    qsizetype covered = 0;
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (m.capturedStart() < covered)
            continue;
        const Tag tag = parseTag(text, m.capturedEnd());
        if (tag.end < 0)
            continue;
        bool refused = false;
        for (const QString &source : sourcesOf(tag))
            refused = refused || !isAdmittedSource(source, baseDir, canRead);
        if (!refused)
            continue;
        const bool picture = m.captured(1).compare(QLatin1String("img"), Qt::CaseInsensitive) == 0;
        edits << Edit{m.capturedStart(),
                      tag.end - m.capturedStart(),
                      picture ? tag.attributes.value(QStringLiteral("alt")) : QString()};
        covered = tag.end;
    }
    return edits.isEmpty() ? text : applyEdits(text, edits);
}

// ---- metadata entries that name files

QString unquoteYaml(const QString &value)
{
    if (value.size() >= 2
        && ((value.front() == u'"' && value.back() == u'"')
            || (value.front() == u'\'' && value.back() == u'\'')))
        return value.mid(1, value.size() - 2);
    return value;
}

// The plain values of a metadata entry, or false when they cannot be told for certain.
bool entryValues(const QString &rest, const QStringList &continuation, QStringList *values)
{
    QString value = rest;
    if (!value.startsWith(u'"') && !value.startsWith(u'\'')) {
        const qsizetype comment = value.indexOf(QLatin1String(" #"));
        if (comment >= 0)
            value = value.left(comment).trimmed();
    }
    if (value.isEmpty()) {
        for (const QString &line : continuation) {
            const QString item = line.trimmed();
            if (!item.startsWith(u'-'))
                return false;
            values->append(unquoteYaml(item.mid(1).trimmed()));
        }
        return !values->isEmpty();
    }
    if (!continuation.isEmpty())
        return false;
    if (value.startsWith(u'[') && value.endsWith(u']')) {
        for (const QString &item : value.mid(1, value.size() - 2).split(u','))
            values->append(unquoteYaml(item.trimmed()));
        return true;
    }
    static const QString unsure = QStringLiteral("|>{&*!%@`");
    if (unsure.contains(value.front()))
        return false;
    values->append(unquoteYaml(value));
    return true;
}

int indentOf(const QString &line)
{
    int n = 0;
    while (n < line.size() && (line.at(n) == u' ' || line.at(n) == u'\t'))
        ++n;
    return n;
}

QString dropRefusedMetadata(const QString &text, const QString &baseDir, const Admit &canRead)
{
    static const QRegularExpression keyLine(QStringLiteral(
        R"(^([ \t]*)(["']?)(cover-image|epub-cover-image|css|stylesheet)\2[ \t]*:(.*)$)"));
    static const QRegularExpression flowKey(QStringLiteral(
        R"([{,][ \t]*(["']?)(cover-image|epub-cover-image|css|stylesheet)\1[ \t]*:)"));
    if (!text.contains(QLatin1String("cover-image")) && !text.contains(QLatin1String("css"))
        && !text.contains(QLatin1String("stylesheet")))
        return text;
    const QStringList lines = text.split(u'\n');
    QList<bool> drop(lines.size(), false);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (flowKey.match(line).hasMatch()) {
            drop[i] = true;
            continue;
        }
        const QRegularExpressionMatch m = keyLine.match(line);
        if (!m.hasMatch())
            continue;
        const int indent = int(m.capturedLength(1));
        qsizetype last = i;
        QStringList continuation;
        for (qsizetype j = i + 1; j < lines.size(); ++j) {
            const QString &next = lines.at(j);
            if (next.trimmed().isEmpty())
                break;
            const int nextIndent = indentOf(next);
            const QString item = next.mid(nextIndent);
            const bool listItem
                = item == QLatin1String("-") || item.startsWith(QLatin1String("- "));
            if (nextIndent > indent || (nextIndent == indent && listItem)) {
                continuation << next;
                last = j;
                continue;
            }
            break;
        }
        QStringList values;
        bool admitted = entryValues(m.captured(4).trimmed(), continuation, &values);
        for (const QString &value : std::as_const(values))
            admitted = admitted && isAdmittedSource(value, baseDir, canRead);
        if (!admitted) {
            for (qsizetype k = i; k <= last; ++k)
                drop[k] = true;
        }
        i = last;
    }
    QStringList kept;
    kept.reserve(lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!drop[i])
            kept << lines.at(i);
    }
    return kept.join(u'\n');
}

} // namespace

bool isAdmittedSource(const QString &source, const QString &baseDir, const Admit &canRead)
{
    QString s = source.trimmed();
    if (s.size() >= 2 && s.startsWith(u'<') && s.endsWith(u'>'))
        s = s.mid(1, s.size() - 2).trimmed();
    s = unescapeMarkdown(s);
    // A character reference or an escape sequence of another syntax (a YAML string) could
    // spell out a different path than the one written.
    static const QRegularExpression reference(QStringLiteral("&#?[A-Za-z0-9]+;"));
    if (s.contains(u'\\') || s.contains(QChar(0)) || reference.match(s).hasMatch())
        return false;
    if (s.isEmpty())
        return true;
    if (s.startsWith(QLatin1String("data:"), Qt::CaseInsensitive))
        return true;

    QString path = s;
    const qsizetype colon = s.indexOf(u':');
    const qsizetype slash = s.indexOf(u'/');
    if (colon >= 1 && (slash < 0 || colon < slash) && isSchemeName(QStringView(s).left(colon))) {
        if (QStringView(s).left(colon).compare(u"file", Qt::CaseInsensitive) != 0)
            return false; // remote: pandoc would fetch it
        path = s.mid(colon + 1);
        if (path.startsWith(QLatin1String("//"))) {
            const qsizetype hostEnd = path.indexOf(u'/', 2);
            const QString host = path.mid(2, hostEnd < 0 ? -1 : hostEnd - 2);
            if (!host.isEmpty() && host.compare(QLatin1String("localhost"), Qt::CaseInsensitive))
                return false;
            path = hostEnd < 0 ? QString() : path.mid(hostEnd);
        }
    }
    if (!canRead)
        return true;

    // pandoc drops a query and a fragment and then decodes percent escapes; every form must
    // name an admitted file.
    QStringList bases{path};
    static const QRegularExpression queryOrFragment(QStringLiteral("[?#]"));
    const qsizetype cut = path.indexOf(queryOrFragment);
    if (cut >= 0)
        bases << path.left(cut);
    for (const QString &base : std::as_const(bases)) {
        const QByteArray encoded = base.toUtf8();
        const QByteArray decoded = QByteArray::fromPercentEncoding(encoded);
        for (const QString &form :
             {base, QString::fromUtf8(decoded), QString::fromLatin1(decoded)}) {
            if (form.isEmpty())
                continue;
            if (form.contains(QChar(0)) || form.contains(u'\\'))
                return false;
            QString absolute = form;
            if (!QDir::isAbsolutePath(form)) {
                if (baseDir.isEmpty())
                    return false;
                absolute = baseDir + QLatin1Char('/') + form;
            }
            if (!canRead(absolute))
                return false;
        }
    }
    return true;
}

QString keepAdmittedPictures(const QString &markdown, const QString &baseDir, const Admit &canRead)
{
    QString text = markdown;
    bool settled = false;
    for (int pass = 0; pass < kMaxPasses && !settled; ++pass)
        settled = !picturePass(text, baseDir, canRead);
    if (!settled)
        text = escapeEveryPicture(text);
    text = dropRefusedMedia(text, baseDir, canRead);
    return dropRefusedMetadata(text, baseDir, canRead);
}

} // namespace pandocinput
