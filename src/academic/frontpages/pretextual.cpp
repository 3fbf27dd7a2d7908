#include "academic/frontpages/pretextual.h"

#include <QRegularExpression>

namespace academic {

int pretextualKind(const QString &line)
{
    static const QRegularExpression marker(
        QStringLiteral("^\\s*\\[\\[?\\s*(capa|cover|folha de rosto|title page|"
                       "folha de aprova(?:ç|c)(?:ã|a)o|approval page)\\s*\\]\\]?\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch m = marker.match(line);
    if (!m.hasMatch())
        return 0;
    const QString name = m.captured(1).toLower();
    if (name == QLatin1String("capa") || name == QLatin1String("cover"))
        return 1;
    if (name.startsWith(QLatin1String("folha de aprova")) || name == QLatin1String("approval page"))
        return 3;
    return 2;
}

} // namespace academic
