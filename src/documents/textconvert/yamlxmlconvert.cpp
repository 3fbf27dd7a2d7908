#include "documents/textconvert/jsonvalue.h"

#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <yaml-cpp/yaml.h>

#include <new>

namespace textconvert {

namespace {

constexpr int kMaxDepth = 256;

bool isScalar(const JVal &value)
{
    return value.type != JVal::Array && value.type != JVal::Object;
}

bool isEmptyContainer(const JVal &value)
{
    return (value.type == JVal::Array && value.items.isEmpty())
           || (value.type == JVal::Object && value.members.isEmpty());
}

QString yamlString(const QString &text)
{
    return yamlNeedsQuotes(text) ? jsonQuote(text) : text;
}

// ---- YAML reading under budgets

struct MemoEntry
{
    YAML::Node node;
    QString text;
    qint64 count = 0;
    bool stored = false;
};

// Aliases expand in the output, and every expansion is charged in full; a collection already
// converted is served from the memo instead of being converted again.
struct YamlBudget
{
    qint64 memoChars = 0;
    qint64 nodes = 1000000;
    qint64 chars = 0;
    QList<YAML::Node> stack;
    QHash<qsizetype, QList<MemoEntry>> memo;
    bool tooDeep = false;
    bool tooLarge = false;
};

constexpr qint64 kMemoLimit = 16777216;

bool isJsonNumberText(const QString &text)
{
    static const QRegularExpression number(
        QStringLiteral("^-?(0|[1-9]\\d*)(\\.\\d+)?([eE][+-]?\\d+)?$"));
    return number.match(text).hasMatch();
}

QString yamlScalarToJson(const YAML::Node &node)
{
    const QString text = QString::fromStdString(node.Scalar());
    if (node.Tag() == "!")
        return jsonQuote(text);
    const QString lower = text.toLower();
    if (text.isEmpty() || lower == QLatin1String("null") || text == QLatin1String("~"))
        return QStringLiteral("null");
    if (lower == QLatin1String("true") || lower == QLatin1String("false"))
        return lower;
    if (isJsonNumberText(text))
        return text;
    return jsonQuote(text);
}

QString yamlToJson(const YAML::Node &node, int depth, YamlBudget &budget)
{
    if (depth > kMaxDepth) {
        budget.tooDeep = true;
        return QStringLiteral("null");
    }
    if (budget.tooLarge)
        return QStringLiteral("null");
    if (node.IsDefined() && (node.IsSequence() || node.IsMap())) {
        const qsizetype position = node.Mark().pos;
        bool known = false;
        for (const MemoEntry &entry : budget.memo.value(position)) {
            if (!entry.node.is(node))
                continue;
            known = true;
            if (budget.nodes - entry.count < 0) {
                budget.tooLarge = true;
                return QStringLiteral("null");
            }
            if (entry.stored) {
                budget.nodes -= entry.count;
                budget.chars -= entry.text.size();
                if (budget.chars < 0) {
                    budget.tooLarge = true;
                    return QStringLiteral("null");
                }
                return entry.text;
            }
            break;
        }
        for (const YAML::Node &open : budget.stack) {
            if (open.is(node)) { // an alias inside its own anchor
                budget.tooLarge = true;
                return QStringLiteral("null");
            }
        }
        const qint64 remembered = budget.nodes;
        --budget.nodes;
        budget.stack.append(node);
        QStringList parts;
        if (node.IsSequence()) {
            for (const YAML::Node &item : node) {
                if (budget.tooLarge)
                    break;
                parts.append(yamlToJson(item, depth + 1, budget));
            }
        } else {
            for (const auto &pair : node) {
                if (budget.tooLarge)
                    break;
                const YAML::Node &key = pair.first;
                const QString keyText = key.IsScalar() ? QString::fromStdString(key.Scalar())
                                                       : QString::fromStdString(YAML::Dump(key));
                parts.append(jsonQuote(keyText) + u':'
                             + yamlToJson(pair.second, depth + 1, budget));
            }
        }
        budget.stack.removeLast();
        if (budget.nodes < 0)
            budget.tooLarge = true;
        if (budget.tooLarge)
            return QStringLiteral("null");
        const QString text
            = node.IsSequence() ? u'[' + parts.join(u',') + u']' : u'{' + parts.join(u',') + u'}';
        if (!known) {
            MemoEntry entry;
            entry.node = node;
            entry.count = remembered - budget.nodes;
            if (budget.memoChars + text.size() <= kMemoLimit) {
                entry.stored = true;
                entry.text = text;
                budget.memoChars += text.size();
            }
            budget.memo[position].append(entry);
        }
        return text;
    }
    if (--budget.nodes < 0) {
        budget.tooLarge = true;
        return QStringLiteral("null");
    }
    const QString text
        = (!node.IsDefined() || node.IsNull()) ? QStringLiteral("null") : yamlScalarToJson(node);
    budget.chars -= text.size();
    if (budget.chars < 0) {
        budget.tooLarge = true;
        return QStringLiteral("null");
    }
    return text;
}

// ---- XML

QString xmlEscape(const QString &text, bool attribute)
{
    QString out = text;
    out.replace(u'&', QLatin1String("&amp;"));
    out.replace(u'<', QLatin1String("&lt;"));
    out.replace(u'>', QLatin1String("&gt;"));
    if (attribute)
        out.replace(u'"', QLatin1String("&quot;"));
    return out;
}

QString xmlName(const QString &name)
{
    QString out;
    for (const QChar c : name)
        out.append(c.isLetterOrNumber() || c == u'_' || c == u'-' || c == u'.' ? c : u'_');
    if (out.isEmpty())
        return QStringLiteral("item");
    if (!out.front().isLetter() && out.front() != u'_')
        out.prepend(u'_');
    return out;
}

void writeXmlElement(const QString &rawName, const JVal &value, QString &out)
{
    const QString name = xmlName(rawName);
    switch (value.type) {
    case JVal::Null:
        out += u'<' + name + QStringLiteral("/>");
        return;
    case JVal::Array:
        for (const JVal &item : value.items)
            writeXmlElement(rawName, item, out);
        return;
    case JVal::Object: {
        QString attributes;
        QString content;
        for (const auto &member : value.members) {
            const JVal &v = member.second;
            if (member.first.startsWith(u'@') && isScalar(v)) {
                attributes += u' ' + xmlName(member.first.mid(1)) + QStringLiteral("=\"")
                              + xmlEscape(v.type == JVal::Null ? QString() : v.text, true) + u'"';
            } else if (member.first == QLatin1String("#text")) {
                content += xmlEscape(scalarText(v), false);
            } else {
                writeXmlElement(member.first, v, content);
            }
        }
        if (content.isEmpty())
            out += u'<' + name + attributes + QStringLiteral("/>");
        else
            out += u'<' + name + attributes + u'>' + content + QStringLiteral("</") + name + u'>';
        return;
    }
    default:
        out += u'<' + name + u'>' + xmlEscape(value.text, false) + QStringLiteral("</") + name
               + u'>';
    }
}

struct XmlNode
{
    QString name;
    QList<QPair<QString, QString>> attributes;
    QList<XmlNode> children;
    QString text;
};

QString xmlElementToJson(const XmlNode &node)
{
    if (node.attributes.isEmpty() && node.children.isEmpty())
        return node.text.isEmpty() ? QStringLiteral("null") : jsonQuote(node.text);
    QStringList members;
    for (const auto &attribute : node.attributes)
        members.append(jsonQuote(u'@' + attribute.first) + u':' + jsonQuote(attribute.second));
    QStringList names;
    for (const XmlNode &child : node.children) {
        if (!names.contains(child.name))
            names.append(child.name);
    }
    for (const QString &name : names) {
        QStringList values;
        for (const XmlNode &child : node.children) {
            if (child.name == name)
                values.append(xmlElementToJson(child));
        }
        members.append(jsonQuote(name) + u':'
                       + (values.size() == 1 ? values.first() : u'[' + values.join(u',') + u']'));
    }
    if (!node.text.isEmpty())
        members.append(jsonQuote(QStringLiteral("#text")) + u':' + jsonQuote(node.text));
    return u'{' + members.join(u',') + u'}';
}

} // namespace

bool yamlNeedsQuotes(const QString &text)
{
    static const QRegularExpression words(QStringLiteral("^(true|false|yes|no|on|off|y|n|null|~)$"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression numeric(QStringLiteral("^[-+]?(\\.?\\d|\\.inf|\\.nan)"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QString leading = QStringLiteral("-?:,[]{}#&*!|>'\"%@`");
    if (text.isEmpty() || words.match(text).hasMatch() || numeric.match(text).hasMatch())
        return true;
    if (leading.contains(text.front()) || text.front().isSpace() || text.back().isSpace())
        return true;
    if (text.endsWith(u':') || text.contains(QLatin1String(": "))
        || text.contains(QLatin1String(" #"))) {
        return true;
    }
    for (const QChar c : text) {
        if (c.unicode() <= 0x1F || c.unicode() == 0x7F)
            return true;
    }
    return false;
}

bool looksLikeYaml(const QString &text, const QString &languageHint)
{
    static const QRegularExpression shape(
        QStringLiteral("^(\\s*-\\s|\\s*[A-Za-z_][\\w .-]*:(\\s|$)|\\s*#|\\s*$|---)"));
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    const QString hint = languageHint.toLower();
    bool tryIt = hint == QLatin1String("yaml") || hint == QLatin1String("yml");
    if (!tryIt && text.contains(u'\n')) {
        tryIt = true;
        for (const QString &line : text.split(breaks)) {
            if (!shape.match(line).hasMatch()) {
                tryIt = false;
                break;
            }
        }
    }
    if (!tryIt)
        return false;
    try {
        const YAML::Node root = YAML::Load(text.toStdString());
        return root.IsMap() || root.IsSequence();
    } catch (const YAML::Exception &) {
        return false;
    } catch (const std::bad_alloc &) {
        return false;
    }
}

void emitYaml(const JVal &value, int depth, QStringList &lines, const QString &prefix)
{
    const QString indent(2 * depth, u' ');
    switch (value.type) {
    case JVal::Null:
        lines.append(indent + prefix + QStringLiteral("null"));
        return;
    case JVal::String:
        lines.append(indent + prefix + yamlString(value.text));
        return;
    case JVal::Bool:
    case JVal::Number:
        lines.append(indent + prefix + value.text);
        return;
    default:
        break;
    }
    if (value.type == JVal::Array && value.items.isEmpty()) {
        lines.append(indent + prefix + QStringLiteral("[]"));
        return;
    }
    if (value.type == JVal::Object && value.members.isEmpty()) {
        lines.append(indent + prefix + QStringLiteral("{}"));
        return;
    }
    if (value.type == JVal::Array) {
        for (const JVal &item : value.items) {
            if (item.type == JVal::Object && !item.members.isEmpty()) {
                emitYaml(item, depth, lines, QStringLiteral("- "));
            } else if (item.type == JVal::Array && !item.items.isEmpty()) {
                lines.append(indent + u'-');
                emitYaml(item, depth + 1, lines, QString());
            } else {
                QStringList scratch;
                emitYaml(item, 0, scratch, QString());
                lines.append(indent + QStringLiteral("- ") + scratch.value(0));
            }
        }
        return;
    }
    for (int i = 0; i < value.members.size(); ++i) {
        const auto &member = value.members.at(i);
        const QString start = indent + (i == 0 ? prefix : QString(prefix.size(), u' '));
        const QString key = yamlString(member.first) + u':';
        const JVal &v = member.second;
        if (isScalar(v) || isEmptyContainer(v)) {
            QStringList scratch;
            emitYaml(v, 0, scratch, QString());
            lines.append(start + key + u' ' + scratch.value(0));
        } else {
            lines.append(start + key);
            emitYaml(v, depth + int(prefix.size()) / 2 + 1, lines, QString());
        }
    }
}

void yamlTextToJson(const QString &text, const Options &options, Result *result)
{
    try {
        const YAML::Node root = YAML::Load(text.toStdString());
        YamlBudget budget;
        budget.chars = qMax<qint64>(16 * qint64(text.size()), 33554432);
        const QString json = yamlToJson(root, 0, budget);
        if (budget.tooLarge) {
            result->problem = Problem::YamlTooLarge;
        } else if (budget.tooDeep) {
            result->problem = Problem::TooDeep;
        } else {
            result->output = indentJson(json, options);
            result->count = 1;
        }
    } catch (const YAML::Exception &error) {
        result->problem = Problem::Syntax;
        result->line = error.mark.line + 1;
        result->column = error.mark.column + 1;
        result->detail = QString::fromStdString(error.msg);
    } catch (const std::bad_alloc &) {
        result->problem = Problem::YamlTooLarge;
    }
}

QString jsonToXml(const JVal &root, const Options &options)
{
    QString out;
    if (root.type == JVal::Object && root.members.size() == 1
        && root.members.first().second.type != JVal::Array) {
        writeXmlElement(root.members.first().first, root.members.first().second, out);
    } else if (root.type == JVal::Array) {
        out = QStringLiteral("<root>");
        for (const JVal &item : root.items)
            writeXmlElement(QStringLiteral("item"), item, out);
        out += QStringLiteral("</root>");
    } else {
        writeXmlElement(QStringLiteral("root"), root, out);
    }
    formatter::Options fmt;
    fmt.mode = formatter::Mode::Pretty;
    fmt.indent = options.indent;
    fmt.newline = options.newline;
    fmt.prefix = options.prefix;
    const formatter::Result formatted = formatter::format(formatter::Xml, out, fmt);
    return formatted.text ? *formatted.text : out;
}

void xmlToJson(Result *result, const QString &text, const Options &options)
{
    const formatter::Result checked = formatter::check(formatter::Xml, text);
    if (checked.error != formatter::NoError) {
        result->problem = checked.error == formatter::Empty ? Problem::Empty : Problem::Syntax;
        result->diagnostic = checked;
        result->diagnosticKind = formatter::Xml;
        return;
    }
    QXmlStreamReader reader(text);
    QList<XmlNode> stack;
    std::optional<XmlNode> document;
    bool attributesSeen = false, mixed = false, comments = false;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (stack.size() >= kMaxDepth + 1) {
                result->problem = Problem::TooDeep;
                return;
            }
            XmlNode node;
            node.name = reader.qualifiedName().toString();
            for (const QXmlStreamAttribute &attribute : reader.attributes()) {
                node.attributes.append(
                    {attribute.qualifiedName().toString(), attribute.value().toString()});
                attributesSeen = true;
            }
            stack.append(node);
        } else if (token == QXmlStreamReader::Characters) {
            if (stack.isEmpty() || reader.isWhitespace())
                continue;
            XmlNode &top = stack.last();
            if (top.children.isEmpty() && !reader.isCDATA()) {
                top.text += reader.text();
            } else {
                const QString part = reader.text().toString().trimmed();
                if (!top.text.isEmpty())
                    top.text += u' ';
                top.text += part;
            }
        } else if (token == QXmlStreamReader::Comment) {
            comments = true;
        } else if (token == QXmlStreamReader::EndElement && !stack.isEmpty()) {
            XmlNode node = stack.takeLast();
            if (!node.children.isEmpty() && !node.text.isEmpty()) {
                mixed = true;
                node.text = node.text.simplified();
            }
            if (stack.isEmpty())
                document = node;
            else
                stack.last().children.append(node);
        }
    }
    if (!document) {
        result->problem = Problem::NotXml;
        return;
    }
    result->output = indentJson(
        u'{' + jsonQuote(document->name) + u':' + xmlElementToJson(*document) + u'}', options);
    result->outputFormat = Format::Json;
    result->count = 1;
    if (attributesSeen)
        result->notes.append(Note::AttributesAsKeys);
    if (mixed)
        result->notes.append(Note::MixedText);
    if (comments)
        result->notes.append(Note::CommentsDropped);
}

} // namespace textconvert
