// Pictures of the screen, opened as new unsaved image tabs.

#include "app/core/appcore.h"

#include "app/core/pendingservices.h"
#include "viewers/image/screencapture.h"
#include "viewers/image/screencaptureoverlay.h"
#include "window/mainwindow.h"

#include <QApplication>

namespace {

void reportGrabFailure(AppCore *core, const screencapture::Grab &grab)
{
    core->notifyWithStatus(AppCore::tr("Captura de tela"),
                           grab.error.isEmpty() ? AppCore::tr("Não foi possível fotografar a tela.")
                                                : grab.error,
                           2,
                           QStringLiteral("capture"));
}

} // namespace

void AppCore::captureScreenRegion()
{
    // The picture is taken before the overlay shows, so the overlay is never in it.
    const screencapture::Grab grab = screencapture::grabScreens();
    if (grab.image.isNull()) {
        reportGrabFailure(this, grab);
        return;
    }
    auto *overlay = new ScreenCaptureOverlay(grab);
    connect(overlay, &ScreenCaptureOverlay::captured, this, &AppCore::openCapture);
    overlay->start();
}

void AppCore::captureFullScreen()
{
    const screencapture::Grab grab = screencapture::grabScreens();
    if (grab.image.isNull()) {
        reportGrabFailure(this, grab);
        return;
    }
    QImage image = grab.image.copy();
    image.setDevicePixelRatio(1);
    openCapture(image);
}

void AppCore::openCapture(const QImage &image)
{
    if (image.isNull())
        return;
    purgeWindows();
    MainWindow *window = qobject_cast<MainWindow *>(QApplication::activeWindow());
    if (!window && !m_windows.isEmpty())
        window = m_windows.first();
    if (!window)
        window = createExplorerWindow(QString());
    if (!window)
        return;
    raiseWindow(window);
    pendingservices::openImageTab(window, image, tr("Captura"));
}
