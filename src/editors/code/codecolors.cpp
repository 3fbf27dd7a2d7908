#include "editors/code/codecolors.h"

#include <cmath>

namespace codecolors {
namespace {

constexpr double kMinimumContrast = 4.5;

double channel(int value)
{
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

struct ContrastCache
{
    QColor background;
    QList<QColor> input;
    QList<QColor> output;
    bool filled = false;
};

} // namespace

QColor colorOf(int kind, const QList<QColor> &palette)
{
    static constexpr int index[6] = {0, 1, 2, 3, 5, 4};
    if (kind < 0 || kind > 5 || index[kind] >= palette.size())
        return {};
    return palette.at(index[kind]);
}

double relativeLuminance(const QColor &colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * channel(rgb.red()) + 0.7152 * channel(rgb.green())
           + 0.0722 * channel(rgb.blue());
}

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

QColor ensureContrast(const QColor &colour, const QColor &background)
{
    if (!colour.isValid() || !background.isValid()
        || contrastRatio(colour, background) >= kMinimumContrast)
        return colour;
    const bool lighten
        = contrastRatio(Qt::white, background) >= contrastRatio(Qt::black, background);
    const QColor hsl = colour.toHsl();
    const int hue = qMax(0, hsl.hslHue());
    const int saturation = hsl.hslSaturation();
    const int alpha = hsl.alpha();
    const auto at = [&](int lightness) {
        return QColor::fromHsl(hue, saturation, lightness, alpha);
    };
    const auto reaches = [&](int lightness) {
        return contrastRatio(at(lightness), background) >= kMinimumContrast;
    };
    int found = lighten ? 255 : 0;
    if (lighten) {
        // The smallest lightness above the colour's own that reaches the ratio.
        int lo = hsl.lightness();
        int hi = 255;
        if (reaches(hi)) {
            while (lo < hi) {
                const int mid = (lo + hi) / 2;
                if (reaches(mid))
                    hi = mid;
                else
                    lo = mid + 1;
            }
            found = hi;
        }
    } else {
        // The largest lightness below the colour's own that reaches the ratio.
        int lo = 0;
        int hi = hsl.lightness();
        if (reaches(lo)) {
            while (lo < hi) {
                const int mid = (lo + hi + 1) / 2;
                if (reaches(mid))
                    lo = mid;
                else
                    hi = mid - 1;
            }
            found = lo;
        }
    }
    return at(found).toRgb();
}

QList<QColor> readablePalette(const QList<QColor> &palette, const QColor &background)
{
    if (!background.isValid())
        return palette;
    thread_local ContrastCache cache;
    if (cache.filled && cache.background == background && cache.input == palette)
        return cache.output;
    QList<QColor> out;
    out.reserve(palette.size());
    for (const QColor &colour : palette)
        out.append(ensureContrast(colour, background));
    cache.background = background;
    cache.input = palette;
    cache.output = out;
    cache.filled = true;
    return out;
}

} // namespace codecolors
