#include "app/textutil.h"

#include <QRegularExpression>

namespace textutil {

bool isPlainNumber(const QString &text)
{
    static const QRegularExpression re(
        QRegularExpression::anchoredPattern(QStringLiteral("-?(0|[1-9][0-9]*)(\\.[0-9]+)?")));
    return re.match(text).hasMatch();
}

} // namespace textutil
