#include "editors/markdown/calendar/calendartable.h"

#include "app/themes/markdowncolors.h"
#include "diagrams/paint/colorutil.h"
#include "editors/markdown/calendar/calendarlayout.h"

namespace calendartable {

namespace {

double contrast(const QColor &a, const QColor &b)
{
    const double la = colorutil::luminance(a);
    const double lb = colorutil::luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

QString rgb(const QColor &c)
{
    return QStringLiteral("rgb(%1,%2,%3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

QString faint(const Colors &colors)
{
    return QStringLiteral("rgba(%1,%2,%3,0.35)")
        .arg(colors.text.red())
        .arg(colors.text.green())
        .arg(colors.text.blue());
}

QString border(int width, const QString &colour)
{
    return QStringLiteral("border:%1px solid %2;").arg(width).arg(colour);
}

QColor eventColor(const Colors &colors, int kind)
{
    switch (kind) {
    case 1:
        return colors.event1;
    case 2:
        return colors.event2;
    default:
        return colors.event0;
    }
}

QString titleRow(const QString &title, int span, const Colors &colors)
{
    return QStringLiteral("<tr><td colspan=\"%1\" align=\"center\" style=\"background-color:%2;"
                          "color:%3;%4\"><b>%5</b></td></tr>")
        .arg(span)
        .arg(rgb(colors.accent), rgb(colors.onAccent), border(1, rgb(colors.accent)))
        .arg(title.toHtmlEscaped());
}

QString monthHtml(const calendarblock::MonthGrid &grid, const Colors &colors)
{
    const QString f = faint(colors);
    QString html = QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"5\" "
                                  "style=\"border-collapse:collapse;border:1px solid %1;\">")
                       .arg(f);
    html += titleRow(grid.title, 7, colors);
    html += QStringLiteral("<tr>");
    for (int col = 0; col < 7; ++col) {
        const bool weekend = !grid.weeks.isEmpty() && grid.weeks.first()[col].weekend;
        html += QStringLiteral("<td align=\"center\" width=\"14%\" style=\"background-color:%1;"
                               "color:%2;border:1px solid %3;\"><b>%4</b></td>")
                    .arg(rgb(colors.header),
                         rgb(weekend ? colors.weekend : colors.text),
                         f,
                         col < grid.headers.size() ? grid.headers[col].toHtmlEscaped() : QString());
    }
    html += QStringLiteral("</tr>");
    for (const QList<calendarblock::DayCell> &week : grid.weeks) {
        html += QStringLiteral("<tr>");
        for (const calendarblock::DayCell &day : week) {
            QColor background = colors.base;
            if (!day.inMonth)
                background = colors.outside;
            else if (!day.chips.isEmpty())
                background = eventColor(colors, day.chips.first().lane);
            QString content;
            if (day.inMonth) {
                content = QStringLiteral("<span style=\"color:%1\">%2</span>")
                              .arg(rgb(day.weekend ? colors.weekend : colors.text))
                              .arg(day.date.day());
                if (day.today)
                    content = QStringLiteral("<b>%1</b>").arg(content);
                for (const calendarblock::DayChip &chip : day.chips) {
                    if (chip.text.isEmpty() || !(chip.starts || chip.continues))
                        continue;
                    const QString label
                        = chip.continues ? QStringLiteral("\u2026 ") + chip.text : chip.text;
                    content += QStringLiteral("<br><small>%1</small>").arg(label.toHtmlEscaped());
                }
            }
            html += QStringLiteral("<td valign=\"top\" style=\"background-color:%1;%2\">%3</td>")
                        .arg(rgb(background),
                             day.today ? border(2, rgb(colors.accent)) : border(1, f),
                             content);
        }
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table>");
    return html;
}

QString weekHtml(const calendarblock::WeekView &view, const Colors &colors)
{
    const int n = int(view.headers.size());
    if (n == 0)
        return {};
    const QString f = faint(colors);
    QString html = QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"4\" "
                                  "style=\"border-collapse:collapse;border:1px solid %1;\">")
                       .arg(f);
    if (!view.title.isEmpty())
        html += titleRow(view.title, n + 1, colors);
    const QString corner
        = QStringLiteral("background-color:%1;border:1px solid %2;").arg(rgb(colors.header), f);
    html += QStringLiteral("<tr><td width=\"9%\" style=\"%1\"></td>").arg(corner);
    for (int c = 0; c < n; ++c) {
        const bool today = c < view.today.size() && view.today[c];
        const bool weekend = c < view.weekend.size() && view.weekend[c];
        html += QStringLiteral("<td align=\"center\" width=\"%5%\" style=\"background-color:%1;"
                               "color:%2;%3\"><b>%4</b></td>")
                    .arg(rgb(colors.header),
                         rgb(weekend ? colors.weekend : colors.text),
                         today ? border(2, rgb(colors.accent)) : border(1, f),
                         view.headers[c].toHtmlEscaped(),
                         QString::number(91 / n));
    }
    html += QStringLiteral("</tr>");
    auto row = [&](const QString &label, const QList<calendarblock::WeekCell> &cells) {
        QString out = QStringLiteral("<tr><td align=\"right\" valign=\"top\" style=\"%1\">"
                                     "<small>%2</small></td>")
                          .arg(corner, label.toHtmlEscaped());
        for (int c = 0; c < n; ++c) {
            const calendarblock::WeekCell cell
                = c < cells.size() ? cells[c] : calendarblock::WeekCell();
            const bool weekend = c < view.weekend.size() && view.weekend[c];
            const QColor background = cell.lane < 0 ? (weekend ? colors.outside : colors.base)
                                                    : eventColor(colors, cell.lane);
            QStringList texts;
            for (const QString &t : cell.lines)
                texts.append(t.toHtmlEscaped());
            out += QStringLiteral("<td valign=\"top\" style=\"background-color:%1;color:%2;"
                                  "border:1px solid %3;\"><small>%4</small></td>")
                       .arg(rgb(background),
                            rgb(colors.text),
                            f,
                            texts.join(QStringLiteral("<br>")));
        }
        return out + QStringLiteral("</tr>");
    };
    if (view.hasAllDay)
        html += row(QString(), view.allDay);
    for (int r = 0; r < view.grid.size(); ++r)
        html += row(r < view.rowLabels.size() ? view.rowLabels[r] : QString(), view.grid[r]);
    html += QStringLiteral("</table>");
    return html;
}

} // namespace

Colors colorsFrom(const MarkdownColors &m)
{
    Colors c;
    const QColor t = m.text;
    c.text = t;
    c.base = colorutil::textColorFor(t);
    const bool light = c.base.lightness() > 127;
    c.accent = light ? QColor(9, 105, 218) : QColor(68, 147, 248);
    const QColor dark(26, 26, 26);
    c.onAccent = contrast(QColor(Qt::white), c.accent) >= contrast(dark, c.accent)
                     ? QColor(Qt::white)
                     : dark;
    c.header = m.codeBg;
    c.grid = t;
    c.grid.setAlpha(90);
    c.outside = colorutil::blend(c.base, t, light ? 0.035 : 0.06);
    c.event0 = colorutil::blend(c.base, c.accent, light ? 0.14 : 0.24);
    c.event1 = colorutil::blend(c.base, QColor(210, 153, 34), light ? 0.22 : 0.24);
    c.event2 = colorutil::blend(c.base, QColor(63, 185, 80), light ? 0.16 : 0.24);
    QColor weekend = colorutil::blend(t, QColor(229, 115, 115), 0.45);
    for (int i = 0; i < 10 && contrast(weekend, c.base) < 4.5; ++i)
        weekend = colorutil::blend(weekend, t, 0.25);
    c.weekend = weekend;
    return c;
}

QString toHtml(const QString &body, const QLocale &locale, const QDate &today, const Colors &colors)
{
    const calendarblock::Calendar calendar = calendarblock::parse(body);
    if (calendar.error != calendarblock::NoError)
        return {};
    if (calendar.mode != calendarblock::Month)
        return weekHtml(calendarblock::weekView(calendar, locale, today), colors);
    const calendarblock::MonthGrid grid = calendarblock::monthGrid(calendar, locale, today);
    if (grid.weeks.isEmpty())
        return {};
    return monthHtml(grid, colors);
}

} // namespace calendartable
