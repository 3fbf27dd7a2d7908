#pragma once

#include "editors/markdown/calendar/calendarblock.h"

#include <QColor>
#include <QDate>
#include <QLocale>
#include <QString>
#include <QTextFormat>

class QTextCursor;
class QTextDocument;
class QTextTable;
struct MarkdownColors;

// Calendar blocks drawn as tables: HTML for the preview and QTextTables for the formatted
// document, both from the same layout and colour set. A document table keeps the block's text,
// locale and today in its format so that it can be repainted without its Markdown. All user
// texts are translated in the context "CalendarTable". GUI thread for the document functions.
namespace calendartable {

struct Colors
{
    QColor text;
    QColor base;
    QColor accent;
    QColor onAccent;
    QColor header;
    QColor grid;
    QColor weekend;
    QColor outside;
    QColor event0;
    QColor event1;
    QColor event2;
};

// Table format properties of a document calendar table.
enum Property : int {
    CalendarSource = QTextFormat::UserProperty + 130,
    CalendarLocale = QTextFormat::UserProperty + 131,
    CalendarToday = QTextFormat::UserProperty + 132,
    CalendarCellBlock = QTextFormat::UserProperty + 133,
};

Colors colorsFrom(const MarkdownColors &colors);

// The sentence shown for a block that did not parse; empty when it parsed.
QString errorText(const calendarblock::Calendar &calendar);
// A complete example block, fences included and ending with a line feed: 0 a month, 1 a dated
// week, 2 a timetable without dates. An invalid date means today.
QString exampleBlock(int kind, const QDate &date);

QString
toHtml(const QString &body, const QLocale &locale, const QDate &today, const Colors &colors);

QTextTable *insert(QTextCursor &cursor,
                   const QString &body,
                   const QLocale &locale,
                   const QDate &today,
                   const Colors &colors);
int replaceCodeBlocks(QTextDocument *document,
                      const QLocale &locale,
                      const QDate &today,
                      const Colors &colors);
bool isCalendarTable(const QTextTable *table);
void restyle(QTextTable *table, const Colors &colors);
void refreshToday(QTextDocument *document, const QDate &today, const Colors &colors);

} // namespace calendartable
