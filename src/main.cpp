#include "app/appstyle.h"
#include "app/fonts.h"
#include "app/store.h"
#include "app/storecheck.h"
#include "app/themeservice.h"
#include "window/mainwindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    fonts::loadStartupFonts();
    // The profile's location depends on these names: set them before anything asks.
    QCoreApplication::setApplicationName(QStringLiteral("Orvelle"));
    QCoreApplication::setOrganizationName(QStringLiteral("Orvelle"));

    Store &store = Store::instance();
    QApplication::setStyle(appstyle::createStyle());
    ThemeService::instance().installApplicationTheme();
    if (!storecheck::confirmStore(store))
        return 0;
    QString error;
    if (!store.runMigrations(&error))
        qWarning("%s", error.toLocal8Bit().constData());

    MainWindow window;
    window.show();
    const int code = app.exec();
    store.close();
    return code;
}
