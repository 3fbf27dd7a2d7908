#pragma once

#include <QMetaObject>

#include <functional>

class QObject;

struct ZoomRange
{
    bool fitWidth = false;
    bool fitWindow = false;
    int minPercent = 50;
    int maxPercent = 300;
};

// A page with a zoom in percent, its own range and, where offered, fit modes
// (0 none, 1 fit to width, 2 fit to window).
class IZoomable
{
public:
    virtual ~IZoomable() = default;

    virtual bool canZoom() const { return true; }
    virtual ZoomRange zoomRange() const = 0;
    virtual int zoomPercent() const = 0;
    // Clamped to the range; leaves any fit mode.
    virtual void setZoomPercent(int percent) = 0;
    virtual void zoomIn() = 0;
    virtual void zoomOut() = 0;
    virtual int fitMode() const { return 0; }
    // 0 is ignored.
    virtual void setFitMode(int mode) { Q_UNUSED(mode); }
    // Calls back on every change of zoom or fit mode while `context` lives.
    virtual QMetaObject::Connection connectZoomChanged(QObject *context,
                                                       std::function<void()> callback)
        = 0;
};
