#include "documents/textconvert/jsonvalue.h"

#include <QRegularExpression>

namespace textconvert {

namespace {

constexpr int kMaxDepth = 256;

} // namespace

void JReader::skipSpace()
{
    while (pos < text->size() && text->at(pos).isSpace())
        ++pos;
}

bool JReader::readString(QString *out)
{
    const QString &t = *text;
    if (pos >= t.size() || t.at(pos) != u'"')
        return false;
    ++pos;
    QString value;
    while (pos < t.size()) {
        const QChar c = t.at(pos++);
        if (c == u'"') {
            *out = value;
            return true;
        }
        if (c != u'\\') {
            value.append(c);
            continue;
        }
        if (pos >= t.size())
            return false;
        const QChar e = t.at(pos++);
        switch (e.unicode()) {
        case u'"':
        case u'/':
        case u'\\':
            value.append(e);
            break;
        case u'b':
            value.append(QChar(0x08));
            break;
        case u'f':
            value.append(QChar(0x0C));
            break;
        case u'n':
            value.append(u'\n');
            break;
        case u'r':
            value.append(u'\r');
            break;
        case u't':
            value.append(u'\t');
            break;
        case u'u': {
            if (pos + 4 > t.size())
                return false;
            bool ok = false;
            const uint code = t.mid(pos, 4).toUInt(&ok, 16);
            if (!ok)
                return false;
            value.append(QChar(char16_t(code)));
            pos += 4;
            break;
        }
        default:
            return false;
        }
    }
    return false;
}

bool JReader::readValue(JVal *value, int depth)
{
    if (depth > kMaxDepth) {
        tooDeep = true;
        return false;
    }
    skipSpace();
    const QString &t = *text;
    if (pos >= t.size())
        return false;
    const QChar c = t.at(pos);
    if (c == u'{') {
        value->type = JVal::Object;
        ++pos;
        skipSpace();
        if (pos < t.size() && t.at(pos) == u'}') {
            ++pos;
            return true;
        }
        while (true) {
            skipSpace();
            QString key;
            if (!readString(&key))
                return false;
            skipSpace();
            if (pos >= t.size() || t.at(pos) != u':')
                return false;
            ++pos;
            JVal member;
            if (!readValue(&member, depth + 1))
                return false;
            value->members.append({key, member});
            skipSpace();
            if (pos < t.size() && t.at(pos) == u',') {
                ++pos;
                continue;
            }
            if (pos < t.size() && t.at(pos) == u'}') {
                ++pos;
                return true;
            }
            return false;
        }
    }
    if (c == u'[') {
        value->type = JVal::Array;
        ++pos;
        skipSpace();
        if (pos < t.size() && t.at(pos) == u']') {
            ++pos;
            return true;
        }
        while (true) {
            JVal item;
            if (!readValue(&item, depth + 1))
                return false;
            value->items.append(item);
            skipSpace();
            if (pos < t.size() && t.at(pos) == u',') {
                ++pos;
                continue;
            }
            if (pos < t.size() && t.at(pos) == u']') {
                ++pos;
                return true;
            }
            return false;
        }
    }
    if (c == u'"') {
        value->type = JVal::String;
        return readString(&value->text);
    }
    const int start = pos;
    while (pos < t.size() && !t.at(pos).isSpace() && t.at(pos) != u',' && t.at(pos) != u']'
           && t.at(pos) != u'}') {
        ++pos;
    }
    const QString token = t.mid(start, pos - start);
    if (token.isEmpty())
        return false;
    if (token == QLatin1String("null")) {
        value->type = JVal::Null;
    } else if (token == QLatin1String("true") || token == QLatin1String("false")) {
        value->type = JVal::Bool;
        value->text = token;
    } else {
        value->type = JVal::Number;
        value->text = token;
    }
    return true;
}

bool JReader::readDocument(JVal *value)
{
    skipSpace();
    if (!readValue(value, 0))
        return false;
    skipSpace();
    return pos == text->size();
}

bool parseJsonInput(Result *result, const QString &text, JVal *value)
{
    if (text.trimmed().isEmpty()) {
        result->problem = Problem::Empty;
        return false;
    }
    const formatter::Result checked = formatter::check(formatter::Json, text);
    if (checked.error != formatter::NoError) {
        result->problem = Problem::Syntax;
        result->diagnostic = checked;
        result->diagnosticKind
            = checked.usedFormat != formatter::None ? checked.usedFormat : formatter::Json;
        return false;
    }
    bool ok = true;
    bool tooDeep = false;
    if (checked.usedFormat == formatter::JsonLines) {
        static const QRegularExpression breaks(QStringLiteral("\r?\n|\r"));
        *value = JVal();
        value->type = JVal::Array;
        for (const QString &line : text.split(breaks)) {
            if (line.trimmed().isEmpty())
                continue;
            JReader reader{&line, 0, false};
            JVal item;
            if (!reader.readDocument(&item)) {
                ok = false;
                tooDeep = reader.tooDeep;
                break;
            }
            value->items.append(item);
        }
    } else {
        JReader reader{&text, 0, false};
        ok = reader.readDocument(value);
        tooDeep = reader.tooDeep;
    }
    if (!ok) {
        result->problem = tooDeep ? Problem::TooDeep : Problem::NotJson;
        return false;
    }
    return true;
}

QString toCompactJson(const JVal &value)
{
    switch (value.type) {
    case JVal::Null:
        return QStringLiteral("null");
    case JVal::String:
        return jsonQuote(value.text);
    case JVal::Bool:
    case JVal::Number:
        return value.text;
    case JVal::Array: {
        QStringList items;
        for (const JVal &item : value.items)
            items.append(toCompactJson(item));
        return u'[' + items.join(u',') + u']';
    }
    case JVal::Object: {
        QStringList members;
        for (const auto &member : value.members)
            members.append(jsonQuote(member.first) + u':' + toCompactJson(member.second));
        return u'{' + members.join(u',') + u'}';
    }
    default:
        return QString();
    }
}

QString scalarText(const JVal &value)
{
    switch (value.type) {
    case JVal::Null:
        return QString();
    case JVal::Bool:
    case JVal::Number:
    case JVal::String:
        return value.text;
    default:
        return toCompactJson(value);
    }
}

QString indentJson(const QString &compact, const Options &options)
{
    formatter::Options fmt;
    fmt.mode = formatter::Mode::Pretty;
    fmt.indent = options.indent;
    fmt.newline = options.newline;
    fmt.prefix = options.prefix;
    const formatter::Result formatted = formatter::format(formatter::Json, compact, fmt);
    return formatted.text ? *formatted.text : compact;
}

} // namespace textconvert
