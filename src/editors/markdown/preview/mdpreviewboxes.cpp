#include "editors/markdown/preview/mdpreview.h"

#include "app/themes/markdownstyle.h"
#include "editors/markdown/dialect/mdext.h"
#include "editors/markdown/services/callout.h"

#include <QCoreApplication>
#include <QHash>
#include <QRegularExpression>

namespace mdpreview {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("MarkdownPreview", text);
}

bool pageIsLight()
{
    const QColor text = MarkdownStyle::instance().colors(2).text;
    const double luma = 0.299 * text.redF() + 0.587 * text.greenF() + 0.114 * text.blueF();
    // The page behind dark text is light.
    return luma < 0.5;
}

} // namespace

QPair<QString, QString> calloutLook(const QString &kindWord)
{
    const int kind = callout::kindOf(kindWord);
    const QString accent = callout::accentColor(kind, !pageIsLight()).name();
    QString title;
    switch (kind) {
    case 1:
        title = tr("Dica");
        break;
    case 2:
        title = tr("Importante");
        break;
    case 3:
        title = tr("Atenção");
        break;
    case 4:
        title = tr("Cuidado");
        break;
    case 5:
        title = tr("Perigo");
        break;
    default:
        title = tr("Nota");
        break;
    }
    return {accent, title};
}

QString renderCallout(const QString &kindWord, const QString &title, const QStringList &bodyLines)
{
    const auto [accent, defaultTitle] = calloutLook(kindWord);
    const QString shown = title.isEmpty() ? defaultTitle : title;
    QString content
        = QStringLiteral(R"(<b><font color="%1">%2</font></b>)").arg(accent, shown.toHtmlEscaped());
    if (!bodyLines.isEmpty())
        content += renderBlock(bodyLines.join(QLatin1Char('\n')));
    return QStringLiteral(R"(<table width="100%" cellspacing="0" cellpadding="6"><tr>)"
                          R"(<td width="4" bgcolor="%1"></td><td>%2</td></tr></table>)")
        .arg(accent, content);
}

QString renderDetails(const QString &source)
{
    static const QRegularExpression summary(QStringLiteral(R"(<summary\b[^>]*>(.*?)</summary>)"),
                                            QRegularExpression::CaseInsensitiveOption
                                                | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression tags(QStringLiteral(R"(</?details\b[^>]*>)"),
                                         QRegularExpression::CaseInsensitiveOption);
    QString text = source;
    QString title;
    const QRegularExpressionMatch m = summary.match(text);
    if (m.hasMatch()) {
        title = m.captured(1).trimmed();
        text.remove(m.capturedStart(), m.capturedLength());
    }
    text.remove(tags);
    const QString body = text.trimmed();
    if (title.isEmpty())
        title = tr("Detalhes");
    QString content = QStringLiteral("<b>") + QChar(0x25BE) + QLatin1Char(' ') + renderInline(title)
                      + QStringLiteral("</b>");
    if (!body.isEmpty())
        content += renderBlock(body);
    return QStringLiteral(R"(<table width="100%" border="1" cellspacing="0" cellpadding="6">)"
                          R"(<tr><td>%1</td></tr></table>)")
        .arg(content);
}

namespace {

// A footnote mark "[^label]" at `at`: where its "]" is, or -1 when the label is empty; -2
// when no "]" follows at all.
qsizetype footnoteClose(QStringView text, qsizetype at)
{
    const qsizetype close = text.indexOf(u']', at + 2);
    if (close < 0)
        return -2;
    return close > at + 2 ? close : -1;
}

} // namespace

QString extractFootnotes(QString &text)
{
    if (!text.contains(QLatin1String("[^")))
        return {};
    const QStringView all(text);

    // Definitions: a line that starts with "[^label]:"; the rest of the line is the note.
    QHash<QString, QString> definitions;
    QString rest;
    qsizetype pos = 0;
    const QLatin1StringView mark("[^");
    for (qsizetype at = mdext::find(all, mark); at >= 0; at = mdext::find(all, mark, at + 1)) {
        if (at < pos || (at > 0 && all[at - 1] != u'\n'))
            continue;
        const qsizetype close = footnoteClose(all, at);
        if (close == -2)
            break;
        if (close < 0 || close + 1 >= all.size() || all[close + 1] != u':')
            continue;
        qsizetype value = close + 2;
        while (value < all.size() && (all[value] == u' ' || all[value] == u'\t'))
            ++value;
        qsizetype end = all.indexOf(u'\n', value);
        if (end < 0)
            end = all.size();
        definitions.insert(all.sliced(at + 2, close - at - 2).trimmed().toString(),
                           all.sliced(value, end - value).trimmed().toString());
        rest += all.sliced(pos, at - pos);
        pos = end;
        if (pos < all.size() && all[pos] == u'\n')
            ++pos;
        at = end - 1;
    }
    if (definitions.isEmpty())
        return {};
    rest += all.sliced(pos);

    // References: every "[^label]" of a defined label, numbered in order of first use.
    QStringList order;
    QHash<QString, int> numbers;
    QString out;
    const QStringView body(rest);
    pos = 0;
    for (qsizetype at = mdext::find(body, mark); at >= 0; at = mdext::find(body, mark, at + 1)) {
        const qsizetype close = footnoteClose(body, at);
        if (close == -2)
            break;
        if (close < 0)
            continue;
        const QString label = body.sliced(at + 2, close - at - 2).trimmed().toString();
        if (definitions.contains(label)) {
            int &number = numbers[label];
            if (number == 0) {
                order.append(label);
                number = int(order.size());
            }
            out += body.sliced(pos, at - pos);
            // Labels are free text: escaped, a quote cannot end the attribute it sits in.
            out += QStringLiteral(R"(<sup><a name="fnref-%1" href="#fn-%1">%2</a></sup>)")
                       .arg(label.toHtmlEscaped())
                       .arg(number);
            pos = close + 1;
        }
        at = close;
    }
    out += body.sliced(pos);
    text = out;

    if (order.isEmpty())
        return {};
    QStringList texts;
    for (const QString &label : std::as_const(order)) {
        const QString def = definitions.value(label);
        if (!def.isEmpty())
            texts.append(def);
    }
    const QStringList rendered = renderInlines(texts);
    qsizetype next = 0;
    QString section = QStringLiteral("<hr/><p><b>%1</b></p>").arg(tr("Notas").toHtmlEscaped());
    for (int i = 0; i < order.size(); ++i) {
        const QString def = definitions.value(order[i]);
        section += QStringLiteral(
                       R"(<p><a name="fn-%1">%2.</a> %3 <a href="#fnref-%1">&#8617;</a></p>)")
                       .arg(order[i].toHtmlEscaped())
                       .arg(i + 1)
                       .arg(def.isEmpty() ? QString() : rendered[next++]);
    }
    return section;
}

} // namespace mdpreview
