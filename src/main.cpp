#include "window/mainwindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Orvelle"));
    QCoreApplication::setOrganizationName(QStringLiteral("Orvelle"));

    MainWindow window;
    window.show();
    return app.exec();
}
