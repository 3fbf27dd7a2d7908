#pragma once

#include "app/text/formatter/formatter.h"

#include <QList>
#include <QString>

#include <optional>

namespace formatter {

// One span of the XML source: 0 text or CDATA, 1 element, 2 other markup.
struct XmlNode
{
    int kind = 0;
    int start = 0;
    int end = 0;
    int startTagEnd = 0;
    int endTagStart = 0;
    bool selfClosing = false;
    bool blank = false;
    QList<int> children;
};

// Re-indents the elements of an XML text whose content is only markup and copies everything
// else as written. It keeps a reference to the text, which must outlive it.
class XmlFormatter
{
public:
    static constexpr int kMaxDepth = 512;

    XmlFormatter(const QString &source, const Options &options);

    std::optional<QString> run();
    bool tokenize();
    void emitNode(int index, int depth);
    int tooDeepAt() const { return m_tooDeepAt; }

    bool minify() const { return m_minify; }
    QString indentUnit() const { return m_indent; }
    QString lineEnding() const { return m_newline; }
    QString baseIndent() const { return m_prefix; }

private:
    bool isBlock(const XmlNode &node) const;
    void writeBreak(int depth);
    // Index just after the first ">" outside quotes from a position, or -1.
    int tagEnd(int from, bool declaration) const;

    const QString &m_source;
    bool m_minify = false;
    QString m_indent;
    QString m_newline;
    QString m_prefix;
    QList<XmlNode> m_nodes;
    QList<int> m_roots;
    QString m_output;
    int m_tooDeepAt = -1;
};

// The well-formedness check: success, error 1 for a blank text, or error 19.
Result checkXml(const QString &text);

} // namespace formatter
