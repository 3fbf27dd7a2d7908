#include "app/config/appconfig.h"
#include "app/core/appcore.h"
#include "app/core/launcher/launcher.h"
#include "app/core/notices/appactions.h"
#include "app/core/notices/appnotifier.h"
#include "app/core/notices/servicenotices.h"
#include "app/store/apppaths.h"
#include "support/mainwindows.h"
#include "support/realwindowprofile.h"
#include "tasks/activitycenter.h"
#include "window/mainwindow.h"

#include <QApplication>
#include <QFile>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// A window that records the files it was asked to open.
class RecordingWindow : public MainWindow
{
public:
    using MainWindow::MainWindow;
    QStringList opened;

    void openFile(const QString &path) override
    {
        opened << path;
        MainWindow::openFile(path);
    }
};

} // namespace

// The application actions of notices and the window's requests that the core answers.
class TestAppCoreActions : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QTemporaryDir m_runtime;

    std::unique_ptr<AppCore> makeCore()
    {
        auto core = std::make_unique<AppCore>();
        core->setWindowFactory([](const QString &root, int mode) -> MainWindow * {
            return new RecordingWindow(root, mode);
        });
        return core;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(useTemporaryProfile(m_dir));
        ::chmod(QFile::encodeName(m_runtime.path()).constData(), 0700);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    }

    void cleanup() { deleteMainWindows(); }

    // App links that arrive from outside are carried out by the window, which says why it
    // could not.
    void outsideAppLinksReachTheWindow()
    {
        auto core = makeCore();
        const QString root = m_dir.filePath(QStringLiteral("ligacoes"));
        QDir().mkpath(root);
        QFile f(root + QStringLiteral("/pauta.md"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        MainWindow *w = core->createWindow(root);
        QVERIFY(w);
        core->followOutsideAppLink(QStringLiteral("orvelle://open?file=pauta.md"));
        QCOMPARE(w->tabDocumentPath(w->currentTabPage()), root + QStringLiteral("/pauta.md"));
        core->followOutsideAppLink(QStringLiteral("orvelle://new?type=docx"));
        QCOMPARE(w->statusBar()->currentMessage(),
                 QStringLiteral("Este tipo de arquivo não se cria por link: docx"));
    }

    // A notice's "open-file" action opens a path whose characters mean something in a URL;
    // a file that is gone, an unknown action and an app link are not handled.
    void openFileAction()
    {
        auto core = makeCore();
        const QString folder = m_dir.filePath(QStringLiteral("Notas & ideias #1"));
        QDir().mkpath(folder);
        const QString file = folder + QStringLiteral("/plano 100% final.md");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QVERIFY(core->handleAppAction(
            AppActions::make(QStringLiteral("open-file"), {{QStringLiteral("path"), file}})));
        QCOMPARE(core->windows().size(), 1);
        auto *w = static_cast<RecordingWindow *>(core->windows().first());
        QCOMPARE(w->opened, QStringList{QFileInfo(file).absoluteFilePath()});
        QVERIFY(!core->handleAppAction(AppActions::make(
            QStringLiteral("open-file"), {{QStringLiteral("path"), file + QStringLiteral("x")}})));
        QVERIFY(!core->handleAppAction(QStringLiteral("app:open-file")));
        QVERIFY(!core->handleAppAction(QStringLiteral("orvelle://settings/ai")));
        QVERIFY(!core->handleAppAction(QStringLiteral("app:feedback-list")));
        // With the sync group off, cloud actions of a build without the sync are not handled.
        QVERIFY(!core->handleAppAction(QStringLiteral("app:cloud-phrase-check")));
    }

    // "list-remove" forgets a pending balloon of the same pair; the last model stays.
    void listRemoveAction()
    {
        ApiProvider p;
        p.id = QStringLiteral("groq");
        p.baseUrl = QStringLiteral("https://api.groq.com/openai/v1");
        aiprovider::setModelList(p, {QStringLiteral("x"), QStringLiteral("y")});
        AppConfig::instance().setApiProviders({p});
        auto core = makeCore();
        core->notifier()->pendingModelRemoval = {QStringLiteral("groq"), QStringLiteral("x")};
        const QString action
            = AppActions::make(QStringLiteral("list-remove"),
                               {{QStringLiteral("provider"), QStringLiteral("groq")},
                                {QStringLiteral("model"), QStringLiteral("x")}});
        QVERIFY(core->handleAppAction(action));
        QVERIFY(core->notifier()->pendingModelRemoval.isEmpty());
        QVERIFY(!core->handleAppAction(
            AppActions::make(QStringLiteral("list-remove"),
                             {{QStringLiteral("provider"), QStringLiteral("groq")},
                              {QStringLiteral("model"), QStringLiteral("y")}})));
    }

    // "inbox" takes every file of the named root and forgets its pending balloon.
    void inboxAction()
    {
        auto core = makeCore();
        QStringList roots;
        core->serviceNotices()->processInbox
            = [&roots](const QString &root, const QStringList &files) {
                  QVERIFY(files.isEmpty());
                  roots << root;
              };
        core->notifier()->pendingInboxRoots = {QStringLiteral("/a"), QStringLiteral("/b")};
        QVERIFY(core->handleAppAction(AppActions::make(
            QStringLiteral("inbox"), {{QStringLiteral("root"), QStringLiteral("/a")}})));
        QCOMPARE(roots, QStringList{QStringLiteral("/a")});
        QCOMPARE(core->notifier()->pendingInboxRoots, QSet<QString>{QStringLiteral("/b")});
        QVERIFY(!core->handleAppAction(QStringLiteral("app:inbox?root=")));
    }

    // The window's menu entries reach the launcher and the tour through the core's wiring.
    void windowRequests()
    {
        auto core = makeCore();
        MainWindow *w = core->createWindow(m_dir.filePath(QStringLiteral("Notas & ideias #1")));
        QVERIFY(w->hasCommand(WindowCommand::OpenLauncher));
        QVERIFY(w->hasCommand(WindowCommand::WelcomeTour));
        QVERIFY(w->hasCommand(WindowCommand::PowerGuard));
        w->runCommand(WindowCommand::OpenLauncher);
        QVERIFY(core->launcher() && core->launcher()->isVisible());
        core->launcher()->hide();

        // This build's test folder carries no welcome templates: the tour says so.
        QVERIFY(!QFileInfo::exists(apppaths::appDir() + QStringLiteral("/data/welcome")));
        w->show();
        QApplication::setActiveWindow(w);
        QTRY_VERIFY(QApplication::activeWindow());
        w->runCommand(WindowCommand::WelcomeTour);
        const activityfeed::Message m = ActivityCenter::instance()->messages().last();
        QCOMPARE(m.text,
                 QStringLiteral("O material de boas-vindas não está disponível nesta instalação."));
        QCOMPARE(m.level, activityfeed::Warning);
        QCOMPARE(core->windows().size(), 1);

        // A feed message's "app:" action comes back from the window.
        QVERIFY(!core->notifier()->pendingInboxRoots.contains(QStringLiteral("/c")));
        QStringList roots;
        core->serviceNotices()->processInbox = [&roots](const QString &root, const QStringList &) {
            roots << root;
        };
        w->handleAppAction(QStringLiteral("app:inbox?root=%2Fc"));
        QCOMPARE(roots, QStringList{QStringLiteral("/c")});
    }
};

QTEST_MAIN(TestAppCoreActions)
#include "tst_appcoreactions.moc"
