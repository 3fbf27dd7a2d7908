#pragma once

#include "codeintel/codetoolentries.h"

#include <QList>

// The code editor's snippets: the built-in set and the process-wide current list.
namespace snippets {

QList<SnippetEntry> defaults();
void setCurrent(const QList<SnippetEntry> &list);
QList<SnippetEntry> current();
// Brings a stored list made with an older built-in set (seed below 2) up to date.
QList<SnippetEntry> upgrade(const QList<SnippetEntry> &list, int seed);

} // namespace snippets
