#pragma once

#include <QJsonObject>

class IZoomable;
class QWidget;

// The zoom of a page inside its view state: "zoomFit" ("width", "window") or
// "zoom" (factor, absent at 100 %).
namespace zoomstate {

void save(IZoomable *zoomable, QJsonObject &state);
void restore(IZoomable *zoomable, const QJsonObject &state);

} // namespace zoomstate
