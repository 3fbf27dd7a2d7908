#include "window/mainwindow.h"

#include <QtTest>

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void titleIsProgramName()
    {
        MainWindow w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Orvelle"));
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
