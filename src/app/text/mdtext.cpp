#include "app/text/mdtext.h"

#include <QRegularExpression>

namespace mdtext {

int linePrefixLength(const QString &line)
{
    static const QRegularExpression re(QStringLiteral(
        "^[ \\t]*(?:>[ \\t]*)*(?:#{1,6}[ \\t]+)?(?:(?:[-*+]|[0-9]+[.)])[ \\t]+(?:\\[[ xX]\\][ "
        "\\t]+)?)?"));
    const QRegularExpressionMatch m = re.match(line);
    return m.hasMatch() ? int(m.capturedLength(0)) : 0;
}

} // namespace mdtext
