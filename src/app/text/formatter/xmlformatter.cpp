#include "app/text/formatter/xmlformatter.h"

#include <QXmlStreamReader>

namespace formatter {

XmlFormatter::XmlFormatter(const QString &source, const Options &options)
    : m_source(source)
    , m_minify(options.mode == Mode::Compact)
    , m_indent(options.indent.isEmpty() ? QStringLiteral("  ") : options.indent)
    , m_newline(options.newline.isEmpty() ? QStringLiteral("\n") : options.newline)
    , m_prefix(options.prefix)
{}

int XmlFormatter::tagEnd(int from, bool declaration) const
{
    const int n = int(m_source.size());
    QChar quote;
    int level = 0;
    for (int i = from; i < n; ++i) {
        const QChar c = m_source.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (declaration && c == u'[') {
            ++level;
        } else if (declaration && c == u']') {
            --level;
        } else if (c == u'>' && (!declaration || level <= 0)) {
            return i + 1;
        } else if (!declaration && c == u'<' && i == n - 1) {
            return -1;
        }
    }
    return -1;
}

bool XmlFormatter::tokenize()
{
    m_nodes.clear();
    m_roots.clear();
    m_tooDeepAt = -1;
    QList<int> open;
    const int n = int(m_source.size());
    int p = 0;
    auto add = [&](const XmlNode &node) {
        const int index = int(m_nodes.size());
        m_nodes.append(node);
        if (open.isEmpty())
            m_roots.append(index);
        else
            m_nodes[open.last()].children.append(index);
        return index;
    };
    auto until = [&](const QString &marker, int from) {
        const int at = int(m_source.indexOf(marker, from));
        return at < 0 ? -1 : at + int(marker.size());
    };
    while (p < n) {
        XmlNode node;
        node.start = p;
        if (m_source.at(p) != u'<') {
            int end = int(m_source.indexOf(u'<', p));
            if (end < 0)
                end = n;
            node.kind = 0;
            node.end = end;
            node.blank = isBlank(m_source.mid(p, end - p));
            add(node);
            p = end;
            continue;
        }
        const QStringView rest = QStringView(m_source).mid(p);
        if (rest.startsWith(u"<!--")) {
            const int end = until(QStringLiteral("-->"), p + 4);
            if (end < 0)
                return false;
            node.kind = 2;
            node.end = end;
        } else if (rest.startsWith(u"<![CDATA[")) {
            const int end = until(QStringLiteral("]]>"), p + 9);
            if (end < 0)
                return false;
            node.kind = 0;
            node.end = end;
        } else if (rest.startsWith(u"<?")) {
            const int end = until(QStringLiteral("?>"), p + 2);
            if (end < 0)
                return false;
            node.kind = 2;
            node.end = end;
        } else if (rest.startsWith(u"<!")) {
            const int end = tagEnd(p + 2, true);
            if (end < 0)
                return false;
            node.kind = 2;
            node.end = end;
        } else if (rest.startsWith(u"</")) {
            const int close = int(m_source.indexOf(u'>', p + 1));
            if (close < 0 || open.isEmpty())
                return false;
            XmlNode &element = m_nodes[open.takeLast()];
            element.endTagStart = p;
            element.end = close + 1;
            p = close + 1;
            continue;
        } else {
            const int end = tagEnd(p + 1, false);
            if (end < 0)
                return false;
            node.kind = 1;
            node.startTagEnd = end;
            node.end = end;
            node.selfClosing = m_source.at(end - 2) == u'/';
            const int index = add(node);
            p = end;
            if (!node.selfClosing) {
                open.append(index);
                if (open.size() > kMaxDepth) {
                    m_tooDeepAt = node.start;
                    return false;
                }
            }
            continue;
        }
        add(node);
        p = node.end;
    }
    return open.isEmpty();
}

bool XmlFormatter::isBlock(const XmlNode &node) const
{
    if (node.kind != 1 || node.selfClosing)
        return false;
    bool markup = false;
    for (int child : node.children) {
        const XmlNode &c = m_nodes.at(child);
        if (c.kind == 0 && !c.blank)
            return false;
        if (c.kind == 1 || c.kind == 2)
            markup = true;
    }
    if (!markup)
        return false;
    const QStringView tag = QStringView(m_source).mid(node.start, node.startTagEnd - node.start);
    return !tag.contains(u"xml:space=\"preserve\"") && !tag.contains(u"xml:space='preserve'");
}

void XmlFormatter::writeBreak(int depth)
{
    if (m_minify)
        return;
    m_output += m_newline;
    m_output += m_prefix;
    for (int i = 0; i < depth; ++i)
        m_output += m_indent;
}

void XmlFormatter::emitNode(int index, int depth)
{
    const XmlNode &node = m_nodes.at(index);
    if (!isBlock(node)) {
        m_output += QStringView(m_source).mid(node.start, node.end - node.start);
        return;
    }
    m_output += QStringView(m_source).mid(node.start, node.startTagEnd - node.start);
    for (int child : node.children) {
        const XmlNode &c = m_nodes.at(child);
        if (c.kind == 0 && c.blank)
            continue;
        writeBreak(depth + 1);
        emitNode(child, depth + 1);
    }
    writeBreak(depth);
    m_output += QStringView(m_source).mid(node.endTagStart, node.end - node.endTagStart);
}

std::optional<QString> XmlFormatter::run()
{
    m_output.clear();
    if (!tokenize())
        return std::nullopt;
    bool first = true;
    for (int root : m_roots) {
        const XmlNode &node = m_nodes.at(root);
        if (node.kind == 0 && node.blank)
            continue;
        if (!first && !m_minify) {
            m_output += m_newline;
            m_output += m_prefix;
        }
        first = false;
        emitNode(root, 0);
    }
    if (!m_minify && endsWithLineBreak(m_source))
        m_output += m_newline;
    return m_output;
}

Result checkXml(const QString &text)
{
    if (isBlank(text))
        return errorAt(text, Empty, 0);
    QXmlStreamReader reader(text);
    while (!reader.atEnd())
        reader.readNext();
    if (!reader.hasError())
        return Result();
    Result result;
    result.error = XmlNotWellFormed;
    result.message = reader.errorString();
    result.line = int(reader.lineNumber());
    result.column = int(reader.columnNumber()) + 1;
    int start = 0;
    for (int line = 1; line < result.line; ++line) {
        const int at = int(text.indexOf(u'\n', start));
        if (at < 0)
            break;
        start = at + 1;
    }
    result.offset = qMin(int(text.size()), start + int(reader.columnNumber()));
    return result;
}

} // namespace formatter
