// The application core's notices, tray, launcher, reminders and welcome workspace: AppCore's
// side of the classes in notices/, tray/, launcher/, reminders/ and welcome/.

#include "app/core/appcore.h"

#include "ai/aiprovider.h"
#include "app/catalogs/aiprovidercatalog.h"
#include "app/catalogs/remotecatalog.h"
#include "app/catalogs/toolcatalogservice.h"
#include "app/config/appconfig.h"
#include "app/config/features.h"
#include "app/core/launcher/launcher.h"
#include "app/core/notices/appnotifier.h"
#include "app/core/notices/servicenotices.h"
#include "app/core/pendingservices.h"
#include "app/core/reminders/taskreminders.h"
#include "app/core/tray/traycontroller.h"
#include "app/core/welcome/welcomeworkspace.h"
#include "app/store/apppaths.h"
#include "app/store/store.h"
#include "window/mainwindow.h"

#include <QDir>
#include <QFileInfo>

void AppCore::setUpServices()
{
    m_notifier = new AppNotifier(this);
    m_notices = new ServiceNotices(m_notifier, this);
    m_reminders = new TaskReminders(this);
    m_tray = new TrayController(this);
    m_reminders->notify = [this](const QString &title, const QString &text) {
        notify(title, text, 0, QStringLiteral("tasks"));
    };
    connect(m_reminders, &TaskReminders::countsChanged, this, [this](int dueToday, int overdue) {
        m_tray->updateToolTip();
        if (m_launcher)
            m_launcher->setDueCounts(dueToday, overdue);
    });

    m_actions.syncEnabled = [] {
        return features::isEnabled(Feature::Sync);
    };
    m_actions.openSettingsPage = [this](int page) {
        openSettingsSection(page);
    };
    m_actions.add(QStringLiteral("list-remove"), [this](const QUrlQuery &query) {
        const QString provider = AppActions::value(query, QStringLiteral("provider"));
        const QString model = AppActions::value(query, QStringLiteral("model"));
        AppNotifier::ModelRemoval &pending = m_notifier->pendingModelRemoval;
        if (pending.provider == provider && pending.model == model)
            pending = {};
        return removeProviderModel(provider, model);
    });
    m_actions.add(QStringLiteral("open-file"), [this](const QUrlQuery &query) {
        const QString path = AppActions::pathValue(query, QStringLiteral("path"));
        if (path.isEmpty() || !QFileInfo(path).isFile())
            return false;
        showWindowFor(path);
        return true;
    });
    m_actions.add(QStringLiteral("inbox"), [this](const QUrlQuery &query) {
        const QString root = AppActions::value(query, QStringLiteral("root"));
        if (root.isEmpty() || !m_notices->processInbox)
            return false;
        m_notifier->pendingInboxRoots.remove(root);
        m_notices->processInbox(root, {});
        return true;
    });
    setUpDailyServices();
}

bool AppCore::handleAppAction(const QString &action)
{
    return m_actions.handle(action);
}

bool AppCore::removeProviderModel(const QString &providerId, const QString &model)
{
    return m_notices->removeProviderModel(providerId, model);
}

void AppCore::checkRetiredModels()
{
    const RemoteCatalog *remote = ToolCatalogService::instance().remote();
    const aiprovidercatalog::Catalog catalogue = aiprovidercatalog::load(
        remote->cachedJson(), QStringLiteral("en"), remote->cachedSignature());
    QList<ServiceNotices::RetiredModel> entries;
    for (const aiprovider::SeedModelChange &change :
         aiprovider::outdatedSeedModels(AppConfig::instance().apiProviders,
                                        AppConfig::defaultApiProviders(),
                                        catalogue.providers))
        entries << ServiceNotices::RetiredModel{
            change.providerId, change.providerLabel, change.oldModel, change.newModel};
    m_notices->noticeRetiredModels(entries);
}

Launcher *AppCore::launcher() const
{
    return m_launcher;
}

void AppCore::checkReminders()
{
    m_reminders->check();
}

MainWindow *AppCore::workspaceWindowFor(QWidget *widget) const
{
    if (widget) {
        auto *own = qobject_cast<MainWindow *>(widget->window());
        if (own && !own->isExplorer())
            return own;
    }
    for (qsizetype i = m_windows.size() - 1; i >= 0; --i) {
        if (m_windows.at(i) && !m_windows.at(i)->isExplorer())
            return m_windows.at(i);
    }
    return nullptr;
}

void AppCore::showLauncher()
{
    if (!m_launcher) {
        m_launcher = new Launcher;
        Launcher *l = m_launcher;
        connect(l, &Launcher::openRequested, this, [this, l](const QString &path) {
            l->hide();
            showWindowFor(path);
        });
        connect(l, &Launcher::standaloneRequested, this, [this, l] {
            l->hide();
            openExplorerWindow();
        });
        connect(l, &Launcher::newWindowRequested, this, [this, l] {
            l->hide();
            openNewWindowDialog();
        });
        connect(l, &Launcher::cloneRequested, this, [this, l] {
            l->hide();
            if (m_operations.openCloneWizard)
                m_operations.openCloneWizard();
        });
        connect(l, &Launcher::quitRequested, this, &AppCore::quitApp);
        connect(l, &Launcher::dailyNoteRequested, this, [this, l] {
            l->hide();
            if (m_operations.openDailyNoteOn)
                m_operations.openDailyNoteOn(QDate::currentDate(), nullptr);
        });
        connect(l, &Launcher::quickCaptureRequested, this, [this, l] {
            l->hide();
            if (m_operations.showQuickCapture)
                m_operations.showQuickCapture(nullptr);
        });
    }
    m_launcher->setOffered(bool(m_operations.openCloneWizard),
                           bool(m_operations.openDailyNoteOn),
                           bool(m_operations.showQuickCapture));
    QStringList openPaths;
    bool looseFilesOpen = false;
    for (MainWindow *w : windows()) {
        if (w->isExplorer())
            looseFilesOpen = true;
        else
            openPaths << w->rootPath();
    }
    m_launcher->setEntries(openPaths, looseFilesOpen);
    m_launcher->setDueCounts(m_reminders->dueToday(), m_reminders->overdue());
    raiseWindow(m_launcher);
}

// ---- the welcome workspace

QString AppCore::welcomeSource(QString *name) const
{
    QString language = AppConfig::instance().language;
    if (language.isEmpty())
        language = AppConfig::systemLanguage();
    return welcomeworkspace::source(language, apppaths::appDir(), name);
}

QString AppCore::prepareWelcomeWorkspace(const QString &templateDir, const QString &destDir)
{
    return welcomeworkspace::prepare(templateDir, destDir);
}

QString AppCore::welcomePageIn(const QString &dir)
{
    return welcomeworkspace::pageIn(dir);
}

QString AppCore::firstRunWorkspace()
{
    QString language = AppConfig::instance().language;
    if (language.isEmpty())
        language = AppConfig::systemLanguage();
    return welcomeworkspace::firstRun(
        Store::instance(), language, apppaths::appDir(), apppaths::documentsDir());
}

void AppCore::reopenWelcomeTour()
{
    QString name;
    const QString templateDir = welcomeSource(&name);
    if (templateDir.isEmpty()) {
        notifyWithStatus(tr("Orvelle"),
                         tr("O material de boas-vindas não está disponível nesta instalação."),
                         1,
                         QStringLiteral("app"));
        return;
    }
    const QString parent = apppaths::documentsDir();
    if (parent.isEmpty())
        return;
    const QString destination = prepareWelcomeWorkspace(templateDir, QDir(parent).filePath(name));
    if (destination.isEmpty())
        return;
    Store::instance().touchWorkspace(destination);
    MainWindow *w = windowForRoot(destination, false);
    if (!w)
        w = createWindow(destination);
    const QString page = welcomePageIn(destination);
    if (!page.isEmpty())
        w->openPath(page);
    raiseWindow(w);
}

// ---- services started after start-up

void AppCore::ensureCloudSync()
{
    pendingservices::startCloudSync(this);
}

void AppCore::ensureFeedbackPoller()
{
    pendingservices::startFeedbackPoller(this,
                                         [this](const QString &title,
                                                const QString &body,
                                                const QString &action,
                                                const QString &actionLabel) {
                                             AppNotification n;
                                             n.title = title;
                                             n.body = body;
                                             n.source = QStringLiteral("feedback");
                                             n.action = action;
                                             n.actionLabel = actionLabel;
                                             postNotification(n);
                                         });
}
