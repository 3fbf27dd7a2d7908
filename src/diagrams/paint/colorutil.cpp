#include "diagrams/paint/colorutil.h"

#include <cmath>

namespace colorutil {

namespace {

double channel(int value)
{
    const double v = value / 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

} // namespace

QColor textColorFor(const QColor &background)
{
    const double y
        = 0.299 * background.redF() + 0.587 * background.greenF() + 0.114 * background.blueF();
    return y < 0.5 ? QColor(253, 253, 251) : QColor(30, 30, 30);
}

QColor blend(const QColor &a, const QColor &b, double t)
{
    QColor out;
    out.setRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                float(a.greenF() + (b.greenF() - a.greenF()) * t),
                float(a.blueF() + (b.blueF() - a.blueF()) * t),
                1.0f);
    return out;
}

QColor over(const QColor &colour, const QColor &background)
{
    if (colour.alpha() == 255)
        return colour;
    const double alpha = colour.alphaF();
    QColor out;
    out.setRgbF(float(background.redF() + (colour.redF() - background.redF()) * alpha),
                float(background.greenF() + (colour.greenF() - background.greenF()) * alpha),
                float(background.blueF() + (colour.blueF() - background.blueF()) * alpha),
                1.0f);
    return out;
}

double luminance(const QColor &colour)
{
    return 0.2126 * channel(colour.red()) + 0.7152 * channel(colour.green())
           + 0.0722 * channel(colour.blue());
}

QColor readableOn(const QColor &preferred, const QColor &background)
{
    const double a = luminance(preferred);
    const double b = luminance(background);
    const double contrast = (qMax(a, b) + 0.05) / (qMin(a, b) + 0.05);
    return contrast >= 4.5 ? preferred : blackOrWhite(background);
}

QColor blackOrWhite(const QColor &background)
{
    const double y = luminance(background) + 0.05;
    return 1.05 / y >= y / 0.05 ? QColor(Qt::white) : QColor(Qt::black);
}

QColor fromText(const QString &text, const QColor &fallback)
{
    if (text.isEmpty())
        return fallback;
    const QString lower = text.trimmed().toLower();
    if (lower == QLatin1String("none") || lower == QLatin1String("transparent"))
        return QColor(0, 0, 0, 0);
    const QColor parsed = QColor::fromString(text.trimmed());
    return parsed.isValid() ? parsed : fallback;
}

} // namespace colorutil
