#include "editors/markdown/calendar/calendarlayout.h"
#include "editors/markdown/calendar/calendartable.h"
#include "editors/markdown/model/documentimages.h"

#include <QFontInfo>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <functional>

namespace calendartable {

namespace {

// What a table remembers of its block: the parsed text, the locale and today.
struct Fonte
{
    calendarblock::Calendar calendar;
    QLocale locale;
    QDate today;
};

Fonte readBack(const QTextTable *table)
{
    const QTextTableFormat f = table->format();
    Fonte fonte;
    fonte.calendar = calendarblock::parse(f.stringProperty(CalendarSource));
    fonte.locale = QLocale(f.stringProperty(CalendarLocale));
    const qint64 julian = f.property(CalendarToday).toLongLong();
    if (julian > 0)
        fonte.today = QDate::fromJulianDay(julian);
    return fonte;
}

struct Text
{
    QColor color;
    double scale = 1.0;
    bool bold = false;
    bool italic = false;
};

double unitOf(const QTextDocument *document)
{
    const double size = document ? document->defaultFont().pointSizeF() : 0;
    return size > 0 ? size : 11.0;
}

void cellBorder(QTextTableCellFormat &f, double width, const QColor &colour)
{
    f.setBorder(width);
    f.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    f.setBorderBrush(colour);
}

void paintBlocks(QTextTableCell cell,
                 Qt::Alignment alignment,
                 double unit,
                 const std::function<Text(int)> &rule)
{
    QTextDocument *document = cell.firstCursorPosition().document();
    const int end = cell.lastCursorPosition().position();
    int index = 0;
    for (QTextBlock block = cell.firstCursorPosition().block();
         block.isValid() && block.position() <= end;
         block = block.next(), ++index) {
        QTextCursor c(block);
        QTextBlockFormat bf = block.blockFormat();
        bf.setAlignment(alignment);
        bf.setTopMargin(0);
        bf.setBottomMargin(0);
        bf.setLeftMargin(0);
        bf.setRightMargin(0);
        bf.setTextIndent(0);
        bf.setProperty(CalendarCellBlock, true);
        c.setBlockFormat(bf);
        const Text t = rule(index);
        QTextCharFormat cf;
        cf.setForeground(t.color);
        cf.setFontPointSize(unit * t.scale);
        cf.setFontWeight(t.bold ? QFont::Bold : QFont::Normal);
        cf.setFontItalic(t.italic);
        c.mergeBlockCharFormat(cf);
        QTextCursor whole(document);
        whole.setPosition(block.position());
        whole.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
        whole.mergeCharFormat(cf);
    }
}

void paintCell(QTextTable *table,
               int row,
               int column,
               const std::function<void(QTextTableCellFormat &)> &format)
{
    QTextTableCell cell = table->cellAt(row, column);
    if (!cell.isValid())
        return;
    QTextTableCellFormat f = cell.format().toTableCellFormat();
    format(f);
    cell.setFormat(f);
}

QColor eventColor(const Colors &colors, int kind)
{
    return kind == 1 ? colors.event1 : kind == 2 ? colors.event2 : colors.event0;
}

void pintaTitulo(QTextTable *table, int row, const Colors &colors, double unit)
{
    paintCell(table, row, 0, [&](QTextTableCellFormat &f) {
        cellBorder(f, 1, colors.accent);
        f.setBackground(colors.accent);
        f.setTopPadding(7);
        f.setBottomPadding(7);
    });
    paintBlocks(table->cellAt(row, 0), Qt::AlignHCenter, unit, [&](int) {
        return Text{colors.onAccent, 1.15, true, false};
    });
}

QList<calendarblock::DayChip> visibleEntries(const calendarblock::DayCell &day)
{
    QList<calendarblock::DayChip> out;
    for (const calendarblock::DayChip &chip : day.chips) {
        if (!chip.text.isEmpty() && (chip.starts || chip.continues))
            out.append(chip);
    }
    return out;
}

QString labelOf(const calendarblock::DayChip &chip)
{
    return chip.continues ? QStringLiteral("\u2026 ") + chip.text : chip.text;
}

void restyleMonth(QTextTable *table, const Fonte &fonte, const Colors &colors, double unit)
{
    const calendarblock::MonthGrid grid
        = calendarblock::monthGrid(fonte.calendar, fonte.locale, fonte.today);
    if (table->rows() != grid.weeks.size() + 2 || table->columns() != 7)
        return;
    pintaTitulo(table, 0, colors, unit);
    for (int col = 0; col < 7; ++col) {
        const bool weekend = !grid.weeks.isEmpty() && grid.weeks.first()[col].weekend;
        paintCell(table, 1, col, [&](QTextTableCellFormat &f) {
            cellBorder(f, 1, colors.grid);
            f.setBackground(colors.header);
        });
        paintBlocks(table->cellAt(1, col), Qt::AlignHCenter, unit, [&](int) {
            return Text{weekend ? colors.weekend : colors.text, 0.85, true, false};
        });
    }
    for (int w = 0; w < grid.weeks.size(); ++w) {
        for (int col = 0; col < 7; ++col) {
            const calendarblock::DayCell &day = grid.weeks[w][col];
            const QList<calendarblock::DayChip> entries = visibleEntries(day);
            paintCell(table, w + 2, col, [&](QTextTableCellFormat &f) {
                f.setVerticalAlignment(QTextCharFormat::AlignTop);
                f.setTopPadding(4);
                f.setBottomPadding(24);
                if (day.today)
                    cellBorder(f, 2, colors.accent);
                else
                    cellBorder(f, 1, colors.grid);
                f.setBackground(!day.inMonth           ? colors.outside
                                : !day.chips.isEmpty() ? eventColor(colors, day.chips.first().lane)
                                                       : colors.base);
            });
            paintBlocks(table->cellAt(w + 2, col), Qt::AlignLeft, unit, [&](int i) {
                if (i == 0)
                    return Text{day.weekend ? colors.weekend : colors.text, 1.0, day.today, false};
                const bool continued = i - 1 < entries.size() && entries[i - 1].continues;
                return Text{colors.text, 0.82, false, continued};
            });
        }
    }
}

struct WeekShape
{
    int titleRows = 0;  // 1 with a title row
    int headerRow = 0;  // row of the day labels
    int allDayRow = -1; // -1 without one
    int firstTimeRow = 0;
    int rows = 0;
};

WeekShape shapeOf(const calendarblock::WeekView &view)
{
    WeekShape s;
    s.headerRow = view.title.isEmpty() ? 0 : 1;
    s.titleRows = s.headerRow;
    s.allDayRow = view.hasAllDay ? s.headerRow + 1 : -1;
    s.firstTimeRow = view.hasAllDay ? s.headerRow + 2 : s.headerRow + 1;
    s.rows = s.firstTimeRow + int(view.grid.size());
    return s;
}

void restyleWeek(QTextTable *table, const Fonte &fonte, const Colors &colors, double unit)
{
    const calendarblock::WeekView view
        = calendarblock::weekView(fonte.calendar, fonte.locale, fonte.today);
    const int n = int(view.headers.size());
    const WeekShape shape = shapeOf(view);
    if (n == 0 || table->rows() != shape.rows || table->columns() != n + 1)
        return;
    if (shape.titleRows)
        pintaTitulo(table, 0, colors, unit);
    for (int row = shape.headerRow; row < shape.rows; ++row) {
        for (int col = 0; col <= n; ++col) {
            paintCell(table, row, col, [&](QTextTableCellFormat &f) {
                f.setVerticalAlignment(QTextCharFormat::AlignTop);
                f.setTopPadding(3);
                f.setBottomPadding(3);
            });
        }
    }
    paintCell(table, shape.headerRow, 0, [&](QTextTableCellFormat &f) {
        cellBorder(f, 1, colors.grid);
        f.setBackground(colors.header);
    });
    paintBlocks(table->cellAt(shape.headerRow, 0), Qt::AlignHCenter, unit, [&](int) {
        return Text{colors.text, 0.85, true, false};
    });
    for (int c = 0; c < n; ++c) {
        const bool today = c < view.today.size() && view.today[c];
        const bool weekend = c < view.weekend.size() && view.weekend[c];
        paintCell(table, shape.headerRow, c + 1, [&](QTextTableCellFormat &f) {
            if (today)
                cellBorder(f, 2, colors.accent);
            else
                cellBorder(f, 1, colors.grid);
            f.setBackground(colors.header);
        });
        paintBlocks(table->cellAt(shape.headerRow, c + 1), Qt::AlignHCenter, unit, [&](int) {
            return Text{weekend ? colors.weekend : colors.text, 0.85, true, false};
        });
    }
    auto paintRow = [&](int row, const QList<calendarblock::WeekCell> &cells) {
        paintCell(table, row, 0, [&](QTextTableCellFormat &f) {
            cellBorder(f, 1, colors.grid);
            f.setBackground(colors.header);
        });
        paintBlocks(table->cellAt(row, 0), Qt::AlignRight, unit, [&](int) {
            return Text{colors.text, 0.78, false, false};
        });
        for (int c = 0; c < n; ++c) {
            const int kind = c < cells.size() ? cells[c].lane : -1;
            const bool weekend = c < view.weekend.size() && view.weekend[c];
            paintCell(table, row, c + 1, [&](QTextTableCellFormat &f) {
                cellBorder(f, 1, colors.grid);
                f.setBackground(kind < 0 ? (weekend ? colors.outside : colors.base)
                                         : eventColor(colors, kind));
            });
            paintBlocks(table->cellAt(row, c + 1), Qt::AlignLeft, unit, [&](int) {
                return Text{colors.text, 0.82, false, false};
            });
        }
    };
    if (shape.allDayRow >= 0)
        paintRow(shape.allDayRow, view.allDay);
    for (int r = 0; r < view.grid.size(); ++r)
        paintRow(shape.firstTimeRow + r, view.grid[r]);
}

// Writes each text in a block of its own inside the cell.
void fillCell(QTextTable *table, int row, int column, const QStringList &texts)
{
    QTextTableCell cell = table->cellAt(row, column);
    if (!cell.isValid() || texts.isEmpty())
        return;
    QTextCursor c = cell.firstCursorPosition();
    for (int i = 0; i < texts.size(); ++i) {
        if (i > 0)
            c.insertBlock();
        c.insertText(texts[i]);
    }
}

void setColumns(QTextTableFormat &format, const QList<double> &percents)
{
    QList<QTextLength> widths;
    for (const double p : percents)
        widths.append(QTextLength(QTextLength::PercentageLength, p));
    format.setColumnWidthConstraints(widths);
}

QTextTableFormat baseFormat(const QString &body,
                            const calendarblock::Calendar &calendar,
                            const QLocale &locale,
                            const QDate &today)
{
    QTextTableFormat f;
    f.setProperty(CalendarSource, body);
    f.setProperty(CalendarLocale, locale.name());
    f.setProperty(CalendarToday,
                  qint64(calendar.highlightToday && today.isValid() ? today.toJulianDay() : 0));
    f.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    return f;
}

QTextCharFormat noteFormat(const QTextDocument *document)
{
    double size = document->defaultFont().pointSizeF();
    if (size <= 0)
        size = QFontInfo(document->defaultFont()).pointSizeF();
    QTextCharFormat f;
    f.setFontItalic(true);
    f.setFontPointSize(qMax(6.0, size * 0.85));
    return f;
}

} // namespace

bool isCalendarTable(const QTextTable *table)
{
    return table && table->format().hasProperty(CalendarSource);
}

QTextTable *insert(QTextCursor &cursor,
                   const QString &body,
                   const QLocale &locale,
                   const QDate &today,
                   const Colors &colors)
{
    const calendarblock::Calendar calendar = calendarblock::parse(body);
    if (calendar.error != calendarblock::NoError || cursor.isNull())
        return nullptr;
    QTextTableFormat format = baseFormat(body, calendar, locale, today);
    QTextTable *table = nullptr;
    QTextCursor c(cursor);
    if (calendar.mode == calendarblock::Month) {
        const calendarblock::MonthGrid grid = calendarblock::monthGrid(calendar, locale, today);
        if (grid.weeks.isEmpty())
            return nullptr;
        setColumns(format, QList<double>(7, 100.0 / 7));
        format.setHeaderRowCount(2);
        c.beginEditBlock();
        table = c.insertTable(int(grid.weeks.size()) + 2, 7, format);
        table->mergeCells(0, 0, 1, 7);
        fillCell(table, 0, 0, {grid.title});
        for (int col = 0; col < 7; ++col)
            fillCell(table, 1, col, {col < grid.headers.size() ? grid.headers[col] : QString()});
        for (int w = 0; w < grid.weeks.size(); ++w) {
            for (int col = 0; col < 7; ++col) {
                const calendarblock::DayCell &day = grid.weeks[w][col];
                if (!day.inMonth)
                    continue;
                QStringList texts{QString::number(day.date.day())};
                for (const calendarblock::DayChip &chip : visibleEntries(day))
                    texts.append(labelOf(chip));
                fillCell(table, w + 2, col, texts);
            }
        }
    } else {
        const calendarblock::WeekView view = calendarblock::weekView(calendar, locale, today);
        const int n = int(view.headers.size());
        if (n == 0)
            return nullptr;
        const WeekShape shape = shapeOf(view);
        QList<double> widths{9.0};
        for (int i = 0; i < n; ++i)
            widths.append(91.0 / n);
        setColumns(format, widths);
        format.setHeaderRowCount(shape.headerRow + 1);
        c.beginEditBlock();
        table = c.insertTable(shape.rows, n + 1, format);
        if (shape.titleRows) {
            table->mergeCells(0, 0, 1, n + 1);
            fillCell(table, 0, 0, {view.title});
        }
        for (int col = 0; col < n; ++col)
            fillCell(table, shape.headerRow, col + 1, {view.headers[col]});
        if (shape.allDayRow >= 0) {
            for (int col = 0; col < n && col < view.allDay.size(); ++col)
                fillCell(table, shape.allDayRow, col + 1, view.allDay[col].lines);
        }
        for (int r = 0; r < view.grid.size(); ++r) {
            const int row = shape.firstTimeRow + r;
            fillCell(table, row, 0, {r < view.rowLabels.size() ? view.rowLabels[r] : QString()});
            for (int col = 0; col < n && col < view.grid[r].size(); ++col)
                fillCell(table, row, col + 1, view.grid[r][col].lines);
        }
    }
    restyle(table, colors);
    c.endEditBlock();
    return table;
}

void restyle(QTextTable *table, const Colors &colors)
{
    if (!isCalendarTable(table))
        return;
    const Fonte fonte = readBack(table);
    if (fonte.calendar.error != calendarblock::NoError)
        return;
    QTextCursor edit(table->document());
    edit.beginEditBlock();
    QTextTableFormat f = table->format();
    f.setBorder(1);
    f.setBorderBrush(colors.grid);
    f.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    f.setBorderCollapse(true);
    f.setCellPadding(5);
    f.setCellSpacing(0);
    f.setBackground(colors.base);
    table->setFormat(f);
    const double unit = unitOf(table->document());
    if (fonte.calendar.mode == calendarblock::Month)
        restyleMonth(table, fonte, colors, unit);
    else
        restyleWeek(table, fonte, colors, unit);
    edit.endEditBlock();
}

int replaceCodeBlocks(QTextDocument *document,
                      const QLocale &locale,
                      const QDate &today,
                      const Colors &colors)
{
    if (!document)
        return 0;
    int replaced = 0;
    QTextBlock block = document->begin();
    while (block.isValid()) {
        const QTextBlockFormat bf = block.blockFormat();
        if (!bf.hasProperty(QTextFormat::BlockCodeFence)) {
            block = block.next();
            continue;
        }
        const QString language = bf.stringProperty(QTextFormat::BlockCodeLanguage);
        QTextBlock last = block;
        const QStringList lines = wysiwyg::fenceLines(block, &last);
        if (!calendarblock::isCalendarFence(language)) {
            block = last.next();
            continue;
        }
        const QString body = lines.join(u'\n');
        const calendarblock::Calendar calendar = calendarblock::parse(body);
        QTextCursor c(document);
        if (calendar.error != calendarblock::NoError) {
            c.setPosition(last.position() + last.length() - 1);
            c.insertBlock(QTextBlockFormat(), QTextCharFormat());
            c.insertText(errorText(calendar), noteFormat(document));
            block = c.block().next();
            continue;
        }
        c.beginEditBlock();
        c.setPosition(block.position());
        c.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
        c.removeSelectedText();
        c.setBlockFormat(QTextBlockFormat());
        c.setBlockCharFormat(QTextCharFormat());
        c.setCharFormat(QTextCharFormat());
        QTextTable *table = insert(c, body, locale, today, colors);
        c.endEditBlock();
        ++replaced;
        if (table) {
            block = table->lastCursorPosition().block();
            while (block.isValid() && block.position() <= table->lastPosition())
                block = block.next();
        } else
            block = c.block().next();
    }
    return replaced;
}

void refreshToday(QTextDocument *document, const QDate &today, const Colors &colors)
{
    if (!document)
        return;
    QTextCursor edit(document);
    edit.beginEditBlock();
    for (QTextFrame *frame : document->rootFrame()->childFrames()) {
        auto *table = qobject_cast<QTextTable *>(frame);
        if (!isCalendarTable(table))
            continue;
        QTextTableFormat f = table->format();
        const calendarblock::Calendar calendar
            = calendarblock::parse(f.stringProperty(CalendarSource));
        const qint64 wanted = calendar.highlightToday && today.isValid() ? today.toJulianDay() : 0;
        if (f.property(CalendarToday).toLongLong() == wanted)
            continue;
        f.setProperty(CalendarToday, wanted);
        table->setFormat(f);
        restyle(table, colors);
    }
    edit.endEditBlock();
}

} // namespace calendartable
