#include "app/text/frontmatter.h"

#include <QStringView>

namespace frontmatter {

namespace {

const QString crlf = QStringLiteral("\r\n");
const QString lf = QStringLiteral("\n");

struct Block
{
    bool found = false;
    qsizetype innerStart = 0;   // just after the opening line's line feed
    qsizetype closingStart = 0; // first character of the closing line
    qsizetype closingEnd = 0;   // the closing line's line feed, or the end of the text
};

bool isDelimiter(QStringView trimmedLine, bool allowDots)
{
    return trimmedLine == u"---" || (allowDots && trimmedLine == u"...");
}

Block findBlock(const QString &text)
{
    Block b;
    const qsizetype firstLf = text.indexOf(u'\n');
    if (firstLf < 0 || !isDelimiter(QStringView(text).left(firstLf).trimmed(), false))
        return b;
    qsizetype pos = firstLf + 1;
    while (true) {
        const qsizetype next = text.indexOf(u'\n', pos);
        const qsizetype end = next < 0 ? text.size() : next;
        if (isDelimiter(QStringView(text).mid(pos, end - pos).trimmed(), true)) {
            b.found = true;
            b.innerStart = firstLf + 1;
            b.closingStart = pos;
            b.closingEnd = end;
            return b;
        }
        if (next < 0)
            return b;
        pos = next + 1;
    }
}

QString lineEnding(const QString &text)
{
    return text.contains(crlf) ? crlf : lf;
}

QString uniformLineEnds(QString s, const QString &eol)
{
    s.replace(crlf, lf);
    if (eol == crlf)
        s.replace(lf, crlf);
    return s;
}

struct Parts
{
    QStringList lines;
    QString closingLine;
    QString body;
};

Parts blockParts(const QString &text, const Block &b)
{
    Parts p;
    QString inner = text.mid(b.innerStart, b.closingStart - b.innerStart);
    inner.replace(crlf, lf);
    if (!inner.isEmpty()) {
        p.lines = inner.split(u'\n');
        p.lines.removeLast();
    }
    p.closingLine = text.mid(b.closingStart, b.closingEnd - b.closingStart);
    if (p.closingLine.endsWith(u'\r'))
        p.closingLine.chop(1);
    if (b.closingEnd < text.size())
        p.body = uniformLineEnds(text.mid(b.closingEnd + 1), lineEnding(text));
    return p;
}

bool startsIndented(const QString &line)
{
    return line.startsWith(u' ') || line.startsWith(u'\t');
}

bool startsContinuation(const QString &line)
{
    return startsIndented(line) || line.startsWith(u'-');
}

struct KeyLine
{
    bool isKey = false;
    QString key;
    QString raw;
};

KeyLine keyLine(const QString &line)
{
    KeyLine k;
    if (line.isEmpty() || startsContinuation(line) || line.startsWith(u'#'))
        return k;
    const qsizetype colon = line.indexOf(u':');
    if (colon < 1)
        return k;
    k.key = line.left(colon).trimmed();
    if (k.key.isEmpty())
        return k;
    k.raw = line.mid(colon + 1).trimmed();
    k.isKey = true;
    return k;
}

bool isPcreSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f';
}

bool isNonZeroDigit(QChar c)
{
    return c >= u'1' && c <= u'9';
}

bool isSign(QChar c)
{
    return c == u'+' || c == u'-';
}

// "^[|>](?:[+-]?[1-9]?|[1-9][+-])\s*(?:#.*)?$"
bool isBlockScalarHeader(const QString &raw)
{
    if (raw.isEmpty() || (raw.at(0) != u'|' && raw.at(0) != u'>'))
        return false;
    const auto tailOk = [&raw](qsizetype i) {
        while (i < raw.size() && isPcreSpace(raw.at(i)))
            ++i;
        return i == raw.size() || raw.at(i) == u'#';
    };
    const auto at = [&raw](qsizetype i) {
        return i < raw.size() ? raw.at(i) : QChar();
    };
    // Indicator forms: "", "+", "-", "1".."9", sign then digit, digit then sign.
    if (tailOk(1))
        return true;
    const QChar a = at(1);
    const QChar b = at(2);
    if ((isSign(a) || isNonZeroDigit(a)) && tailOk(2))
        return true;
    if (isSign(a) && isNonZeroDigit(b) && tailOk(3))
        return true;
    return isNonZeroDigit(a) && isSign(b) && tailOk(3);
}

bool hasBlockValue(const QStringList &lines, qsizetype i, const KeyLine &k)
{
    return k.isKey && k.raw.isEmpty() && i + 1 < lines.size()
           && startsContinuation(lines.at(i + 1));
}

// Index of the last line of the entry that starts at the key line i.
qsizetype entryEnd(const QStringList &lines, qsizetype i)
{
    const KeyLine k = keyLine(lines.at(i));
    qsizetype last = i;
    if (k.raw.isEmpty()) {
        while (last + 1 < lines.size() && startsContinuation(lines.at(last + 1)))
            ++last;
    } else if (isBlockScalarHeader(k.raw)) {
        // Blank lines belong to a block scalar only when more indented text follows.
        for (qsizetype j = i + 1; j < lines.size(); ++j) {
            const QString &line = lines.at(j);
            if (line.trimmed().isEmpty())
                continue;
            if (!startsIndented(line))
                break;
            last = j;
        }
    }
    return last;
}

qsizetype lastKeyLine(const QStringList &lines, const QString &key)
{
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        const KeyLine k = keyLine(lines.at(i));
        if (k.isKey && k.key == key)
            return i;
    }
    return -1;
}

qsizetype scalarOccurrence(const QStringList &lines, const QString &key)
{
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        const KeyLine k = keyLine(lines.at(i));
        if (k.isKey && k.key == key && !hasBlockValue(lines, i, k))
            return i;
    }
    return -1;
}

bool isBlockValued(const QStringList &lines, const QString &key)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const KeyLine k = keyLine(lines.at(i));
        if (k.isKey && k.key == key)
            return hasBlockValue(lines, i, k);
    }
    return false;
}

QString
writeBack(const QStringList &lines, const QString &closingLine, QString body, const QString &eol)
{
    if (lines.isEmpty()) {
        while (body.startsWith(eol))
            body.remove(0, eol.size());
        return body;
    }
    QString out = QStringLiteral("---") + eol;
    for (const QString &line : lines)
        out += line + eol;
    out += (closingLine.isEmpty() ? QStringLiteral("---") : closingLine) + eol;
    return out + body;
}

QString prependBlock(const QString &text, const QStringList &lines, const QString &eol)
{
    QString out = writeBack(lines, QString(), QString(), eol);
    if (!text.isEmpty() && !text.startsWith(eol))
        out += eol;
    return out + text;
}

QString unquote(const QString &raw)
{
    if (raw.size() >= 2 && raw.startsWith(u'"') && raw.endsWith(u'"')) {
        const QStringView inner = QStringView(raw).mid(1, raw.size() - 2);
        QString out;
        out.reserve(inner.size());
        for (qsizetype i = 0; i < inner.size(); ++i) {
            if (inner.at(i) == u'\\' && i + 1 < inner.size()
                && (inner.at(i + 1) == u'"' || inner.at(i + 1) == u'\\')) {
                ++i;
            }
            out += inner.at(i);
        }
        return out;
    }
    if (raw.size() >= 2 && raw.startsWith(u'\'') && raw.endsWith(u'\'')) {
        QString inner = raw.mid(1, raw.size() - 2);
        inner.replace(QStringLiteral("''"), QStringLiteral("'"));
        return inner;
    }
    return raw;
}

bool isDigits(QStringView s)
{
    if (s.isEmpty())
        return false;
    for (const QChar c : s) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// "^-?\d+([.,]\d+)?$" with ASCII digits
bool looksLikeNumber(QStringView s)
{
    if (s.startsWith(u'-'))
        s = s.mid(1);
    qsizetype sep = -1;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s.at(i) == u'.' || s.at(i) == u',') {
            sep = i;
            break;
        }
    }
    if (sep < 0)
        return isDigits(s);
    return isDigits(s.left(sep)) && isDigits(s.mid(sep + 1));
}

bool digitsAt(QStringView s, qsizetype pos, qsizetype count)
{
    return pos + count <= s.size() && isDigits(s.mid(pos, count));
}

// "^\d{4}-\d{2}-\d{2}([ T]\d{2}:\d{2}(:\d{2})?)?$"
bool looksLikeDate(QStringView s)
{
    if (!(digitsAt(s, 0, 4) && s.size() >= 10 && s.at(4) == u'-' && digitsAt(s, 5, 2)
          && s.at(7) == u'-' && digitsAt(s, 8, 2)))
        return false;
    if (s.size() == 10)
        return true;
    if (!(s.at(10) == u' ' || s.at(10) == u'T') || !digitsAt(s, 11, 2) || s.size() < 16
        || s.at(13) != u':' || !digitsAt(s, 14, 2))
        return false;
    if (s.size() == 16)
        return true;
    return s.size() == 19 && s.at(16) == u':' && digitsAt(s, 17, 2);
}

QString listItem(QString piece)
{
    piece = piece.trimmed();
    if (piece.size() >= 2
        && ((piece.startsWith(u'"') && piece.endsWith(u'"'))
            || (piece.startsWith(u'\'') && piece.endsWith(u'\'')))) {
        piece = piece.mid(1, piece.size() - 2).trimmed();
    }
    return piece;
}

bool needsPlainRefusal(const QString &value)
{
    static const QString specials = QStringLiteral(":#\"\n\r");
    static const QString badFirst = QStringLiteral("[]{}'*&!|>%@`?,");
    for (const QChar c : value) {
        if (specials.contains(c))
            return true;
    }
    return value.startsWith(u' ') || value.endsWith(u' ') || value.startsWith(u'-')
           || badFirst.contains(value.at(0));
}

QString flowItem(const QString &value)
{
    static const QString specials = QStringLiteral(",[]{}:#\"'");
    for (const QChar c : value) {
        if (specials.contains(c)) {
            QString escaped = value;
            escaped.replace(u'"', QStringLiteral("\\\""));
            return u'"' + escaped + u'"';
        }
    }
    return value;
}

} // namespace

Document parse(const QString &text)
{
    Document doc;
    const Block b = findBlock(text);
    if (!b.found) {
        doc.body = text;
        return doc;
    }
    Parts p = blockParts(text, b);
    doc.present = true;
    for (qsizetype i = 0; i < p.lines.size(); ++i) {
        const KeyLine k = keyLine(p.lines.at(i));
        if (!k.isKey || hasBlockValue(p.lines, i, k))
            continue;
        Property prop;
        prop.key = k.key;
        prop.value = unquote(k.raw);
        prop.type = guessType(k.raw);
        auto existing = std::find_if(doc.properties.begin(),
                                     doc.properties.end(),
                                     [&k](const Property &q) { return q.key == k.key; });
        if (existing != doc.properties.end())
            *existing = prop;
        else
            doc.properties.append(prop);
    }
    doc.lines = std::move(p.lines);
    doc.body = std::move(p.body);
    doc.closingLine = std::move(p.closingLine);
    return doc;
}

QString value(const QString &text, const QString &key)
{
    for (const Property &p : properties(text)) {
        if (p.key == key)
            return p.value;
    }
    return {};
}

QLocale documentLocale(const QString &text)
{
    for (const char *key : {"lang", "language", "idioma"}) {
        QString name = value(text, QLatin1String(key)).trimmed();
        if (name.isEmpty())
            continue;
        name.replace(u'-', u'_');
        const QLocale locale(name);
        if (locale.language() != QLocale::C)
            return locale;
    }
    return QLocale();
}

QString typeOf(const QString &text)
{
    return value(text, QStringLiteral("type"));
}

QList<Property> properties(const QString &text)
{
    return parse(text).properties;
}

QStringList keys(const QString &text)
{
    const Block b = findBlock(text);
    if (!b.found)
        return {};
    QStringList out;
    for (const QString &line : blockParts(text, b).lines) {
        const KeyLine k = keyLine(line);
        if (k.isKey && !out.contains(k.key))
            out.append(k.key);
    }
    return out;
}

QStringList listValueOf(const QString &text, const QString &key)
{
    const Block b = findBlock(text);
    if (!b.found)
        return {};
    const QStringList lines = blockParts(text, b).lines;
    const qsizetype i = lastKeyLine(lines, key);
    if (i < 0)
        return {};
    return lines.mid(i, entryEnd(lines, i) - i + 1);
}

QStringList listValue(const QString &text, const QString &key)
{
    if (key.isEmpty())
        return {};
    const QStringList lines = text.split(u'\n');
    if (lines.first().trimmed() != u"---")
        return {};
    const QString prefix = key + u':';
    QStringList items;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        const QString trimmed = line.trimmed();
        if (trimmed == u"---" || trimmed == u"...")
            break;
        if (startsIndented(line) || !trimmed.startsWith(prefix))
            continue;
        const QString rest = trimmed.mid(prefix.size()).trimmed();
        if (rest.isEmpty()) {
            for (qsizetype j = i + 1; j < lines.size() && startsIndented(lines.at(j)); ++j) {
                const QString item = lines.at(j).trimmed();
                if (item.startsWith(u'-'))
                    items.append(listItem(item.mid(1)));
            }
        } else {
            QString inner = rest;
            if (inner.startsWith(u'[') && inner.endsWith(u']'))
                inner = inner.mid(1, inner.size() - 2);
            for (const QString &piece : inner.split(u','))
                items.append(listItem(piece));
        }
        break;
    }
    items.removeAll(QString());
    return items;
}

QString split(const QString &text, QString *body)
{
    const Block b = findBlock(text);
    if (!b.found) {
        if (body)
            *body = text;
        return {};
    }
    if (body) {
        qsizetype start = b.closingEnd;
        while (start < text.size() && text.at(start) == u'\n')
            ++start;
        *body = text.mid(start);
    }
    return text.left(b.closingEnd);
}

int blockLineCount(const QString &text)
{
    QString normal = text;
    normal.replace(crlf, lf);
    const QStringList lines = normal.split(u'\n');
    if (lines.first().trimmed() != u"---")
        return 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString trimmed = lines.at(i).trimmed();
        if (trimmed == u"---" || trimmed == u"...")
            return int(i + 1);
    }
    return 0;
}

proptype::Type guessType(const QString &rawValue)
{
    const QString v = unquote(rawValue).trimmed();
    if (v.isEmpty())
        return proptype::Text;
    const QString lower = v.toLower();
    if (lower == u"true" || lower == u"false")
        return proptype::Checkbox;
    if (v.startsWith(u"[[") && v.endsWith(u"]]"))
        return proptype::Link;
    if (v.startsWith(u'[') && v.endsWith(u']'))
        return proptype::List;
    if (looksLikeNumber(v))
        return proptype::Number;
    if (looksLikeDate(v))
        return proptype::Date;
    if (v.contains(u", "))
        return proptype::List;
    return proptype::Text;
}

QString quoteScalar(const QString &value)
{
    if (value.isEmpty() || !needsPlainRefusal(value))
        return value;
    QString v = value;
    v.replace(u'\\', QStringLiteral("\\\\"));
    v.replace(u'"', QStringLiteral("\\\""));
    v.remove(u'\r');
    v.replace(u'\n', u' ');
    return u'"' + v + u'"';
}

QString setValue(const QString &text, const QString &key, const QString &value)
{
    // A key with spaces around it would be written as an indented line and join
    // the entry above it, so edits use the trimmed key.
    const QString k = key.trimmed();
    if (k.isEmpty())
        return text;
    const QString newLine = k + QStringLiteral(": ") + quoteScalar(value);
    const QString eol = lineEnding(text);
    const Block b = findBlock(text);
    if (!b.found)
        return prependBlock(text, {newLine}, eol);

    Parts p = blockParts(text, b);
    if (isBlockValued(p.lines, k))
        return text;
    const qsizetype at = scalarOccurrence(p.lines, k);
    if (at >= 0) {
        const qsizetype end = entryEnd(p.lines, at);
        p.lines.remove(at + 1, end - at);
        p.lines[at] = newLine;
    } else {
        p.lines.append(newLine);
    }
    return writeBack(p.lines, p.closingLine, p.body, eol);
}

QString setValues(const QString &text, const QString &key, const QStringList &values)
{
    QStringList items;
    for (const QString &v : values) {
        const QString t = v.trimmed();
        if (!t.isEmpty())
            items.append(t);
    }
    if (items.isEmpty())
        return setList(text, key, {});

    const QString k = key.trimmed();
    const QStringList entry = listValueOf(text, k);
    QStringList lines;
    if (entry.size() == 1 && keyLine(entry.first()).raw.startsWith(u'[')) {
        QStringList flow;
        for (const QString &v : items)
            flow.append(flowItem(v));
        lines.append(k + QStringLiteral(": [") + flow.join(QStringLiteral(", ")) + u']');
    } else {
        QString indent = QStringLiteral("  ");
        for (qsizetype i = 1; i < entry.size(); ++i) {
            const QString &line = entry.at(i);
            qsizetype j = 0;
            while (j < line.size() && line.at(j).isSpace())
                ++j;
            if (j < line.size() && line.at(j) == u'-') {
                indent = line.left(j);
                break;
            }
        }
        lines.append(k + u':');
        for (const QString &v : items)
            lines.append(indent + QStringLiteral("- ") + quoteScalar(v));
    }
    return setList(text, k, lines);
}

QString setList(const QString &text, const QString &key, const QStringList &lines)
{
    const QString k = key.trimmed();
    if (k.isEmpty())
        return text;
    const QString eol = lineEnding(text);
    const Block b = findBlock(text);
    if (!b.found)
        return lines.isEmpty() ? text : prependBlock(text, lines, eol);

    Parts p = blockParts(text, b);
    const qsizetype at = lastKeyLine(p.lines, k);
    if (at >= 0) {
        const qsizetype end = entryEnd(p.lines, at);
        p.lines.remove(at, end - at + 1);
        for (qsizetype i = 0; i < lines.size(); ++i)
            p.lines.insert(at + i, lines.at(i));
    } else if (lines.isEmpty()) {
        return text;
    } else {
        p.lines.append(lines);
    }
    return writeBack(p.lines, p.closingLine, p.body, eol);
}

QString removeKey(const QString &text, const QString &key)
{
    const QString k = key.trimmed();
    const Block b = findBlock(text);
    if (k.isEmpty() || !b.found)
        return text;
    Parts p = blockParts(text, b);
    if (isBlockValued(p.lines, k) || scalarOccurrence(p.lines, k) < 0)
        return text;
    for (qsizetype at = scalarOccurrence(p.lines, k); at >= 0; at = scalarOccurrence(p.lines, k)) {
        p.lines.remove(at, entryEnd(p.lines, at) - at + 1);
    }
    return writeBack(p.lines, p.closingLine, p.body, lineEnding(text));
}

} // namespace frontmatter
