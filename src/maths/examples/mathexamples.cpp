#include "maths/examples/mathexamples.h"

namespace mathtex {

QString exampleSource(bool display)
{
    if (display)
        return QStringLiteral("$$\nx = \\frac{-b \\pm \\sqrt{b^2 - 4ac}}{2a}\n$$\n");
    return QStringLiteral("$E = mc^2$");
}

} // namespace mathtex

namespace smiles {

QString exampleBlock()
{
    // Caffeine.
    return QStringLiteral("```smiles\nCN1C=NC2=C1C(=O)N(C(=O)N2C)C\n```\n");
}

} // namespace smiles
