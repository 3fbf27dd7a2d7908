#include "window/menus/actiontext.h"

#include <QRegularExpression>

namespace actiontext {

QString plainLabel(const QString &text)
{
    static const QRegularExpression accelerator(QStringLiteral("\\s*\\(&[^&)]\\)"));
    QString label = text.section(QLatin1Char('\t'), 0, 0);
    label.remove(accelerator);
    QString out;
    out.reserve(label.size());
    for (qsizetype i = 0; i < label.size(); ++i) {
        if (label.at(i) == QLatin1Char('&')) {
            if (i + 1 < label.size() && label.at(i + 1) == QLatin1Char('&')) {
                out += QLatin1Char('&');
                ++i;
            }
            continue;
        }
        out += label.at(i);
    }
    return out.trimmed();
}

} // namespace actiontext
