#include "viewers/html/htmlprep.h"

#include <QRegularExpression>

namespace htmlprep {

namespace {

using Re = QRegularExpression;

constexpr auto CI = Re::CaseInsensitiveOption;
constexpr auto CIS = Re::CaseInsensitiveOption | Re::DotMatchesEverythingOption;

Re compiled(const char *pattern, Re::PatternOptions options = Re::NoPatternOption)
{
    Re re(QString::fromUtf8(pattern), options);
    re.optimize();
    return re;
}

// Each pattern is built once per process and only read afterwards.
struct Patterns
{
    Re script = compiled(R"(<script\b)", CI);
    Re canvas = compiled(R"(<canvas\b)", CI);
    Re frame = compiled(R"(<iframe\b)", CI);
    Re remoteSource = compiled(R"((?:src|href)\s*=\s*["']?(?:https?:)?//)", CI);
    Re remoteImport = compiled(R"((?:@import\s+|url\s*\(\s*)["']?(?:https?:)?//)", CI);
    Re bodyAttributes = compiled(R"(<body\b[^>]*\b(?:bgcolor|text)\s*=)", CI);
    Re bodyStyle = compiled(R"(<body\b[^>]*style\s*=\s*"[^"]*(?:background|color)\s*:)", CI);
    Re rootRule = compiled(R"((?<![-\w.#])(?:html|body|:root|\*)\s*(?:,[^{}]*)?\{([^{}]*)\})", CI);
    Re colourDeclaration = compiled(R"((?:^|[;\s])(?:background(?:-color)?|color)\s*:)", CI);
    Re styleBlock = compiled(R"((<style\b[^>]*>)(.*?)(</style\s*>))", CIS);
    Re startTag = compiled(R"(<[a-zA-Z][^>]*>)");
    Re inlineStyle = compiled(R"re(style\s*=\s*"([^"]*)")re", CI);
    Re displayGrid = compiled(R"(display\s*:\s*grid\b)", CI);
    Re displayInlineGrid = compiled(R"(display\s*:\s*inline-grid\b)", CI);
    Re displayFlex = compiled(R"(display\s*:\s*(inline-)?flex\b)", CI);
    Re rule = compiled(R"(([^{}]+)\{([^{}]*)\})");
    Re columnTemplate = compiled(R"(grid-template-columns\s*:\s*([^;}]+))", CI);
    Re minimumWidth = compiled(R"(minmax\s*\(\s*([\d.]+)\s*px)", CI);
    Re autoRepeat = compiled(R"(repeat\s*\(\s*auto-(?:fill|fit)\s*,\s*([\d.]+)\s*px)", CI);
    Re countedRepeat = compiled(R"(repeat\s*\(\s*(\d+)\s*,)", CI);
    Re gap = compiled(
        R"((?:^|[;\s])(row-|column-)?gap\s*:\s*([\d.]+)\s*(px|rem|em)(?:\s+([\d.]+)\s*(px|rem|em))?)",
        CI);
    Re svgElement = compiled(R"(<svg\b[^>]*>.*?</svg\s*>)", CIS);
    Re svgStart = compiled(R"(<svg\b[^>]*>)", CI);
    Re svgWidth = compiled(R"((?<![-\w])width\s*=\s*"?([\d.]+))", CI);
    Re svgHeight = compiled(R"((?<![-\w])height\s*=\s*"?([\d.]+))", CI);
    Re viewBox = compiled(R"(\bviewBox\s*=\s*"[\s\d.-]*?\s([\d.]+)\s+([\d.]+)\s*")", CI);
};

const Patterns &patterns()
{
    static const Patterns p;
    return p;
}

bool found(const Re &re, const QString &text)
{
    return re.match(text).hasMatch();
}

// Tokens of a column template at parenthesis depth 0: "minmax(0, 1fr) 2fr" has two.
int topLevelTokens(const QString &text)
{
    int count = 0;
    int depth = 0;
    bool inToken = false;
    for (QChar c : text) {
        if (c == u'(')
            ++depth;
        else if (c == u')')
            depth = qMax(0, depth - 1);
        if (depth == 0 && c.isSpace()) {
            inToken = false;
        } else if (!inToken) {
            inToken = true;
            ++count;
        }
    }
    return count;
}

QString childFlex(const QString &body)
{
    const Patterns &p = patterns();
    const QRegularExpressionMatch column = p.columnTemplate.match(body);
    if (!column.hasMatch())
        return QStringLiteral("1 1 100%");
    const QString columns = column.captured(1);
    if (const QRegularExpressionMatch m = p.minimumWidth.match(columns); m.hasMatch())
        return QStringLiteral("1 1 ") + m.captured(1) + QStringLiteral("px");
    if (const QRegularExpressionMatch m = p.autoRepeat.match(columns); m.hasMatch())
        return QStringLiteral("1 1 ") + m.captured(1) + QStringLiteral("px");
    int count = 0;
    if (const QRegularExpressionMatch m = p.countedRepeat.match(columns); m.hasMatch())
        count = m.captured(1).toInt();
    else
        count = topLevelTokens(columns.trimmed());
    const int k = qBound(1, count, 6);
    if (k == 1)
        return QStringLiteral("1 1 100%");
    return QStringLiteral("0 1 ") + QString::number(100 / k - 2) + QLatin1Char('%');
}

double pixels(const QString &number, const QString &unit)
{
    const double value = number.toDouble();
    return unit.compare(QLatin1String("px"), Qt::CaseInsensitive) == 0 ? value : value * 16;
}

// The child-margin rule of a container's gaps, or empty when it has none.
QString gapRule(const QString &selector, const QString &body)
{
    double row = -1;
    double column = -1;
    auto it = patterns().gap.globalMatch(body);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const double first = pixels(m.captured(2), m.captured(3));
        const double second
            = m.captured(4).isEmpty() ? first : pixels(m.captured(4), m.captured(5));
        const QString prefix = m.captured(1).toLower();
        if (prefix == QLatin1String("row-")) {
            row = first;
        } else if (prefix == QLatin1String("column-")) {
            column = first;
        } else {
            row = first;
            column = second;
        }
    }
    if (row < 0 && column < 0)
        return QString();
    return selector + QStringLiteral(" > * { margin: 0 ") + QString::number(qMax(0.0, column))
           + QStringLiteral("px ") + QString::number(qMax(0.0, row)) + QStringLiteral("px 0; }");
}

void appendUnlessPresent(QString *extra, const QString &css, const QString &rule)
{
    if (!css.contains(rule) && !extra->contains(rule))
        *extra += QLatin1Char('\n') + rule;
}

} // namespace

bool needsWebEngine(const QString &page)
{
    const Patterns &p = patterns();
    return found(p.script, page) || found(p.canvas, page) || found(p.frame, page)
           || found(p.remoteSource, page) || found(p.remoteImport, page);
}

bool hasOwnPageColours(const QString &page)
{
    const Patterns &p = patterns();
    if (found(p.bodyAttributes, page) || found(p.bodyStyle, page))
        return true;
    auto it = p.rootRule.globalMatch(page);
    while (it.hasNext()) {
        if (found(p.colourDeclaration, it.next().captured(1)))
            return true;
    }
    return false;
}

QString gridToFlexDisplay(const QString &text)
{
    const Patterns &p = patterns();
    QString out = text;
    out.replace(p.displayGrid, QStringLiteral("display: flex; flex-wrap: wrap"));
    out.replace(p.displayInlineGrid, QStringLiteral("display: inline-flex; flex-wrap: wrap"));
    return out;
}

QString rewriteStyleSheet(const QString &css, int *gridCount, int *gapCount)
{
    const Patterns &p = patterns();
    int grids = 0;
    int gaps = 0;
    QString out;
    out.reserve(css.size() + css.size() / 4);
    qsizetype pos = 0;
    auto it = p.rule.globalMatch(css);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(css).mid(pos, m.capturedStart() - pos);
        pos = m.capturedEnd();
        const QString selector = m.captured(1).trimmed();
        const QString body = m.captured(2);
        if (selector.isEmpty() || selector.startsWith(u'@')) {
            out += m.captured();
            continue;
        }
        const bool grid = found(p.displayGrid, body) || found(p.displayInlineGrid, body);
        const bool flex = found(p.displayFlex, body);
        QString extra;
        if (grid) {
            ++grids;
            appendUnlessPresent(&extra,
                                css,
                                selector + QStringLiteral(" > * { flex: ") + childFlex(body)
                                    + QStringLiteral("; }"));
        }
        if (grid || flex) {
            const QString margins = gapRule(selector, body);
            if (!margins.isEmpty()) {
                ++gaps;
                appendUnlessPresent(&extra, css, margins);
            }
        }
        out += m.captured(1) + QLatin1Char('{') + gridToFlexDisplay(body) + QLatin1Char('}')
               + extra;
    }
    out += QStringView(css).mid(pos);
    if (gridCount)
        *gridCount = grids;
    if (gapCount)
        *gapCount = gaps;
    return out;
}

QString inlineSvgToImages(const QString &page, int *count)
{
    const Patterns &p = patterns();
    int replaced = 0;
    QString out;
    qsizetype pos = 0;
    auto it = p.svgElement.globalMatch(page);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (replaced == 0)
            out.reserve(page.size() + page.size() / 3);
        const QString element = m.captured();
        const QString start = p.svgStart.match(element).captured();
        QString size;
        const QRegularExpressionMatch width = p.svgWidth.match(start);
        const QRegularExpressionMatch height = p.svgHeight.match(start);
        if (width.hasMatch() && height.hasMatch()) {
            size = QStringLiteral(" width=\"") + width.captured(1) + QStringLiteral("\" height=\"")
                   + height.captured(1) + QLatin1Char('"');
        } else if (const QRegularExpressionMatch box = p.viewBox.match(start); box.hasMatch()) {
            size = QStringLiteral(" width=\"") + box.captured(1) + QStringLiteral("\" height=\"")
                   + box.captured(2) + QLatin1Char('"');
        }
        out += QStringView(page).mid(pos, m.capturedStart() - pos);
        out += QStringLiteral("<img") + size + QStringLiteral(" src=\"data:image/svg+xml;base64,")
               + QString::fromLatin1(element.toUtf8().toBase64()) + QStringLiteral("\">");
        pos = m.capturedEnd();
        ++replaced;
    }
    if (count)
        *count = replaced;
    if (replaced == 0)
        return page;
    out += QStringView(page).mid(pos);
    return out;
}

NormalizedHtml normalizeForLightEngine(const QString &page)
{
    const Patterns &p = patterns();
    NormalizedHtml result;

    QString styled;
    qsizetype pos = 0;
    auto blocks = p.styleBlock.globalMatch(page);
    while (blocks.hasNext()) {
        const QRegularExpressionMatch m = blocks.next();
        styled += QStringView(page).mid(pos, m.capturedStart() - pos);
        int grids = 0;
        int gaps = 0;
        styled += m.captured(1) + rewriteStyleSheet(m.captured(2), &grids, &gaps) + m.captured(3);
        result.gridContainers += grids;
        result.gapRules += gaps;
        pos = m.capturedEnd();
    }
    styled += QStringView(page).mid(pos);

    QString inlined;
    inlined.reserve(styled.size());
    pos = 0;
    auto tags = p.startTag.globalMatch(styled);
    while (tags.hasNext()) {
        const QRegularExpressionMatch tag = tags.next();
        const QString text = tag.captured();
        const QRegularExpressionMatch style = p.inlineStyle.match(text);
        if (!style.hasMatch()
            || !(found(p.displayGrid, style.captured(1))
                 || found(p.displayInlineGrid, style.captured(1))))
            continue;
        ++result.gridContainers;
        inlined += QStringView(styled).mid(pos, tag.capturedStart() - pos);
        inlined += QStringView(text).left(style.capturedStart());
        inlined
            += QStringLiteral("style=\"") + gridToFlexDisplay(style.captured(1)) + QLatin1Char('"');
        inlined += QStringView(text).mid(style.capturedEnd());
        pos = tag.capturedEnd();
    }
    inlined += QStringView(styled).mid(pos);

    result.html = inlineSvgToImages(inlined, &result.inlineSvgs);
    return result;
}

} // namespace htmlprep
