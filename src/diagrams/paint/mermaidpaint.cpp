#include "diagrams/paint/mermaidpaint.h"

#include <QRegularExpression>

namespace mermaidpaint {

bool isFence(const QString &info)
{
    static const QRegularExpression firstWord(QStringLiteral("^[^\\s,;{]*"));
    return firstWord.match(info.trimmed())
               .captured()
               .compare(QLatin1String("mermaid"), Qt::CaseInsensitive)
           == 0;
}

QImage image(const QString &text, const Style &style)
{
    Q_UNUSED(text)
    Q_UNUSED(style)
    return {};
}

} // namespace mermaidpaint
