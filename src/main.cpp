#include "app/config/appconfig.h"
#include "app/core/appcore.h"
#include "app/store/apppaths.h"
#include "app/themes/appstyle.h"
#include "app/core/editorservices.h"
#include "app/config/fonts.h"
#include "app/core/guardedapplication.h"
#include "app/runtime/memtrace.h"
#include "app/core/pendingservices.h"
#include "app/config/i18n.h"
#include "app/core/startargs.h"
#include "app/store/store.h"
#include "app/config/configmigrations.h"
#include "app/store/storecheck.h"
#include "app/themes/themeservice.h"
#include "diagnostics/crash/capture.h"
#include "diagnostics/crash/crashtest.h"
#include "diagnostics/crash/reportfiles.h"
#include "diagnostics/hang/hangwatcher.h"
#include "diagnostics/notice/crashreports.h"
#include "platform/sessionend.h"
#include "platform/shellregister.h"
#include "window/mainwindow.h"

#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QPixmapCache>
#include <QMessageBox>
#include <QTimer>
#include <QTranslator>

#include <memory>

namespace {

// Every main window copies its modified tabs into the local history before the session
// ends.
void snapshotAllWindows()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<MainWindow *>(widget))
            pendingservices::snapshotModifiedTabs(window);
    }
}


} // namespace

int main(int argc, char *argv[])
{
    // The GDI font engine of the Windows start-up has no counterpart on Linux.
    GuardedApplication app(argc, argv);
    memtrace::mark("main: QApplication");
    if (QApplication::font().family() == QLatin1String("Segoe UI"))
        QFontDatabase::styles(QStringLiteral("Segoe UI Semibold"));
    fonts::loadStartupFonts();
    memtrace::mark("main: fontes embutidas");
    QPixmapCache::setCacheLimit(2048);
    // The profile's location depends on these names: set them before anything asks.
    QCoreApplication::setApplicationName(QStringLiteral("Orvelle"));
    QCoreApplication::setOrganizationName(QStringLiteral("Orvelle"));
    QGuiApplication::setDesktopFileName(ShellRegister::desktopId());

    const QStringList arguments = QCoreApplication::arguments();
    const QList<startargs::Target> targets = startargs::targets(arguments);
    const bool standalone = startargs::hasStandalone(arguments);
    const QStringList links = startargs::appLinks(arguments);
    const bool trayOnly
        = startargs::hasTray(arguments) && targets.isEmpty() && links.isEmpty() && !standalone;

    crashreport::install();
    auto core = std::make_unique<AppCore>();
    if (!core->startSingleInstance(startargs::messages(targets, standalone, links, trayOnly))) {
        if (core->startError().isEmpty())
            return 0; // a running primary of this user took the command line
        qWarning("%s", qUtf8Printable(core->startError()));
        QMessageBox::critical(nullptr, QStringLiteral("Orvelle"), core->startError());
        return 1;
    }

    memtrace::mark("main: instancia primaria");
    pendingservices::registerPdfExtractor();
    memtrace::mark("main: extrator de PDF");
    QApplication::setWindowIcon(ShellRegister::appIcon());
    const QString crashText = crashreport::takePending();
    crashreport::prune();

    AppConfig &config = AppConfig::instance();
    if (config.language.isEmpty())
        config.setLanguage(pendingservices::askInterfaceLanguage(AppConfig::systemLanguage()));
    const QString language = config.language;
    pendingservices::setHelpLanguage(language);
    fonts::installCjkFallbacks(language);
    QLocale::setDefault(
        QLocale(language == QLatin1String("zh") ? QStringLiteral("zh_CN") : language));
    i18n::installTranslators(language);
    crashreport::setHeaderText();
    memtrace::mark("main: idioma e tradutores");

    QApplication::setStyle(appstyle::createStyle());
    memtrace::mark("main: estilo");
    ThemeService::instance().installApplicationTheme();

    Store &store = Store::instance();
    if (!storecheck::confirmStore(store))
        return 0;
    storecheck::watchForCorruption(store, storecheck::execBox, [c = core.get()] { c->quitApp(); });
    QString error;
    if (!configmigrations::run(store, &error))
        qWarning("%s", error.toLocal8Bit().constData());
    core->runStartSteps();
    editorservices::install();
    if (store.isOpen() && !store.isReadOnly())
        pendingservices::checkPortableDrive();
    memtrace::mark("main: Store e migracoes");

    core->initPrimaryState();
    memtrace::mark("main: initPrimaryState");
    pendingservices::unlockProfileKeysFromCache();
    if (config.registerOpenWith)
        ShellRegister::ensureRegistered();
    const bool hadLastFolder = store.contains(QStringLiteral("lastFolder"));

    if (!trayOnly) {
        if (!targets.isEmpty()) {
            for (const startargs::Target &target : targets) {
                if (target.isFile)
                    core->openStandalone(target.path);
                else
                    core->showWindowFor(target.path);
            }
        } else if (standalone) {
            core->openExplorerWindow();
        } else {
            core->openDefaultWindow();
        }
    }
    core->offerWhatsNew(!hadLastFolder);
    memtrace::mark("main: janelas abertas");

    if (core->initTray())
        QGuiApplication::setQuitOnLastWindowClosed(false);
    else if (trayOnly)
        core->openDefaultWindow();
    memtrace::mark("main: bandeja");

    core->markReady();
    for (const QString &link : links)
        core->followOutsideAppLink(link);
    crashreports::showNotice(crashText);
    core->adoptLegacyDailyRoot();
    core->migrateZucAiAccess();
    core->offerPendingScheduledSends();
    memtrace::mark("main: pronto");

    if (qEnvironmentVariableIsSet(memtrace::traceVariable)) {
        for (int ms : {100, 500, 1000, 2000, 5000, 10000, 30000, 60000}) {
            QTimer::singleShot(ms, &app, [ms] {
                memtrace::mark(QStringLiteral("ocioso %1 ms").arg(ms).toUtf8().constData());
            });
        }
    }
    const QString probe = qEnvironmentVariable("ZU_MEM_PROBE");
    if (!probe.isEmpty())
        pendingservices::startMemProbe(core.get(), probe);
    // Declared after the core, so that it is gone before the core, also when start-up unwinds.
    auto hangWatcher = std::make_unique<HangWatcher>();
    const QString crashTest = qEnvironmentVariable(crashreport::kTestVariable);
    if (!crashTest.isEmpty())
        QTimer::singleShot(3000, &app, [crashTest] { crashreport::runCrashTest(crashTest); });

    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app, [] { snapshotAllWindows(); });
    sessionend::watchTerminate(&app, [&core] {
        snapshotAllWindows();
        core->endSession();
    });

    const int code = app.exec();
    hangWatcher.reset();
    core.reset();
    return code;
}
