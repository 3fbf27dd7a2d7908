#pragma once

#include <QString>

// How well a typed pattern matches a candidate in the quick pickers: -1 is no match, a
// higher score a better one, and an empty pattern scores 0. Callable from any thread.
namespace fuzzy {

// Compares 16-bit code units exactly.
int score(const QString &pattern, const QString &candidate);
// The same over both texts lower-cased.
int scoreNoCase(const QString &pattern, const QString &candidate);

} // namespace fuzzy
