#include "window/viewapi/zoomstate.h"

#include "window/viewapi/izoomable.h"

#include <QWidget>

#include <cmath>

namespace zoomstate {

void save(IZoomable *zoomable, QJsonObject &state)
{
    if (!zoomable || !zoomable->canZoom())
        return;
    const int fit = zoomable->fitMode();
    if (fit == 1) {
        state.insert(QStringLiteral("zoomFit"), QStringLiteral("width"));
        return;
    }
    if (fit == 2) {
        state.insert(QStringLiteral("zoomFit"), QStringLiteral("window"));
        return;
    }
    const int percent = zoomable->zoomPercent();
    if (percent == 100)
        return;
    state.insert(QStringLiteral("zoom"), percent / 100.0);
}

void restore(IZoomable *zoomable, const QJsonObject &state)
{
    if (!zoomable || !zoomable->canZoom())
        return;
    const QString fit = state.value(QStringLiteral("zoomFit")).toString();
    if (fit == QLatin1String("width")) {
        zoomable->setFitMode(1);
        return;
    }
    if (fit == QLatin1String("window")) {
        zoomable->setFitMode(2);
        return;
    }
    const double factor = state.value(QStringLiteral("zoom")).toDouble(0.0);
    if (factor > 0)
        zoomable->setZoomPercent(int(std::round(factor * 100.0)));
}


} // namespace zoomstate
