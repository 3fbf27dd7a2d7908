#include "editors/markdown/calc/codelinescanner.h"

#include <QRegularExpression>

namespace unitcalc {

namespace {

// A tab advances to the next multiple of 4.
int visualWidth(QStringView text)
{
    int width = 0;
    for (QChar c : text)
        width = c == u'\t' ? (width / 4 + 1) * 4 : width + 1;
    return width;
}

int leadingWidth(const QString &line)
{
    int n = 0;
    while (n < line.size() && (line[n] == u' ' || line[n] == u'\t'))
        ++n;
    return visualWidth(QStringView(line).left(n));
}

} // namespace

bool CodeLineScanner::isCode(const QString &line)
{
    static const QRegularExpression listItem(
        QStringLiteral(R"(^([ \t]*)([-+*]|\d{1,9}[.)])([ \t]+|$))"));
    if (mdext::fenceStep(m_fence, line) != 0) {
        m_previousBlank = false;
        m_inIndentedCode = false;
        return true;
    }
    if (line.trimmed().isEmpty()) {
        m_previousBlank = true;
        return m_inIndentedCode;
    }
    const int width = leadingWidth(line);
    const int threshold = m_listContentColumn >= 0 ? m_listContentColumn + 4 : 4;
    bool code = false;
    // An indented line cannot interrupt a paragraph.
    if (width < threshold || (!m_inIndentedCode && !m_previousBlank)) {
        m_inIndentedCode = false;
        const QRegularExpressionMatch m = listItem.match(line);
        if (m.hasMatch())
            m_listContentColumn = visualWidth(QStringView(line).left(m.capturedEnd(3)));
        else if (m_previousBlank && m_listContentColumn >= 0 && width < m_listContentColumn)
            m_listContentColumn = -1;
    } else {
        m_inIndentedCode = true;
        code = true;
    }
    m_previousBlank = false;
    return code;
}

} // namespace unitcalc
