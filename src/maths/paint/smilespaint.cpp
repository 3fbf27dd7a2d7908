#include "maths/paint/smilespaint.h"

#include <QRegularExpression>

namespace smilespaint {

bool isFence(const QString &info)
{
    static const QRegularExpression firstWord(QStringLiteral("^[^\\s,;{]*"));
    return firstWord.match(info.trimmed())
               .captured()
               .compare(QLatin1String("smiles"), Qt::CaseInsensitive)
           == 0;
}

QImage image(const QString &smiles, const Style &style)
{
    Q_UNUSED(smiles)
    Q_UNUSED(style)
    return {};
}

} // namespace smilespaint
