#include "editors/markdown/preview/mdpreview.h"

#include "app/themes/markdownstyle.h"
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

QString extractFootnotes(QString &text)
{
    if (!text.contains(QLatin1String("[^")))
        return {};
    static const QRegularExpression definition(QStringLiteral(R"(^\[\^([^\]]+)\]:[ \t]*(.*)$)"),
                                               QRegularExpression::MultilineOption);
    static const QRegularExpression reference(QStringLiteral(R"(\[\^([^\]]+)\])"));

    QHash<QString, QString> definitions;
    QString rest;
    int pos = 0;
    auto it = definition.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        definitions.insert(m.captured(1).trimmed(), m.captured(2).trimmed());
        rest += QStringView(text).mid(pos, m.capturedStart() - pos);
        pos = int(m.capturedEnd());
        if (pos < text.size() && text[pos] == u'\n')
            ++pos;
    }
    if (definitions.isEmpty())
        return {};
    rest += QStringView(text).mid(pos);

    QStringList order;
    QHash<QString, int> numbers;
    QString out;
    pos = 0;
    auto refs = reference.globalMatch(rest);
    while (refs.hasNext()) {
        const QRegularExpressionMatch m = refs.next();
        const QString label = m.captured(1).trimmed();
        if (!definitions.contains(label))
            continue;
        int &number = numbers[label];
        if (number == 0) {
            order.append(label);
            number = int(order.size());
        }
        out += QStringView(rest).mid(pos, m.capturedStart() - pos);
        // Labels are free text: escaped, a quote cannot end the attribute it sits in.
        out += QStringLiteral(R"(<sup><a name="fnref-%1" href="#fn-%1">%2</a></sup>)")
                   .arg(label.toHtmlEscaped())
                   .arg(number);
        pos = int(m.capturedEnd());
    }
    out += QStringView(rest).mid(pos);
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
