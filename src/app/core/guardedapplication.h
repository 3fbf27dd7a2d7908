#pragma once

#include <QApplication>

// The application object: an exception that leaves an event handler is logged and handed
// to the crash reporter instead of ending the process.
class GuardedApplication : public QApplication
{
    Q_OBJECT

public:
    GuardedApplication(int &argc, char **argv);
    ~GuardedApplication() override;

    bool notify(QObject *receiver, QEvent *event) override;
};
