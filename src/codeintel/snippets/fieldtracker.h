#pragma once

#include "codeintel/snippets/snippets.h"

#include <QList>

namespace snippets {

// The fields of an inserted snippet while the user walks them with Tab: their positions in
// the document (UTF-8 bytes), kept up to date from every text change the editor reports,
// the current field and its mirrors. It never touches the editor itself.
struct FieldTracker
{
    QList<TabStop> stops; // every field occurrence, in body order, with document positions
    QList<int> order;     // the field numbers in the order Tab visits them
    int current = 0;      // index into order
    int regionStart = 0;  // where the inserted text begins
    int regionEnd = 0;    // where it ends
    bool active = false;

    void start(int position, const Expansion &expansion);
    int currentIndex() const;
    TabStop currentStop() const;
    QList<TabStop> mirrors() const;
    bool next();
    bool previous();
    void textInserted(int position, int length);
    void textDeleted(int position, int length);
    // Numbered fields of the walk: order without the final "$0".
    int numberedCount() const;
};

} // namespace snippets
