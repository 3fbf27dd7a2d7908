#include "support/mainwindows.h"

#include "window/mainwindow.h"

#include <QApplication>
#include <QPointer>

void deleteMainWindows()
{
    QList<QPointer<QWidget>> windows;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (qobject_cast<MainWindow *>(w))
            windows << w;
    }
    for (const QPointer<QWidget> &w : windows)
        delete w.data();
}
