#include "editors/markdown/preview/mdpreview.h"

#include "app/themes/markdownstyle.h"
#include "editors/code/codecolors.h"
#include "editors/code/codehighlight.h"
#include "editors/markdown/calendar/calendartable.h"
#include "editors/markdown/dialect/emoji.h"
#include "editors/markdown/dialect/mdext.h"
#include "editors/markdown/services/notetags.h"

#include <QCoreApplication>
#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace mdpreview {

namespace {

using RE = QRegularExpression;

QString tr(const char *text)
{
    return QCoreApplication::translate("MarkdownPreview", text);
}

QString base64Url(const QString &text)
{
    return QString::fromLatin1(
        text.toUtf8().toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// Runs `fn` on each match and joins its output with the text between the matches.
template<typename Fn>
QString replaceEach(const QString &text, const RE &re, Fn fn)
{
    auto it = re.globalMatch(text);
    if (!it.hasNext())
        return text;
    QString out;
    out.reserve(text.size());
    int pos = 0;
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(text).mid(pos, m.capturedStart() - pos);
        out += fn(m);
        pos = int(m.capturedEnd());
    }
    out += QStringView(text).mid(pos);
    return out;
}

} // namespace

QString addHeadingAnchors(const QString &html)
{
    static const RE heading(QStringLiteral(R"(<h([1-6])\b[^>]*>(.*?)</h\1>)"),
                            RE::CaseInsensitiveOption | RE::DotMatchesEverythingOption);
    static const RE tag(QStringLiteral("<[^>]+>"));
    struct Entry
    {
        int level;
        QString title;
    };
    QList<Entry> entries;
    QString out = replaceEach(html, heading, [&](const QRegularExpressionMatch &m) {
        const int level = m.captured(1).toInt();
        QString plain = m.captured(2);
        plain.remove(tag);
        const int index = int(entries.size());
        entries.append({level, plain.trimmed()});
        return QStringLiteral(R"(<h%1><a name="mdh-%2"></a>%3</h%1>)")
            .arg(level)
            .arg(index)
            .arg(m.captured(2));
    });
    if (!out.contains(tocMarker()))
        return out;
    QString content;
    if (!entries.isEmpty()) {
        int m = 6;
        for (const Entry &e : entries)
            m = qMin(m, e.level);
        content = QStringLiteral("<b>%1</b><br/>").arg(tr("Sumário").toHtmlEscaped());
        for (int i = 0; i < entries.size(); ++i) {
            content += QStringLiteral(R"(%1<a href="#mdh-%2">%3</a><br/>)")
                           .arg(QStringLiteral("&nbsp;&nbsp;&nbsp;").repeated(entries[i].level - m))
                           .arg(i)
                           .arg(entries[i].title.toHtmlEscaped());
        }
    }
    const QString box
        = QStringLiteral(R"(<table width="100%" border="1" cellspacing="0" cellpadding="6">)"
                         R"(<tr><td>%1</td></tr></table>)")
              .arg(content);
    out.replace(tocMarker(), box);
    return out;
}

QString unescapeHtml(const QString &text)
{
    if (!text.contains(QLatin1Char('&')))
        return text;
    QString out = text;
    out.replace(QLatin1String("&lt;"), QLatin1String("<"));
    out.replace(QLatin1String("&gt;"), QLatin1String(">"));
    out.replace(QLatin1String("&quot;"), QLatin1String("\""));
    out.replace(QLatin1String("&#39;"), QLatin1String("'"));
    out.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return out;
}

QString highlightCode(const QString &code,
                      const QString &language,
                      const QColor &codeBackground,
                      const QList<QColor> &syntaxColors)
{
    const QList<StyleRun> runs = codehighlight::styleRuns(code, language);
    if (runs.isEmpty())
        return code.toHtmlEscaped();
    const QList<QColor> palette = codecolors::readablePalette(syntaxColors, codeBackground);
    QString out;
    int e = 0;
    for (const StyleRun &run : runs) {
        if (run.start < e || run.start + run.length > code.size())
            continue;
        out += code.mid(e, run.start - e).toHtmlEscaped();
        const QString piece = code.mid(run.start, run.length).toHtmlEscaped();
        const QColor colour = codecolors::colorOf(run.kind, palette);
        out += colour.isValid()
                   ? QStringLiteral(R"(<span style="color:%1">%2</span>)").arg(colour.name(), piece)
                   : piece;
        e = run.start + run.length;
    }
    out += code.mid(e).toHtmlEscaped();
    return out;
}

QString renderCodeBlocks(const QString &html,
                         const QColor &codeBackground,
                         const QList<QColor> &syntaxColors,
                         int width,
                         const QStringList &maths,
                         const QColor &textColor)
{
    if (!html.contains(QLatin1String("<pre>")))
        return html;
    static const RE block(
        QStringLiteral(
            R"re(<pre>\s*<code(?:\s+class="language-([^"]*)")?>(.*?)</code>\s*</pre>)re"),
        RE::DotMatchesEverythingOption);
    return replaceEach(html, block, [&](const QRegularExpressionMatch &m) {
        const QString lang = m.captured(1).trimmed();
        // Maths placeholders never belong to code: the block shows and copies what was written.
        const QString code = mdext::restoreMath(unescapeHtml(m.captured(2)), maths);
        QString problem;
        if (calendarblock::isCalendarFence(lang)) {
            MarkdownColors page = MarkdownStyle::lightDefaults();
            if (textColor.isValid())
                page.text = textColor;
            page.codeBg = codeBackground;
            const QString table = calendartable::toHtml(
                code, QLocale(), QDate::currentDate(), calendartable::colorsFrom(page));
            if (!table.isEmpty())
                return table;
            problem = calendartable::errorText(calendarblock::parse(code));
        } else if (painters().fence) {
            const QString drawn = painters().fence(lang, code, width, &problem);
            if (!drawn.isEmpty())
                return drawn;
        }
        QString box
            = QStringLiteral(
                  R"(<table width="100%" cellspacing="0" cellpadding="4"><tr><td><code>%1</code></td>)"
                  R"(<td align="right"><a href="copy:%2">%3</a></td></tr><tr><td colspan="2">)"
                  R"(<pre><code>%4</code></pre></td></tr></table>)")
                  .arg((lang.isEmpty() ? tr("código") : lang).toHtmlEscaped(),
                       base64Url(code),
                       tr("copiar"),
                       highlightCode(
                           code, codehighlight::languageKey(lang), codeBackground, syntaxColors));
        if (!problem.isEmpty())
            box += QStringLiteral("<p><small><i>%1</i></small></p>").arg(problem.toHtmlEscaped());
        return box;
    });
}

QString replaceEmoji(const QString &text)
{
    if (!text.contains(QLatin1Char(':')))
        return text;
    static const RE re(QStringLiteral(R"(:([a-z0-9_+\-]{1,30}):)"));
    const QHash<QString, QString> &table = emoji::shortcodes();
    return replaceEach(text, re, [&](const QRegularExpressionMatch &m) {
        const QString value = table.value(m.captured(1));
        return value.isEmpty() ? m.captured() : value;
    });
}

QString linkUrls(const QString &text)
{
    static const RE re(QStringLiteral(R"((https?://|www\.)[^\s<>()]+)"), RE::CaseInsensitiveOption);
    static const RE entityEnd(QStringLiteral("&#?[A-Za-z0-9]+;$"));
    return replaceEach(text, re, [&](const QRegularExpressionMatch &m) {
        QString rest = m.captured();
        QString tail;
        while (!rest.isEmpty() && QStringLiteral(".,;:!?").contains(rest.back())) {
            // A ";" that closes an entity belongs to the address.
            if (rest.back() == u';' && entityEnd.match(rest).hasMatch())
                break;
            tail.prepend(rest.back());
            rest.chop(1);
        }
        // The segment is HTML already: its text is escaped once by cmark and must not be
        // escaped again.
        const QString target = rest.startsWith(QLatin1String("www."), Qt::CaseInsensitive)
                                   ? QStringLiteral("http://") + rest
                                   : rest;
        return QStringLiteral(R"(<a href="%1">%2</a>)").arg(target, rest) + tail;
    });
}

QString linkTags(const QString &text)
{
    // A tag's "#" starts the text or follows a space or bracket; the many "&#39;" of escaped
    // text never start one.
    bool mayHold = false;
    for (qsizetype at = text.indexOf(u'#'); at >= 0 && !mayHold; at = text.indexOf(u'#', at + 1))
        mayHold = at == 0 || text.at(at - 1) != u'&';
    if (!mayHold)
        return text;
    static const RE re(notetags::pattern(), RE::UseUnicodePropertiesOption);
    return replaceEach(text, re, [&](const QRegularExpressionMatch &m) {
        const QString name = m.captured(1);
        return QStringLiteral(
                   R"(<a href="tag:%1"><span style="background-color: rgba(128,128,128,0.28); )"
                   R"(text-decoration: none;">&nbsp;#%2&nbsp;</span></a>)")
            .arg(base64Url(name), name.toHtmlEscaped());
    });
}

QString inlineExtras(const QString &segment, bool withTags)
{
    static const RE strike(QStringLiteral("~~(.+?)~~"));
    static const RE highlight(QStringLiteral("==(.+?)=="));
    static const RE sup(QStringLiteral(R"(\^(\S+?)\^)"));
    static const RE sub(QStringLiteral(R"(~([^~\s]+)~)"));
    QString s = segment;
    if (s.contains(QLatin1Char('~')))
        s.replace(strike, QStringLiteral("<s>\\1</s>"));
    if (mdext::holds(s, QLatin1String("==")))
        s.replace(
            highlight,
            QStringLiteral(R"(<span style="background-color:#fde047; color:#1a1a1a;">\1</span>)"));
    if (s.contains(QLatin1Char('^')))
        s.replace(sup, QStringLiteral("<sup>\\1</sup>"));
    if (s.contains(QLatin1Char('~')))
        s.replace(sub, QStringLiteral("<sub>\\1</sub>"));
    s = replaceEmoji(s);
    if (mdext::holds(s, QLatin1String("://"))
        || mdext::holds(s, QLatin1String("www."), Qt::CaseInsensitive))
        s = linkUrls(s);
    if (withTags)
        s = linkTags(s);
    return s;
}

namespace {

bool asciiWordChar(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')
           || c == u'_';
}

// A caseless match of one ASCII letter or sign as the pattern engine does it, with the two
// characters outside ASCII that fold to a letter: KELVIN SIGN to k and LONG S to s.
bool sameCaseless(QChar c, char ascii)
{
    const char16_t u = c.unicode();
    if (u == char16_t(ascii))
        return true;
    if (ascii >= 'a' && ascii <= 'z') {
        return u == char16_t(ascii - 'a' + 'A') || (ascii == 'k' && u == 0x212A)
               || (ascii == 's' && u == 0x017F);
    }
    return false;
}

bool sameCaseless(QStringView text, qsizetype at, QLatin1StringView word)
{
    if (at + word.size() > text.size())
        return false;
    for (qsizetype i = 0; i < word.size(); ++i) {
        if (!sameCaseless(text[at + i], word[i].toLatin1()))
            return false;
    }
    return true;
}

bool isAsciiSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

// Where the protected part that starts at `at` ends, or -1: the first match at `at` of
// <pre\b[^>]*>.*?</pre>|<code\b[^>]*>.*?</code>|<a\b[^>]*>.*?</a>|<img\b[^>]*>|
// <svg\b[^>]*>.*?</svg\s*>|</?[A-Za-z][^<>]*>, caseless, found without a regular expression.
// `noClose` remembers, per kind, from where on its closing tag is known to be missing.
qsizetype protectedEnd(QStringView html, qsizetype at, qsizetype noClose[4])
{
    static const QLatin1StringView names[5] = {QLatin1StringView("pre"),
                                               QLatin1StringView("code"),
                                               QLatin1StringView("a"),
                                               QLatin1StringView("svg"),
                                               QLatin1StringView("img")};
    static const QLatin1StringView closings[4] = {QLatin1StringView("</pre>"),
                                                  QLatin1StringView("</code>"),
                                                  QLatin1StringView("</a>"),
                                                  QLatin1StringView("</svg")};
    // The pattern's order: pre, code, a, img, svg; img has no closing part.
    static const int order[5] = {0, 1, 2, 4, 3};
    for (const int kind : order) {
        const QLatin1StringView name = names[kind];
        const qsizetype after = at + 1 + name.size();
        if (!sameCaseless(html, at + 1, name))
            continue;
        if (after < html.size() && asciiWordChar(html[after]))
            continue;
        const qsizetype close = html.indexOf(u'>', after);
        if (close < 0)
            continue;
        if (kind == 4)
            return close + 1;
        const QLatin1StringView closing = closings[kind];
        for (qsizetype from = close + 1; from < noClose[kind];) {
            const qsizetype lt = html.indexOf(u'<', from);
            if (lt < 0)
                break;
            from = lt + 1;
            if (!sameCaseless(html, lt, closing))
                continue;
            qsizetype end = lt + closing.size();
            if (kind == 3) {
                while (end < html.size() && isAsciiSpace(html[end]))
                    ++end;
                if (end >= html.size() || html[end] != u'>')
                    continue;
                ++end;
            }
            return end;
        }
        noClose[kind] = std::min(noClose[kind], close + 1);
    }
    // Any other tag: </?[A-Za-z][^<>]*>
    qsizetype i = at + 1;
    if (i < html.size() && html[i] == u'/')
        ++i;
    if (i >= html.size())
        return -1;
    const QChar first = html[i];
    const bool letter = (first >= u'a' && first <= u'z') || (first >= u'A' && first <= u'Z')
                        || first.unicode() == 0x212A || first.unicode() == 0x017F;
    if (!letter)
        return -1;
    for (++i; i < html.size(); ++i) {
        if (html[i] == u'>')
            return i + 1;
        if (html[i] == u'<')
            return -1;
    }
    return -1;
}

} // namespace

QString applyInlineExtras(const QString &html, bool withTags)
{
    // Besides code, links and images, inline SVG drawings (shown as images) and the markup of
    // every other tag: an address or a marker inside an attribute must not become markup.
    QString out;
    out.reserve(html.size());
    const QStringView all(html);
    qsizetype noClose[4] = {html.size(), html.size(), html.size(), html.size()};
    qsizetype pos = 0;
    for (qsizetype at = all.indexOf(u'<'); at >= 0; at = all.indexOf(u'<', at + 1)) {
        const qsizetype end = protectedEnd(all, at, noClose);
        if (end < 0)
            continue;
        out += inlineExtras(html.mid(pos, at - pos), withTags);
        out += all.sliced(at, end - at);
        pos = end;
        at = end - 1;
    }
    out += inlineExtras(html.mid(pos), withTags);
    return out;
}

QString applyImageSizes(const QString &html)
{
    if (!mdext::holds(html, QLatin1String("<img")))
        return html;
    static const RE re(QStringLiteral(R"re(<img([^>]*?)alt="([^"]*)\|(\d+)"([^>]*)>)re"));
    QString out = html;
    out.replace(re, QStringLiteral(R"(<img\1alt="\2" width="\3"\4>)"));
    return out;
}

QString renderInlineMath(const QString &html, const QStringList &maths)
{
    if (maths.isEmpty() || !mdext::hasMathPlaceholders(html))
        return html;
    QSet<QString> shown;
    return replaceEach(
        html, mdext::mathPlaceholderPattern(), [&](const QRegularExpressionMatch &m) {
            const int n = m.captured(1).toInt();
            const QString source = n >= 0 && n < maths.size() ? maths[n] : QString();
            const QString formula
                = source.size() < 3 ? QString() : mdext::normalizeMathDelimiters(source);
            QString problem;
            if (!formula.isEmpty() && painters().math) {
                const QString drawing = painters().math(formula, false, &problem);
                if (!drawing.isEmpty())
                    return drawing;
            }
            QString out = source.toHtmlEscaped();
            if (!formula.isEmpty() && !problem.isEmpty() && !shown.contains(problem)) {
                shown.insert(problem);
                out += QStringLiteral(" <small><i>%1</i></small>").arg(problem.toHtmlEscaped());
            }
            return out;
        });
}

} // namespace mdpreview
