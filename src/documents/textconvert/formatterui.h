#pragma once

#include "app/text/formatter/formatter.h"

#include <QString>

// The words of the structured-text formatter's results: kind names and error messages.
namespace formatterui {

QString kindName(int kind);
// The text of a result's error code with its token filled in.
QString problemText(const formatter::Result &result);
// "Nada para formatar: o texto está vazio." or "%1 inválido na linha %2, coluna %3: %4".
QString statusLine(int kind, const formatter::Result &result);
// The same in the short form "%1 inválido (%2:%3): %4".
QString shortStatusLine(int kind, const formatter::Result &result);

} // namespace formatterui
