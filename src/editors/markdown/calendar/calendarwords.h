#pragma once

#include <QList>
#include <QString>

// Words, weekdays and times of the calendar block language, in Portuguese and English, and the
// search for calendar blocks in a note. Weekdays are 1 Monday to 7 Sunday; times are minutes
// after midnight, 1440 being the end of the day. Reentrant.
namespace calendarblock {

// One calendar block of a note.
struct Block
{
    int line = 0; // the line that opens the fence, counted from 1
    QString body; // the lines between the fences, joined with "\n"
};

// Trimmed, lower case, accents removed ("Título" -> "titulo").
QString normalizeWord(const QString &text);
// 1 yes, 0 no, -1 neither.
int yesNo(const QString &text);
// 1 to 7, 0 when the word is no weekday.
int weekdayFromWord(const QString &text);
// Weekdays and ranges ("seg, qua", "sex-seg") in written order, no repeats; empty when invalid.
QList<int> parseDays(const QString &text);
// "9", "09:30", "9h30", "14h"; -1 when invalid.
int parseTime(const QString &text);
// "30", "30 min", "2h", within 5 to 240 minutes; -1 when invalid.
int parseStep(const QString &text);
QList<Block> findBlocks(const QString &noteText);

} // namespace calendarblock
