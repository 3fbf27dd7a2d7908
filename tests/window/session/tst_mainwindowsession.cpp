#include "app/store/store.h"
#include "app/config/configmigrations.h"
#include "window/tabs/edgedropzone.h"
#include "window/tree/filetreecontroller.h"
#include "window/tabs/lazytab.h"
#include "window/mainwindow.h"
#include "window/menus/mainwindowmenus.h"
#include "window/tabs/panemanager.h"
#include "window/session/sessioncontroller.h"
#include "window/tabs/tabmruswitcher.h"
#include "window/tabs/tesseltabbar.h"
#include "window/tabs/tesseltabwidget.h"
#include "window/status/zustatusbar.h"

#include <QtTest>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QShortcut>
#include <QSplitter>

// The real window against a real settings file: what the tabs, panes and session pieces do
// once they are wired into it.
class TestMainWindowSession : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_tmp;
    int m_counter = 0;

    QString makeWorkspace()
    {
        const QString root = m_tmp.filePath(QStringLiteral("ws%1").arg(++m_counter));
        QDir().mkpath(root);
        for (const char *name : {"a.txt", "b.md", "c.cpp", "d.txt", "e.txt"}) {
            QFile f(root + QLatin1Char('/') + QLatin1String(name));
            if (!f.open(QIODevice::WriteOnly))
                qFatal("cannot write the workspace");
            f.write("linha 1\nlinha 2\n");
        }
        return root;
    }
    static void quiet(MainWindow &w)
    {
        w.askSaveChanges = [](QWidget *, const QString &) {
            return int(QMessageBox::Discard);
        };
        w.askSaveFileName = [](const QString &, const QString &, const QString &) {
            return QString();
        };
    }
    static QStringList paths(MainWindow &w, QTabWidget *pane)
    {
        QStringList out;
        for (int i = 0; pane && i < pane->count(); ++i)
            out << w.tabDocumentPath(pane->widget(i));
        return out;
    }
    static int indexOf(MainWindow &w, QTabWidget *pane, const QString &path)
    {
        return int(paths(w, pane).indexOf(path));
    }
    static QJsonObject storedSession(const QString &root)
    {
        return QJsonDocument::fromJson(Store::instance().workspaceSession(root).toUtf8()).object();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        qputenv("ORVELLE_PROFILE_DIR", m_tmp.filePath(QStringLiteral("profile")).toLocal8Bit());
        QDir().mkpath(m_tmp.filePath(QStringLiteral("xdg-data")));
        qputenv("XDG_DATA_HOME", m_tmp.filePath(QStringLiteral("xdg-data")).toLocal8Bit());
        QVERIFY(Store::instance().isOpen());
        QVERIFY(configmigrations::run(Store::instance()));
    }

    void sessionSurvivesARestart()
    {
        const QString root = makeWorkspace();
        const QString a = root + QStringLiteral("/a.txt");
        const QString b = root + QStringLiteral("/b.md");
        const QString c = root + QStringLiteral("/c.cpp");
        const QString d = root + QStringLiteral("/d.txt");
        {
            MainWindow w(root);
            quiet(w);
            w.resize(1200, 800);
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            for (const QString &path : {a, b, c, d})
                w.openInTab(path, false);
            TesselTabWidget *main = w.mainTabWidget();
            QCOMPARE(paths(w, main), QStringList({a, b, c, d}));

            TesselTabWidget *second = w.paneManager()->moveTabToNewPane(main, main, 2);
            QVERIFY(second);
            w.paneManager()->moveTab(main, indexOf(w, main, d), second, -1);
            QCOMPARE(paths(w, main), QStringList({a, b}));
            QCOMPARE(paths(w, second), QStringList({c, d}));

            TesselTabBar *mainBar = TesselTabWidget::barOf(main);
            TesselTabBar *secondBar = TesselTabWidget::barOf(second);
            mainBar->setPinned(0, true);
            mainBar->setTabColor(1, QColor(Qt::red));
            secondBar->setPinned(1, true);
            secondBar->setTabColor(0, QColor(Qt::green));
            main->setCurrentIndex(1);
            second->setCurrentIndex(0);
            w.firstRow()->setSizes({700, 300});
            QVERIFY(w.close());

            const QJsonObject stored = storedSession(root);
            QCOMPARE(stored.value("openFiles").toArray().size(), 2);
            QVERIFY(stored.contains("layout"));
            QCOMPARE(Store::instance().value(QStringLiteral("lastFolder")).toString(), root);
        }

        MainWindow w(root);
        quiet(w);
        w.resize(1200, 800);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        TesselTabWidget *main = w.mainTabWidget();
        TesselTabWidget *second = w.paneManager()->findPane(w.firstRow(), 1);
        QVERIFY(second);
        QTRY_VERIFY(!qobject_cast<LazyTab *>(main->currentWidget()));
        QTRY_VERIFY(!qobject_cast<LazyTab *>(second->currentWidget()));

        QCOMPARE(paths(w, main), QStringList({a, b}));
        QCOMPARE(paths(w, second), QStringList({c, d}));
        QCOMPARE(w.tabDocumentPath(main->currentWidget()), b);
        QCOMPARE(w.tabDocumentPath(second->currentWidget()), c);
        TesselTabBar *mainBar = TesselTabWidget::barOf(main);
        TesselTabBar *secondBar = TesselTabWidget::barOf(second);
        QVERIFY(mainBar->isPinned(0));
        QVERIFY(!mainBar->isPinned(1));
        QCOMPARE(mainBar->tabColor(1), QColor(Qt::red));
        QVERIFY(secondBar->isPinned(1));
        QCOMPARE(secondBar->tabColor(0), QColor(Qt::green));
        // Only the current tabs were built; the others wait as placeholders.
        QVERIFY(qobject_cast<LazyTab *>(main->widget(0)));
        QVERIFY(qobject_cast<LazyTab *>(second->widget(1)));

        QTRY_VERIFY(w.firstRow()->sizes().value(1) > 0);
        QTRY_VERIFY(!w.session()->pendingSizes().valid);
        const QList<int> sizes = w.firstRow()->sizes();
        const double share = double(sizes.at(0)) / (sizes.at(0) + sizes.at(1));
        QVERIFY2(qAbs(share - 0.7) < 0.02, qPrintable(QString::number(share)));

        // Showing a placeholder builds its view in place, keeping its pin.
        second->setCurrentIndex(1);
        QTRY_VERIFY(!qobject_cast<LazyTab *>(second->widget(1)));
        QVERIFY(secondBar->isPinned(1));
        QCOMPARE(w.tabDocumentPath(second->widget(1)), d);
    }

    void noShortcutIsBoundTwice()
    {
        const QString root = makeWorkspace();
        MainWindow w(root);
        quiet(w);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.openInTab(root + QStringLiteral("/a.txt"), false);
        w.openInTab(root + QStringLiteral("/b.md"), false);
        w.showTerminalArea();

        QHash<QKeySequence, QString> owners;
        auto claim = [&owners](const QKeySequence &key, const QString &owner) {
            if (key.isEmpty())
                return;
            QVERIFY2(!owners.contains(key),
                     qPrintable(key.toString() + " in " + owners.value(key) + " and " + owner));
            owners.insert(key, owner);
        };
        for (QAction *action : w.findChildren<QAction *>()) {
            if (action->shortcutContext() == Qt::WidgetShortcut
                || action->associatedObjects().isEmpty())
                continue;
            for (const QKeySequence &key : action->shortcuts())
                claim(key, action->text());
        }
        for (QShortcut *shortcut : w.findChildren<QShortcut *>()) {
            if (shortcut->context() != Qt::WidgetShortcut)
                claim(shortcut->key(), shortcut->objectName());
        }
        // The window's shared actions are the ones that answer its keys.
        const WindowActions &actions = w.windowActions();
        QCOMPARE(owners.value(QKeySequence(QKeySequence::Save)), actions.saveAction->text());
        QCOMPARE(owners.value(QKeySequence("Ctrl+W")), actions.closeTabAction->text());
        QCOMPARE(owners.value(QKeySequence("Ctrl+Shift+T")), actions.reopenTabAction->text());
        QVERIFY(owners.contains(QKeySequence("Ctrl+O")));
    }

    void windowUsesTheTabPieces()
    {
        const QString root = makeWorkspace();
        MainWindow w(root);
        quiet(w);
        w.resize(1200, 800);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(qobject_cast<ZuStatusBar *>(w.statusBar()));
        QVERIFY(w.statusBar()->findChild<QWidget *>(QStringLiteral("statusAppIndicators")));
        QVERIFY(w.tabSwitcher());

        // Ctrl+W closes the current tab through the shared action.
        w.openInTab(root + QStringLiteral("/a.txt"), false);
        w.openInTab(root + QStringLiteral("/d.txt"), false);
        QCOMPARE(w.mainTabWidget()->count(), 2);
        w.windowActions().closeTabAction->trigger();
        QCOMPARE(w.mainTabWidget()->count(), 1);
        w.windowActions().reopenTabAction->trigger();
        QCOMPARE(w.mainTabWidget()->count(), 2);

        // A tab drag shows the window's edge zones; dropping on the main zone moves the tab.
        TesselTabWidget *main = w.mainTabWidget();
        TesselTabWidget *second = w.paneManager()->moveTabToNewPane(main, main, 0);
        QVERIFY(second);
        w.paneManager()->moveTab(main, 0, second, -1);
        QCOMPARE(main->count(), 0);
        QVERIFY(TesselTabWidget::dragActiveHook);
        TesselTabWidget::dragActiveHook(second, true);
        QVERIFY(w.mainPaneDropZone()->isVisible());
        QVERIFY(w.terminalDropZone()->isVisible());
        TesselTabWidget::dragActiveHook(second, false);
        QVERIFY(!w.mainPaneDropZone()->isVisible());
        w.paneManager()->moveTab(second, 0, main, -1);
        QCOMPARE(main->count(), 1);

        // The emptied second pane goes once its last tab has left.
        w.paneManager()->moveTab(second, 0, main, -1);
        QTRY_VERIFY(!w.paneManager()->findPane(w.firstRow(), 1));
        QCOMPARE(main->count(), 2);

        // Dropping on the bottom zone opens the bottom panel with the tab in it.
        TesselTabWidget *bottom = w.showTerminalArea();
        QVERIFY(bottom && w.terminalArea()->isVisible());
        w.paneManager()->moveTab(main, 0, bottom, -1);
        QCOMPARE(bottom->count(), 1);
        QVERIFY(w.bottomPanes().contains(bottom));
        QVERIFY(!w.editorPanes().contains(bottom));
    }

    void recentListsGoThroughTheSession()
    {
        const QString root = makeWorkspace();
        Store::instance().setStringList(QStringLiteral("recentFiles"), {});
        MainWindow w(root);
        quiet(w);
        QVERIFY(Store::instance().recentWorkspacePaths(12).contains(root));
        QMenu files;
        QMenu folders;
        w.setRecentMenus(&files, &folders);
        QCOMPARE(files.actions().size(), 1);
        QVERIFY(!files.actions().first()->isEnabled());

        const QString a = root + QStringLiteral("/a.txt");
        const QString e = root + QStringLiteral("/e.txt");
        w.openInTab(a, false);
        w.openInTab(e, false);
        w.openInTab(a, false);
        QCOMPARE(Store::instance().stringList(QStringLiteral("recentFiles")), QStringList({a, e}));
        QCOMPARE(files.actions().first()->toolTip(), a);
        QVERIFY(!folders.actions().isEmpty());
    }

    void treeSettingsAreSavedAtOnce()
    {
        const QString root = makeWorkspace();
        MainWindow w(root);
        quiet(w);
        w.fileTreeController()->setShowHidden(true);
        QCOMPARE(storedSession(root).value("showHidden").toBool(), true);

        MainWindow explorer(makeWorkspace(), MainWindow::Explorer);
        quiet(explorer);
        explorer.fileTreeController()->setShowHidden(true);
        QVERIFY(Store::instance().workspaceSession(explorer.rootPath()).isEmpty());
    }

    void switchingFolderSavesAndRestoresEachSession()
    {
        const QString first = makeWorkspace();
        const QString second = makeWorkspace();
        MainWindow w(first);
        quiet(w);
        w.openInTab(first + QStringLiteral("/a.txt"), false);
        QSignalSpy rootChanged(&w, &MainWindow::vaultRootChanged);
        w.openPath(second);
        QCOMPARE(w.rootPath(), second);
        QCOMPARE(rootChanged.count(), 1);
        QCOMPARE(w.mainTabWidget()->count(), 0);
        QCOMPARE(storedSession(first).value("openFiles").toArray().size(), 1);

        w.openPath(first);
        QCOMPARE(w.rootPath(), first);
        QCOMPARE(paths(w, w.mainTabWidget()), QStringList({first + QStringLiteral("/a.txt")}));
    }
};

QTEST_MAIN(TestMainWindowSession)
#include "tst_mainwindowsession.moc"
