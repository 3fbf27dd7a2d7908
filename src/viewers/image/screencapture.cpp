#include "viewers/image/screencapture.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

#include <algorithm>

namespace screencapture {

Grab grabScreens()
{
    Grab empty;
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return empty;
    QRect geometry;
    double ratio = 1;
    for (QScreen *screen : screens) {
        geometry = geometry.united(screen->geometry());
        ratio = std::max(ratio, screen->devicePixelRatio());
    }
    if (geometry.isEmpty())
        return empty;

    QImage image(
        int(geometry.width() * ratio), int(geometry.height() * ratio), QImage::Format_RGB32);
    image.fill(Qt::black);
    int drawn = 0;
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        for (QScreen *screen : screens) {
            const QPixmap shot = screen->grabWindow(0);
            if (shot.isNull())
                continue;
            const QRect s = screen->geometry();
            const QRect target(int((s.x() - geometry.x()) * ratio),
                               int((s.y() - geometry.y()) * ratio),
                               int(s.width() * ratio),
                               int(s.height() * ratio));
            painter.drawPixmap(target, shot);
            ++drawn;
        }
    }
    if (drawn == 0) {
        if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
            empty.error = QCoreApplication::translate(
                "ScreenCapture",
                "A captura de tela não está disponível no Wayland. Use a ferramenta de captura "
                "do sistema e cole a imagem.");
        return empty;
    }
    image.setDevicePixelRatio(ratio);
    return {image, geometry, ratio, QString()};
}

} // namespace screencapture
