#pragma once

#include <QRect>
#include <QSize>
#include <QtPlugin>

// What the status bar's colour picker asks of an image tab. The tab's widget also has the
// signals cursorMoved(QPoint imagePixel, QColor color, bool valid), selectionChanged(QRect),
// imageChanged(QSize) and copyRequested(), which the status bar connects by name.
class IImageTab
{
public:
    virtual ~IImageTab() = default;
    virtual QSize imageSize() const = 0;
    virtual QRect selectionRect() const = 0;
    // Copies the selected part, or the whole image without a selection; false without an image.
    virtual bool copyToClipboard() = 0;
};

#define IImageTab_iid "org.orvelle.IImageTab"
Q_DECLARE_INTERFACE(IImageTab, IImageTab_iid)
