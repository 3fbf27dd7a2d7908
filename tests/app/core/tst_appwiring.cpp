#include "app/core/appcore.h"
#include "app/store/store.h"
#include "tasks/activityservices.h"
#include "window/mainwindow.h"
#include "window/seams/appwiring.h"
#include "window/seams/iseamhost.h"

#include <QtTest>

// The wiring steps the subsystems register run in the application core: the start steps once,
// the window steps for every window it creates.
class TestAppWiring : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;

private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        qputenv("ORVELLE_PROFILE_DIR", m_tmp.filePath(QStringLiteral("profile")).toLocal8Bit());
        QVERIFY(Store::instance().isOpen());
    }

    void stepsRunInTheCore()
    {
        // The registrations outlive this slot, so what they see lives beside them.
        struct Seen
        {
            int started = 0;
            QList<QWidget *> windows;
            QList<ISeamHost *> hosts;
        };
        auto seen = std::make_shared<Seen>();
        appwiring::addStartStep([seen] { ++seen->started; });
        appwiring::addWindowStep([seen](QWidget *window, ISeamHost &host) {
            seen->windows << window;
            seen->hosts << &host;
        });

        AppCore core;
        QVERIFY(!activityservices::hooks().tinted);
        core.runStartSteps();
        core.runStartSteps();
        QCOMPARE(seen->started, 1);
        // The activity center's own start step came with the subsystems' registrations.
        QVERIFY(activityservices::hooks().tinted);

        QDir().mkpath(m_tmp.filePath(QStringLiteral("a")));
        MainWindow *first = core.createWindow(m_tmp.filePath(QStringLiteral("a")));
        MainWindow *second = core.createExplorerWindow(m_tmp.path());
        QCOMPARE(seen->windows, (QList<QWidget *>{first, second}));
        QCOMPARE(seen->hosts, (QList<ISeamHost *>{first, second}));
        for (MainWindow *window : core.windows())
            window->close();
    }
};

QTEST_MAIN(TestAppWiring)
#include "tst_appwiring.moc"
