#include "app/config/appconfig.h"
#include "app/core/appcore.h"
#include "app/core/launcher/launcher.h"
#include "app/core/notices/appnotifier.h"
#include "app/core/notices/servicenotices.h"
#include "app/core/tray/traycontroller.h"
#include "app/runtime/powerguard.h"
#include "app/store/store.h"
#include "support/mainwindows.h"
#include "support/realwindowprofile.h"
#include "tasks/activitycenter.h"
#include "window/mainwindow.h"

#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

QStringList texts(const QMenu *menu)
{
    QStringList out;
    for (QAction *a : menu->actions()) {
        if (a->isSeparator())
            out << QStringLiteral("---");
        else if (a->isVisible())
            out << a->text();
    }
    return out;
}

QMenu *submenu(const QMenu *menu, const QString &title)
{
    for (QAction *a : menu->actions()) {
        if (a->menu() && a->text() == title && a->isVisible())
            return a->menu();
    }
    return nullptr;
}

} // namespace

// The tray under a display without a system tray: the tests say it exists and read the icon's
// menu and tooltip, and catch balloons through the notifier's hook.
class TestTrayController : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QTemporaryDir m_runtime;
    QStringList m_balloons;

    std::unique_ptr<AppCore> makeCore()
    {
        auto core = std::make_unique<AppCore>();
        core->setWindowFactory(
            [](const QString &root, int mode) { return new MainWindow(root, mode); });
        core->notifier()->setBalloonHook(
            [this](const QString &title, const QString &text, int, int) {
                m_balloons << title + QLatin1Char('|') + text;
            });
        return core;
    }

    QString folder(const QString &name)
    {
        const QString path = m_dir.filePath(QStringLiteral("ws/") + name);
        QDir().mkpath(path);
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(useTemporaryProfile(m_dir));
        ::chmod(QFile::encodeName(m_runtime.path()).constData(), 0700);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    }

    void init()
    {
        TrayController::setAvailabilityHook([] { return true; });
        m_balloons.clear();
    }

    void cleanup() { deleteMainWindows(); }

    // Without a system tray nothing is created.
    void noSystemTray()
    {
        TrayController::setAvailabilityHook([] { return false; });
        auto core = makeCore();
        QVERIFY(!core->initTray());
        QVERIFY(!core->tray()->icon());
        QVERIFY(!core->tray()->hotkeys());
        QVERIFY(!core->stickyNotes());
    }

    // The first start tells once that closing the windows keeps the program in the tray.
    void noticeOncePerProfile()
    {
        const int before = int(ActivityCenter::instance()->messages().size());
        {
            auto core = makeCore();
            QVERIFY(core->initTray());
            QVERIFY(core->tray()->icon()->isVisible());
        }
        QCOMPARE(int(ActivityCenter::instance()->messages().size()), before + 1);
        QVERIFY(ActivityCenter::instance()->messages().last().text.startsWith(
            QStringLiteral("O Orvelle continua em segundo plano na bandeja")));
        QVERIFY(Store::instance().value(QStringLiteral("trayNoticeShown")).toBool());
        auto again = makeCore();
        QVERIFY(again->initTray());
        QCOMPARE(int(ActivityCenter::instance()->messages().size()), before + 1);
    }

    // Only the loose-files window: its entry under the header, and no separator before the
    // next entry. Operations this build lacks are left out.
    void explorerWindowAlone()
    {
        // Only today's note is offered, whatever this build has.
        AppConfig::instance().featureStickyNotes = false;
        auto core = makeCore();
        core->operations() = AppOperations();
        core->operations().openDailyNoteOn = [](const QDate &, MainWindow *) {
        };
        QVERIFY(core->initTray());
        core->createExplorerWindow(m_dir.path());
        core->tray()->rebuildMenu();
        const QStringList entries = texts(core->tray()->menu());
        QCOMPARE(entries.mid(0, 3),
                 QStringList({"Janelas abertas", "Arquivos avulsos", "Nota de hoje"}));
        QVERIFY(!entries.contains(QStringLiteral("Captura rápida...")));
        QVERIFY(!entries.contains(QStringLiteral("Calendário...")));
        QVERIFY(!entries.contains(QStringLiteral("Configurações...")));
        QCOMPARE(entries.last(), QStringLiteral("Sair"));
        QVERIFY(!submenu(core->tray()->menu(), QStringLiteral("Capturar")));
        QVERIFY(!submenu(core->tray()->menu(), QStringLiteral("IA")));
        AppConfig::instance().featureStickyNotes = true;
    }

    // Ten recent workspaces in "Abrir", the rest in "Mais espaços"; an open one is listed under
    // the open windows only. A shortcut that did not register has no suffix.
    void recentWorkspaces()
    {
        Store &store = Store::instance();
        QStringList folders;
        for (int i = 0; i < 13; ++i) {
            folders << folder(QStringLiteral("w%1").arg(i, 2, 10, QLatin1Char('0')));
            store.touchWorkspace(folders.last());
        }
        auto core = makeCore();
        core->operations().showQuickCapture = [](MainWindow *) {
        };
        QVERIFY(core->initTray());
        core->createWindow(folders.first());
        core->tray()->rebuildMenu();
        QMenu *menu = core->tray()->menu();
        QVERIFY(texts(menu).contains(QStringLiteral("w00")));
        QVERIFY(texts(menu).contains(QStringLiteral("Captura rápida...")));
        QMenu *open = submenu(menu, QStringLiteral("Abrir"));
        QVERIFY(open);
        QStringList workspaces;
        for (const QString &t : texts(open)) {
            if (t.startsWith(QLatin1Char('w')))
                workspaces << t;
        }
        QCOMPARE(workspaces.size(), 10);
        QVERIFY(!workspaces.contains(QStringLiteral("w00")));
        QMenu *more = submenu(open, QStringLiteral("Mais espaços"));
        QVERIFY(more);
        QCOMPARE(texts(more).size(), 2);
        QCOMPARE(texts(open).first(), QStringLiteral("Abrir launcher..."));
        // Rebuilding drops the old submenus.
        QPointer<QMenu> old = open;
        core->tray()->rebuildMenu();
        QTRY_VERIFY(!old);
    }

    // The power switches follow the guard; the tooltip names what keeps the computer awake.
    void powerMenuAndToolTip()
    {
        AppConfig::instance().featurePowerGuard = true;
        auto core = makeCore();
        QVERIFY(core->initTray());
        PowerGuard *guard = PowerGuard::instance();
        QVERIFY(guard->isEnabled());
        guard->acquire();
        QVERIFY(
            core->tray()->icon()->toolTip().contains(QStringLiteral("1 tarefa(s) em execução")));
        core->tray()->rebuildMenu();
        QMenu *power = submenu(core->tray()->menu(), QStringLiteral("Energia"));
        QVERIFY(power);
        QCOMPARE(texts(power),
                 QStringList({"Manter computador acordado",
                              "Manter tela ligada",
                              "1 tarefa(s) mantendo o computador acordado"}));
        power->actions().first()->trigger();
        QVERIFY(guard->keepAwake());
        QVERIFY(core->tray()->icon()->toolTip().contains(
            QStringLiteral("Mantendo o computador acordado")));
        guard->setKeepAwake(false);
        guard->release();
        QCOMPARE(core->tray()->icon()->toolTip(), QStringLiteral("Orvelle"));
    }

    // Switched off in the settings: no "Energia" menu, and the guard stays off for the run.
    void powerGuardSwitchedOff()
    {
        AppConfig::instance().featurePowerGuard = false;
        auto core = makeCore();
        QVERIFY(core->initTray());
        QVERIFY(!PowerGuard::instance()->isEnabled());
        QVERIFY(!submenu(core->tray()->menu(), QStringLiteral("Energia")));
        AppConfig::instance().featurePowerGuard = true;
        PowerGuard::instance()->setEnabled(true);
    }

    // The sync summary: the alert badge for folders in error and a tooltip line.
    void syncState()
    {
        auto core = makeCore();
        int state = 2;
        core->operations().syncSummary = [&state] {
            return AppOperations::SyncSummary{
                state,
                state == 4 ? QStringLiteral("Orvelle Sync: 1 pasta(s) com erro")
                           : QStringLiteral("Orvelle Sync: tudo em dia")};
        };
        int badges = 0;
        core->operations().syncBadgedIcon = [&badges](const QIcon &icon, bool alert) {
            badges += alert ? 1 : -1;
            return icon;
        };
        QVERIFY(core->initTray());
        core->tray()->refreshSyncState();
        QVERIFY(!core->tray()->syncAlertShown());
        QVERIFY(core->tray()->icon()->toolTip().endsWith(QStringLiteral("tudo em dia")));
        state = 4;
        core->tray()->refreshSyncState();
        QVERIFY(core->tray()->syncAlertShown());
        QCOMPARE(badges, 1);
        QVERIFY(core->tray()->icon()->toolTip().endsWith(QStringLiteral("1 pasta(s) com erro")));
        state = 2;
        core->tray()->refreshSyncState();
        QVERIFY(!core->tray()->syncAlertShown());
        QCOMPARE(badges, 0);
        state = 0;
        core->tray()->refreshSyncState();
        QCOMPARE(core->tray()->icon()->toolTip(), QStringLiteral("Orvelle"));
    }

    // A click on a balloon does what that balloon offered: first a model removal, else the
    // Inbox of the roots shown, else the window of an AI session.
    void balloonClick()
    {
        ApiProvider p;
        p.id = QStringLiteral("openai");
        p.baseUrl = QStringLiteral("https://api.example.com");
        aiprovider::setModelList(p, {QStringLiteral("a"), QStringLiteral("b")});
        AppConfig::instance().setApiProviders({p});
        auto core = makeCore();
        QStringList processed;
        core->serviceNotices()->processInbox
            = [&processed](const QString &root, const QStringList &files) {
                  processed << root + QString::number(files.size());
              };
        MainWindow *reviewed = nullptr;
        core->operations().reviewAiSessionOf = [&reviewed](MainWindow *w) {
            reviewed = w;
        };
        QVERIFY(core->initTray());
        AppNotifier *n = core->notifier();
        n->pendingModelRemoval = {QStringLiteral("openai"), QStringLiteral("a")};
        n->pendingInboxRoots = {QStringLiteral("/r1")};
        core->tray()->onMessageClicked();
        QCOMPARE(aiprovider::modelList(AppConfig::instance().apiProviders.first()),
                 QStringList{QStringLiteral("b")});
        QVERIFY(processed.isEmpty());
        core->tray()->onMessageClicked();
        QCOMPARE(processed, QStringList{QStringLiteral("/r10")});
        QVERIFY(n->pendingInboxRoots.isEmpty());
        MainWindow *w = core->createWindow(folder(QStringLiteral("session")));
        n->pendingAiSessionWindow = w;
        core->tray()->onMessageClicked();
        QCOMPARE(reviewed, w);
        QVERIFY(!n->pendingAiSessionWindow);
    }

    // A click on the icon opens the launcher, listing the open window's folder as open.
    void clickOpensTheLauncher()
    {
        auto core = makeCore();
        QVERIFY(core->initTray());
        core->createWindow(folder(QStringLiteral("w01")));
        emit core->tray()->icon()->activated(QSystemTrayIcon::Trigger);
        QVERIFY(core->launcher());
        QVERIFY(core->launcher()->isVisible());
        // A background notice now goes to a balloon.
        core->launcher()->hide();
        for (QWidget *w : QApplication::topLevelWidgets())
            w->hide();
        QApplication::setActiveWindow(nullptr);
        QVERIFY(core->notify(QString(), QStringLiteral("Pronto"), 0, QStringLiteral("app")));
        QCOMPARE(m_balloons.last(), QStringLiteral("Orvelle|Pronto"));
    }
};

QTEST_MAIN(TestTrayController)
#include "tst_traycontroller.moc"
