#pragma once

#include <QChar>
#include <QString>

// Markdown typed by hand that turns into formatting: given the block text before the caret
// (the typed character already in it, except for Enter) and the character just typed, which
// rule applies, what it replaces and with what. Applying it is the editor's work.
namespace mdinput {

enum Kind : int {
    None = 0,
    Bold = 1,
    Italic = 2,
    Strike = 3,
    InlineCode = 4,
    Heading = 5,
    BulletItem = 6,
    OrderedItem = 7,
    Quotation = 8,
    TaskItem = 9,
    CodeFence = 10,
    Link = 11,
    Image = 12,
    ThematicBreak = 13,
};

struct Rule
{
    int kind = None;
    int start = 0;  // where the replaced part begins
    int length = 0; // always reaches the end of the text
    QString text;
    int number = 0; // heading level, start number, or 1 for a ticked task
    QString extra;  // fence language, or the link's trimmed destination
};

Rule matchRule(const QString &text, QChar typed);
Rule inlineRule(const QString &text, QChar marker, int markerLength, int kind, bool wordBoundary);
// Offset of the opening marker run that the closing run at the end pairs with, or -1.
int findOpeningRun(const QString &text, QChar marker, int markerLength);

} // namespace mdinput
