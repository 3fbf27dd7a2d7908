#include "tasks/agenda.h"

#include <QPalette>

namespace agenda {

QColor blend(const QColor &a, const QColor &b, double t)
{
    const QColor x = a.toRgb();
    const QColor y = b.toRgb();
    auto mix = [t](float p, float q) {
        return qBound(0.0, p * (1.0 - t) + q * t, 1.0);
    };
    return QColor::fromRgbF(float(mix(x.redF(), y.redF())),
                            float(mix(x.greenF(), y.greenF())),
                            float(mix(x.blueF(), y.blueF())),
                            1.0f);
}

QColor accentColor(const QPalette &palette)
{
    return palette.color(QPalette::Link);
}

QColor readableTextOn(const QColor &background)
{
    const QColor c = background.toRgb();
    const double luminance = 0.2126 * c.redF() + 0.7152 * c.greenF() + 0.0722 * c.blueF();
    return luminance < 0.55 ? QColor(255, 255, 255) : QColor(26, 26, 26);
}

} // namespace agenda
