#include "app/core/tray/traycontroller.h"

#include "app/config/appconfig.h"
#include "app/config/features.h"
#include "app/core/appcore.h"
#include "app/core/hotkeys/apphotkeys.h"
#include "app/core/launcher/launcher.h"
#include "app/core/notices/appnotifier.h"
#include "app/core/notices/servicenotices.h"
#include "app/core/operations/appoperations.h"
#include "app/core/pendingservices.h"
#include "app/core/reminders/taskreminders.h"
#include "app/runtime/powerguard.h"
#include "app/store/store.h"
#include "window/icons/icons.h"
#include "window/mainwindow.h"
#include "window/session/sessioncontroller.h"
#include "window/tabs/tesseltabwidget.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>

namespace {

std::function<bool()> &availabilityHook()
{
    static std::function<bool()> hook;
    return hook;
}

QIcon namedIcon(const char *name)
{
    return icons::icon(QLatin1String(name));
}

QString folderName(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    return name.isEmpty() ? QDir::toNativeSeparators(path) : name;
}

} // namespace

TrayController::TrayController(AppCore *core)
    : QObject(core)
    , m_core(core)
{}

TrayController::~TrayController()
{
    // The menu has no parent: the icon only points at it.
    delete m_menu.data();
}

void TrayController::setAvailabilityHook(std::function<bool()> hook)
{
    availabilityHook() = std::move(hook);
}

bool TrayController::init()
{
    const bool available
        = availabilityHook() ? availabilityHook()() : QSystemTrayIcon::isSystemTrayAvailable();
    if (!available || m_icon)
        return available && m_icon;
    // Before the menu and the hotkeys, which offer the notes.
    m_core->startStickyNotes();
    m_icon = new QSystemTrayIcon(namedIcon("orvelle"), this);
    m_icon->setToolTip(QStringLiteral("Orvelle"));
    m_core->notifier()->setTrayIcon(m_icon);
    rebuildMenu();
    connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        onActivated(int(r));
    });
    connect(m_icon, &QSystemTrayIcon::messageClicked, this, &TrayController::onMessageClicked);
    // The only place that sets the master switch: a change of the setting counts at the next
    // start.
    PowerGuard *guard = PowerGuard::instance();
    guard->setEnabled(AppConfig::instance().featurePowerGuard);
    connect(guard, &PowerGuard::stateChanged, this, &TrayController::updateToolTip);
    m_icon->show();
    showNoticeOnce();
    registerHotkeys();
    QTimer::singleShot(kFirstReminderMs, m_core, [core = m_core] { core->checkReminders(); });
    m_reminderTimer = new QTimer(this);
    m_reminderTimer->setInterval(kReminderIntervalMs);
    connect(m_reminderTimer, &QTimer::timeout, m_core, &AppCore::checkReminders);
    m_reminderTimer->start();
    updateToolTip();
    return true;
}

void TrayController::onActivated(int reason)
{
    switch (QSystemTrayIcon::ActivationReason(reason)) {
    case QSystemTrayIcon::Trigger:
    case QSystemTrayIcon::DoubleClick:
        m_core->showLauncher();
        break;
    case QSystemTrayIcon::MiddleClick:
        if (m_core->operations().showQuickCapture)
            m_core->operations().showQuickCapture(nullptr);
        break;
    default:
        break;
    }
}

void TrayController::registerHotkeys()
{
    const AppOperations &ops = m_core->operations();
    AppCore *core = m_core;
    std::array<std::function<void()>, AppHotkeys::kCount> actions;
    if (ops.showQuickCapture)
        actions[0] = [core] {
            if (core->operations().showQuickCapture)
                core->operations().showQuickCapture(nullptr);
        };
    if (ops.hasStickyNotes()) {
        actions[1] = [core] {
            core->operations().newStickyNote();
        };
        actions[2] = [core] {
            const AppOperations &o = core->operations();
            o.setStickyNotesVisible(!o.stickyNotesVisible());
        };
    }
    if (AppConfig::instance().featureAudioNotes && ops.toggleQuickAudioRecord)
        actions[3] = [core] {
            core->operations().toggleQuickAudioRecord();
        };
    if (ops.captureScreenRegion)
        actions[4] = [core] {
            core->operations().captureScreenRegion();
        };
    m_hotkeys = new AppHotkeys(this);
    m_hotkeys->registerAll(actions);
}

QString TrayController::hotkeyText(const QString &text, int index) const
{
    if (!m_hotkeys || m_hotkeys->id(index) < 0)
        return text;
    return text + QStringLiteral("\tCtrl+Alt+") + QLatin1Char(AppHotkeys::kLetters[index]);
}

void TrayController::rebuildMenu()
{
    if (!m_icon)
        return;
    if (!m_menu) {
        m_menu = new QMenu;
        m_menu->setToolTipsVisible(true);
        m_icon->setContextMenu(m_menu);
        connect(m_menu, &QMenu::aboutToShow, this, &TrayController::rebuildMenu);
    }
    m_menu->clear();
    for (QMenu *sub : m_menu->findChildren<QMenu *>(QString(), Qt::FindDirectChildrenOnly))
        sub->deleteLater();

    const AppOperations &ops = m_core->operations();
    QStringList openRoots;
    addWindowEntries(&openRoots);

    if (ops.openDailyNoteOn) {
        AppCore *core = m_core;
        m_menu->addAction(namedIcon("calendar--pencil"), tr("Nota de hoje"), this, [core] {
            if (core->operations().openDailyNoteOn)
                core->operations().openDailyNoteOn(QDate::currentDate(), nullptr);
        });
    }
    if (ops.showQuickCapture) {
        AppCore *core = m_core;
        m_menu->addAction(
            namedIcon("pencil"), hotkeyText(tr("Captura rápida..."), 0), this, [core] {
                if (core->operations().showQuickCapture)
                    core->operations().showQuickCapture(nullptr);
            });
    }
    if (ops.showCalendar)
        m_menu->addAction(namedIcon("calendar-month"), tr("Calendário..."), this, ops.showCalendar);
    if (features::isEnabled(Feature::Sync) && ops.addSyncTrayMenu)
        ops.addSyncTrayMenu(m_menu);
    m_menu->addSeparator();

    addCaptureMenu();
    addOpenMenu(openRoots);
    addAiMenu();
    addPowerMenu();
    m_menu->addSeparator();
    if (pendingservices::hasSettingsDialog()) {
        m_menu->addAction(
            namedIcon("gear"), tr("Configurações..."), m_core, &AppCore::openGeneralSettings);
    }
    m_menu->addAction(tr("Sair"), m_core, &AppCore::quitApp);
}

void TrayController::addWindowEntries(QStringList *openRoots)
{
    const QList<MainWindow *> windows = m_core->windows();
    bool workspaceListed = false;
    for (MainWindow *w : windows) {
        if (w == windows.first()) {
            QAction *header = m_menu->addAction(QIcon(), tr("Janelas abertas"));
            QFont bold = header->font();
            bold.setBold(true);
            header->setFont(bold);
            header->setEnabled(false);
        }
        QString label;
        QIcon icon;
        if (w->isExplorer()) {
            const int tabs = w->mainTabWidget() ? w->mainTabWidget()->count() : 0;
            label = AppCore::standaloneTabsLabel(tabs);
            icon = namedIcon("standalone-window");
        } else {
            label = folderName(w->rootPath());
            icon = namedIcon("folder-open-document");
            *openRoots << QFileInfo(w->rootPath()).absoluteFilePath();
            workspaceListed = true;
        }
        QPointer<MainWindow> guard(w);
        m_menu->addAction(icon, label, this, [guard] {
            if (guard)
                AppCore::raiseWindow(guard);
        });
    }
    if (workspaceListed)
        m_menu->addSeparator();
}

void TrayController::addCaptureMenu()
{
    const AppOperations &ops = m_core->operations();
    const AppConfig &config = AppConfig::instance();
    AppCore *core = m_core;
    QMenu *capture = m_menu->addMenu(namedIcon("pencil"), tr("Capturar"));
    if (ops.showQuickTask) {
        QAction *task = capture->addAction(namedIcon("task--plus"), tr("Tarefa rápida..."));
        connect(task, &QAction::triggered, this, [core] {
            if (core->operations().showQuickTask)
                core->operations().showQuickTask(QDate(), nullptr);
        });
        features::bindVisible(task, Feature::Tasks);
    }
    if (ops.captureScreenRegion)
        capture->addAction(namedIcon("image"),
                           hotkeyText(tr("Capturar tela..."), 4),
                           this,
                           ops.captureScreenRegion);
    if (config.featureAudioNotes && ops.showAudioRecorder)
        capture->addAction(namedIcon("microphone"),
                           hotkeyText(tr("Gravar áudio..."), 3),
                           this,
                           ops.showAudioRecorder);
    if (config.featureNoteResurface && (ops.resurfaceRandomNote || ops.populateOnThisDayMenu)) {
        capture->addSeparator();
        if (ops.resurfaceRandomNote)
            capture->addAction(namedIcon("arrow-circle-double"),
                               tr("Nota aleatória"),
                               this,
                               ops.resurfaceRandomNote);
        if (ops.populateOnThisDayMenu) {
            QMenu *onThisDay = capture->addMenu(namedIcon("calendar-month"), tr("Neste dia"));
            connect(onThisDay, &QMenu::aboutToShow, this, [core, onThisDay] {
                if (core->operations().populateOnThisDayMenu)
                    core->operations().populateOnThisDayMenu(onThisDay);
            });
        }
    }
    if (ops.hasStickyNotes()) {
        capture->addSeparator();
        capture->addAction(namedIcon("sticky-note--plus"),
                           hotkeyText(tr("Nova nota adesiva"), 1),
                           this,
                           ops.newStickyNote);
        QAction *show = capture->addAction(hotkeyText(tr("Mostrar notas adesivas"), 2));
        show->setCheckable(true);
        show->setChecked(ops.stickyNotesVisible());
        connect(show, &QAction::toggled, this, [core](bool on) {
            if (core->operations().setStickyNotesVisible)
                core->operations().setStickyNotesVisible(on);
        });
    }
    if (capture->isEmpty())
        capture->menuAction()->setVisible(false);
}

void TrayController::addOpenMenu(const QStringList &openRoots)
{
    QMenu *open = m_menu->addMenu(namedIcon("folder-open"), tr("Abrir"));
    open->addAction(namedIcon("home"), tr("Abrir launcher..."), m_core, &AppCore::showLauncher);
    QAction *newWindow = open->addAction(namedIcon("folder--plus"),
                                         tr("Abrir pasta em nova janela..."),
                                         m_core,
                                         &AppCore::openNewWindowDialog);
    newWindow->setObjectName(QStringLiteral("trayOpenFolderNewWindow"));
    open->addAction(namedIcon("document-text"),
                    tr("Abrir arquivo avulso..."),
                    m_core,
                    &AppCore::openStandaloneDialog);
    open->addSeparator();
    const int looseCount = m_core->explorerWindow() ? 0 : SessionController::savedTabCount();
    open->addAction(namedIcon("standalone-window"),
                    AppCore::standaloneTabsLabel(looseCount),
                    m_core,
                    &AppCore::openExplorerWindow);

    QMenu *more = nullptr;
    int listed = 0;
    AppCore *core = m_core;
    for (const Store::RecentWorkspace &w :
         Store::instance().recentWorkspaces(kMenuWorkspaceLimit)) {
        if (openRoots.contains(QFileInfo(w.path).absoluteFilePath()))
            continue;
        QString label = w.name.isEmpty() ? folderName(w.path) : w.name;
        const QString markers = Launcher::markerText(w.gitEnabled, w.mcpEnabled);
        if (!markers.isEmpty())
            label += QStringLiteral("  — ") + markers;
        QMenu *target = open;
        if (listed >= kMenuWorkspacesInline) {
            if (!more)
                more = open->addMenu(namedIcon("folder-open"), tr("Mais espaços"));
            target = more;
        }
        const QString path = w.path;
        target->addAction(
            namedIcon("folder-open"), label, this, [core, path] { core->showWindowFor(path); });
        ++listed;
    }
}

void TrayController::addAiMenu()
{
    const AppOperations &ops = m_core->operations();
    const AppConfig &config = AppConfig::instance();
    const bool sessions = config.featureAiSessions && ops.showAiSessions;
    const bool chat = config.featureVaultChat && ops.showAiChat;
    if (!sessions && !chat)
        return;
    QMenu *ai = m_menu->addMenu(namedIcon("wand"), tr("IA"));
    if (sessions)
        ai->addAction(namedIcon("application-terminal"),
                      tr("Painel de sessões..."),
                      this,
                      ops.showAiSessions);
    if (chat)
        ai->addAction(namedIcon("balloon"), tr("Assistente..."), this, ops.showAiChat);
}

void TrayController::addPowerMenu()
{
    if (!AppConfig::instance().featurePowerGuard)
        return;
    PowerGuard *guard = PowerGuard::instance();
    QMenu *power = m_menu->addMenu(namedIcon("plug--plus"), tr("Energia"));
    QAction *awake = power->addAction(tr("Manter computador acordado"));
    awake->setCheckable(true);
    awake->setChecked(guard->keepAwake());
    connect(awake, &QAction::toggled, guard, &PowerGuard::setKeepAwake);
    QAction *screen = power->addAction(tr("Manter tela ligada"));
    screen->setCheckable(true);
    screen->setChecked(guard->keepScreenOn());
    connect(screen, &QAction::toggled, guard, &PowerGuard::setKeepScreenOn);
    if (guard->taskCount() > 0) {
        QAction *tasks = power->addAction(
            tr("%n tarefa(s) mantendo o computador acordado", nullptr, guard->taskCount()));
        tasks->setEnabled(false);
    }
}

void TrayController::updateToolTip()
{
    if (!m_icon)
        return;
    PowerGuard *guard = PowerGuard::instance();
    QStringList lines{QStringLiteral("Orvelle")};
    if (guard->keepAwake())
        lines << tr("Mantendo o computador acordado");
    if (guard->taskCount() > 0)
        lines << tr("%n tarefa(s) em execução", nullptr, guard->taskCount());
    if (guard->keepScreenOn())
        lines << tr("Mantendo a tela ligada");
    const TaskReminders *reminders = m_core->reminders();
    if (reminders->dueToday() > 0)
        lines << tr("%n tarefa(s) vencem hoje", nullptr, reminders->dueToday());
    if (reminders->overdue() > 0)
        lines << tr("%n tarefa(s) atrasada(s)", nullptr, reminders->overdue());
    if (!m_syncLine.isEmpty())
        lines << m_syncLine;
    m_icon->setToolTip(lines.join(QLatin1Char('\n')));
}

void TrayController::refreshSyncState()
{
    if (!m_icon)
        return;
    const AppOperations &ops = m_core->operations();
    AppOperations::SyncSummary summary;
    if (ops.syncSummary)
        summary = ops.syncSummary();
    const QString line = summary.state != 0 ? summary.line : QString();
    const bool alert = summary.state == 4 || summary.state == 7;
    if (alert != m_syncAlert) {
        m_syncAlert = alert;
        const QIcon plain = namedIcon("orvelle");
        m_icon->setIcon(ops.syncBadgedIcon ? ops.syncBadgedIcon(plain, alert) : plain);
    }
    if (line != m_syncLine) {
        m_syncLine = line;
        updateToolTip();
    }
}

void TrayController::showNoticeOnce()
{
    Store &store = Store::instance();
    if (store.value(QLatin1String(kNoticeShownKey), false).toBool())
        return;
    m_core->notify(QStringLiteral("Orvelle"),
                   tr("O Orvelle continua em segundo plano na bandeja ao fechar as janelas. "
                      "Clique no ícone para o launcher; use \"Sair\" para encerrar."),
                   0,
                   QStringLiteral("app"));
    store.setValue(QLatin1String(kNoticeShownKey), true);
}

void TrayController::onMessageClicked()
{
    AppNotifier *notifier = m_core->notifier();
    const AppNotifier::ModelRemoval removal = std::exchange(notifier->pendingModelRemoval, {});
    if (!removal.isEmpty() && m_core->removeProviderModel(removal.provider, removal.model))
        return;
    if (!notifier->pendingInboxRoots.isEmpty()) {
        const QSet<QString> roots = std::exchange(notifier->pendingInboxRoots, {});
        ServiceNotices *notices = m_core->serviceNotices();
        for (const QString &root : roots) {
            if (notices->processInbox)
                notices->processInbox(root, {});
        }
        return;
    }
    if (MainWindow *window = notifier->pendingAiSessionWindow) {
        notifier->pendingAiSessionWindow = nullptr;
        AppCore::raiseWindow(window);
        if (m_core->operations().reviewAiSessionOf)
            m_core->operations().reviewAiSessionOf(window);
    }
}
