#pragma once

#include <QString>

// Plain labels of action texts, for tooltips and the command palette.
namespace actiontext {

// The text before its first tab, without a parenthesised accelerator like " (&X)", with
// single "&" dropped and "&&" turned into "&", trimmed.
QString plainLabel(const QString &text);

} // namespace actiontext
