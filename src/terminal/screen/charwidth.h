#pragma once

// How many terminal columns a character takes.
namespace charwidth {

// 0 for combining marks, format characters and Hangul medial and final jamo; 2 for East
// Asian wide and fullwidth characters; 1 otherwise.
int columns(char32_t cp);

} // namespace charwidth
