#pragma once

#include <QImage>
#include <QRect>
#include <QString>

// A picture of every screen at once, as one image of the whole virtual desktop.
namespace screencapture {

struct Grab
{
    QImage image;                // null when nothing could be grabbed
    QRect geometry;              // the union of the screens, in logical desktop coordinates
    double devicePixelRatio = 1; // the highest ratio among the screens, at least 1
    QString error;               // a reason for the user when one is known
};

// GUI thread only. Screens whose grab fails stay black.
Grab grabScreens();

} // namespace screencapture
