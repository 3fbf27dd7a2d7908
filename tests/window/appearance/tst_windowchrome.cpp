#include "app/config/appconfig.h"
#include "support/mainwindows.h"
#include "support/realwindowprofile.h"
#include "window/appearance/windowchrome.h"
#include "window/mainwindow.h"
#include "window/tabs/tesseltabwidget.h"

#include <QHBoxLayout>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

// The configured chrome applied to the real window.
class TestWindowChrome : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_tmp;
    QString m_root;

    static QSplitter *mainSplitter(MainWindow &w)
    {
        return w.findChild<QSplitter *>(QStringLiteral("mainSplitter"));
    }

    static QToolButton *appMenuButton(MainWindow &w)
    {
        return w.findChild<QToolButton *>(QStringLiteral("activityAppMenu"));
    }

    static void resetChrome()
    {
        AppConfig &c = AppConfig::instance();
        c.setChromeMenuBar(false);
        c.setChromeSidebarSide(0);
        c.setChromeToolbarSide(0);
        c.setChromeToolbarLabels(false);
        c.setChromeIconSize(16);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(useTemporaryProfile(m_tmp));
        m_root = m_tmp.filePath(QStringLiteral("ws"));
        QVERIFY(QDir().mkpath(m_root));
    }

    void cleanup()
    {
        deleteMainWindows();
        resetChrome();
    }

    void menuBarComesOnceAndTradesPlacesWithTheAppMenu()
    {
        MainWindow w(m_root);
        QMenuBar *bar = w.menuBar();
        QVERIFY(!bar->isVisibleTo(&w));
        QVERIFY(appMenuButton(w)->isVisibleTo(&w));

        AppConfig::instance().setChromeMenuBar(true);
        const int menus = int(bar->actions().size());
        QVERIFY(menus > 0);
        QVERIFY(bar->isVisibleTo(&w));
        QVERIFY(!appMenuButton(w)->isVisibleTo(&w));

        AppConfig::instance().setChromeMenuBar(false);
        QVERIFY(!bar->isVisibleTo(&w));
        QVERIFY(appMenuButton(w)->isVisibleTo(&w));
        AppConfig::instance().setChromeMenuBar(true);
        QCOMPARE(int(bar->actions().size()), menus);
        QVERIFY(bar->isVisibleTo(&w));
    }

    void zenModeKeepsTheMenuBarHiddenUntilItEnds()
    {
        MainWindow w(m_root);
        w.setZenMode(true);
        AppConfig::instance().setChromeMenuBar(true);
        QVERIFY(!w.menuBar()->isVisibleTo(&w));
        w.setZenMode(false);
        QVERIFY(w.menuBar()->isVisibleTo(&w));

        w.setZenMode(true);
        AppConfig::instance().setChromeMenuBar(false);
        w.setZenMode(false);
        QVERIFY(!w.menuBar()->isVisibleTo(&w));
    }

    void zenModeHidesTheChromeAndBringsItBack()
    {
        MainWindow w(m_root);
        w.resize(1000, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(!w.sidebar()->isHidden());
        w.setZenMode(true);
        QVERIFY(w.sidebar()->isHidden());
        QVERIFY(w.activityBar()->isHidden());
        QVERIFY(w.mainTabWidget()->tabBar()->isHidden());
        QCOMPARE(w.statusBar()->currentMessage(),
                 QStringLiteral("Modo Zen ativo — pressione Esc ou F11 para sair"));
        w.setZenMode(false);
        QVERIFY(!w.sidebar()->isHidden());
        QVERIFY(w.sidebar()->width() > 0);
        QVERIFY(!w.activityBar()->isHidden());
        QVERIFY(!w.mainTabWidget()->tabBar()->isHidden());
        QVERIFY(w.statusBar()->currentMessage().isEmpty());
    }

    void zenModeWithTheSidebarHiddenKeepsItHidden()
    {
        MainWindow w(m_root);
        w.setSidebarVisible(false);
        w.setZenMode(true);
        w.setZenMode(true);
        w.setZenMode(false);
        QVERIFY(w.sidebar()->isHidden());
        QVERIFY(w.activityBar()->isVisibleTo(&w));
    }

    void sidebarAndActivityBarChangeSides()
    {
        MainWindow w(m_root);
        w.resize(1000, 700);
        QSplitter *splitter = mainSplitter(w);
        QVERIFY(splitter);
        QCOMPARE(splitter->indexOf(w.sidebar()), 0);
        AppConfig::instance().setChromeSidebarSide(1);
        QCOMPARE(splitter->indexOf(w.sidebar()), 1);
        QVERIFY(!w.sidebar()->isHidden());
        const QList<int> sizes = splitter->sizes();
        AppConfig::instance().setChromeSidebarSide(1);
        QCOMPARE(splitter->sizes(), sizes);
        AppConfig::instance().setChromeSidebarSide(0);
        QCOMPARE(splitter->indexOf(w.sidebar()), 0);

        auto *body = qobject_cast<QHBoxLayout *>(w.activityBar()->parentWidget()->layout());
        QVERIFY(body);
        QCOMPARE(body->direction(), QBoxLayout::LeftToRight);
        AppConfig::instance().setChromeToolbarSide(1);
        QCOMPARE(body->direction(), QBoxLayout::RightToLeft);
    }

    void iconSizeRestylesOnlyWhenItChanges()
    {
        MainWindow w(m_root);
        auto *chrome = w.findChild<WindowChrome *>();
        QVERIFY(chrome);
        const int runs = chrome->buttonStyleRuns();
        AppConfig::instance().setChromeIconSize(24);
        QCOMPARE(chrome->buttonStyleRuns(), runs + 1);
        for (QToolButton *b : w.activityBar()->findChildren<QToolButton *>())
            QCOMPARE(b->iconSize(), QSize(24, 24));
        for (QToolButton *b : w.sidebar()->findChildren<QToolButton *>()) {
            if (b->objectName() == QLatin1String("sidebarTab"))
                QCOMPARE(b->iconSize(), QSize(24, 24));
        }
        QVERIFY(w.activityBar()->width() >= 40);
        // An unrelated setting leaves the buttons alone.
        AppConfig::instance().setChromeMenuBar(true);
        QCOMPARE(chrome->buttonStyleRuns(), runs + 1);
        AppConfig::instance().setChromeToolbarLabels(true);
        QCOMPARE(chrome->buttonStyleRuns(), runs + 2);
        QCOMPARE(appMenuButton(w)->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    }
};

QTEST_MAIN(TestWindowChrome)
#include "tst_windowchrome.moc"
