#pragma once

#include <QList>
#include <QString>

namespace lint {

// One finding of a linter, a formatter or a language server.
struct Diagnostic
{
    int line = 1;     // 1-based
    int column = 0;   // 1-based; 0 when the source gives none
    int severity = 1; // 0 error, 1 warning, 2 information
    QString message;
    QString code;
    bool operator==(const Diagnostic &) const = default;
};

} // namespace lint
