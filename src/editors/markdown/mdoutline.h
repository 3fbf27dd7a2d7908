#pragma once

#include <QList>
#include <QString>

// The heading outline of a Markdown text.
namespace mdoutline {

struct Entry
{
    int level = 1;
    QString text;
    int blockNumber = 0;
};

QList<Entry> headings(const QString &text);
// Index of the last entry at or before the line; -1 when none.
int sectionAt(const QList<Entry> &outline, int line);

} // namespace mdoutline
