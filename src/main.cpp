#include "app/store.h"
#include "app/storecheck.h"
#include "window/mainwindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The profile's location depends on these names: set them before anything asks.
    QCoreApplication::setApplicationName(QStringLiteral("Orvelle"));
    QCoreApplication::setOrganizationName(QStringLiteral("Orvelle"));

    Store &store = Store::instance();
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
