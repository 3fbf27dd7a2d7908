#include "app/core/notices/appnotifier.h"
#include "support/realwindowprofile.h"
#include "tasks/activitycenter.h"
#include "window/mainwindow.h"

#include <QApplication>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Balloon
{
    QString title;
    QString text;
    int level = -1;
    int ms = 0;
};

} // namespace

class TestAppNotifier : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    AppNotifier m_notifier;
    QList<Balloon> m_balloons;

    const activityfeed::Message &lastMessage()
    {
        return ActivityCenter::instance()->messages().last();
    }

    void toBackground()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            w->hide();
        QApplication::setActiveWindow(nullptr);
        QTRY_VERIFY(!QApplication::activeWindow());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(useTemporaryProfile(m_dir));
        m_notifier.setBalloonHook(
            [this](const QString &title, const QString &text, int level, int ms) {
                m_balloons << Balloon{title, text, level, ms};
            });
    }

    void init() { m_balloons.clear(); }

    // In the background a notice goes to the feed unread and to a balloon; an empty title is
    // shown as the program's name, and a balloon text replaces the body there only.
    void backgroundShowsABalloon()
    {
        toBackground();
        m_notifier.pendingModelRemoval = {QStringLiteral("p"), QStringLiteral("m")};
        AppNotification n;
        n.body = QStringLiteral("Corpo");
        n.balloonText = QStringLiteral("No balão");
        n.level = 2;
        QVERIFY(m_notifier.post(n));
        QCOMPARE(m_balloons.size(), 1);
        QCOMPARE(m_balloons.first().title, QStringLiteral("Orvelle"));
        QCOMPARE(m_balloons.first().text, QStringLiteral("No balão"));
        QCOMPARE(m_balloons.first().level, 2);
        QCOMPARE(m_balloons.first().ms, 6000);
        QVERIFY(m_notifier.pendingModelRemoval.isEmpty());
        QCOMPARE(lastMessage().text, QStringLiteral("Corpo"));
        QCOMPARE(lastMessage().title, QStringLiteral("Orvelle"));
        QVERIFY(!lastMessage().read);
    }

    // A notice that says so stays out of the feed.
    void noFeedMessageWhenAsked()
    {
        toBackground();
        const int before = int(ActivityCenter::instance()->messages().size());
        AppNotification n;
        n.title = QStringLiteral("Sessão");
        n.toFeed = false;
        QVERIFY(m_notifier.post(n));
        QCOMPARE(int(ActivityCenter::instance()->messages().size()), before);
        QCOMPARE(m_balloons.size(), 1);
    }

    // In front: no balloon; plain information is already read, a warning or an action is not;
    // the status bar echo is the body alone under the program's name, else title — body.
    void inFrontUsesTheStatusBar()
    {
        MainWindow window(m_dir.path(), MainWindow::Workspace);
        window.show();
        QApplication::setActiveWindow(&window);
        QTRY_VERIFY(QApplication::activeWindow());
        QCOMPARE(AppNotifier::activeMainWindow(), &window);

        AppNotification info;
        info.title = QStringLiteral("Info");
        info.body = QStringLiteral("Nada a fazer.");
        QVERIFY(!m_notifier.post(info));
        QVERIFY(lastMessage().read);
        QVERIFY(m_balloons.isEmpty());

        AppNotification warning = info;
        warning.level = 1;
        m_notifier.post(warning);
        QVERIFY(!lastMessage().read);

        AppNotification withAction = info;
        withAction.action = QStringLiteral("app:open-file?path=x");
        m_notifier.post(withAction);
        QVERIFY(!lastMessage().read);

        AppNotification status;
        status.title = QStringLiteral("Orvelle");
        status.body = QStringLiteral("Adicionado à nota do dia.");
        status.toStatusBar = true;
        m_notifier.post(status);
        QVERIFY(!lastMessage().read);
        QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Adicionado à nota do dia."));
        status.title = QStringLiteral("Captura");
        m_notifier.post(status);
        QCOMPARE(window.statusBar()->currentMessage(),
                 QStringLiteral("Captura — Adicionado à nota do dia."));
        status.body.clear();
        m_notifier.post(status);
        QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Captura"));
        window.close();
    }
};

QTEST_MAIN(TestAppNotifier)
#include "tst_appnotifier.moc"
