#pragma once

#include <QString>

// The sample texts the insert commands of the editors write.
namespace mathtex {

// A display block ("$$" lines around the formula, ending with a line feed) or an inline
// formula between single dollars.
QString exampleSource(bool display);

} // namespace mathtex

namespace smiles {

// A fenced "smiles" block with one structure, ending with a line feed.
QString exampleBlock();

} // namespace smiles
