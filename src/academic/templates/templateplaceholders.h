#pragma once

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The placeholders of note templates, in double braces: title, date, time and formatted
// date-time are filled when a note is made; question and choice prompts stay in the note for
// the user to fill. Nothing inside fenced code or inline code is touched. Every function may
// run on any thread.
namespace notetemplate {

struct Prompt
{
    qint32 start = 0;    // offset in the whole text, UTF-16 units
    qint32 length = 0;   // braces included
    QString label;       // the question, or a choice's first option
    QStringList options; // a choice's options; empty for a question
};

// The placeholders a template made from a note is written with.
struct PlaceholderSet
{
    QString title;
    QString date;
    QString time;
    QString dayFirstDate;
};

// The text of a new note: template-only front-matter keys dropped, placeholders filled.
QString render(const QString &templateText, const QString &title, const QDateTime &when);
// Fills the title, date, time and formatted placeholders of a piece of text (no code test).
QString fillPlaceholders(const QString &piece, const QString &title, const QDateTime &when);
// (start, end) of every title, date and time placeholder outside code, end exclusive.
QList<QPair<qint32, qint32>> findDatePlaceholders(const QString &text);
QList<Prompt> findPrompts(const QString &text);
// The range Tab (forward) or Shift+Tab moves to from the selection, wrapping; -1 without
// ranges.
int nextFieldIndex(const QList<QPair<qint32, qint32>> &ranges,
                   int selectionStart,
                   int selectionEnd,
                   bool forward);
// The reverse of render: the title, today's dates and the time become placeholders.
QString templatize(const QString &noteText,
                   const QString &title,
                   const QDateTime &when,
                   const PlaceholderSet &placeholders);
// Portuguese names for a language code starting with "pt", English ones otherwise.
PlaceholderSet placeholderSet(const QString &languageCode);
// The front-matter keys that belong to the template and never reach a note.
QStringList templateOnlyKeys();

} // namespace notetemplate
