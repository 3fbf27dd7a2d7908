#include "diagrams/paint/mermaidpaint.h"

#include <QGuiApplication>
#include <QPalette>
#include <QRegularExpression>
#include <QScreen>

namespace mermaidpaint {

Style defaultStyle()
{
    Style style;
    const QPalette palette = QGuiApplication::palette();
    style.background = palette.color(QPalette::Base);
    style.text = palette.color(QPalette::Text);
    style.font = QGuiApplication::font();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        style.devicePixelRatio = screen->devicePixelRatio();
    return style;
}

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
