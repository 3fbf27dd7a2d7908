#include "app/core/appcore.h"

#include "app/core/connectionpool.h"
#include "app/core/launcher/launcher.h"
#include "app/core/notices/appnotifier.h"
#include "app/core/notices/servicenotices.h"
#include "app/core/tray/traycontroller.h"
#include "app/runtime/inflight.h"
#include "app/store/apppaths.h"
#include "platform/profilelock.h"
#include "window/history/localhistory.h"

#include "ai/aiprovider.h"
#include "ai/bridge/ipcclient.h"
#include "app/catalogs/remotecatalog.h"
#include "app/catalogs/toolcatalogservice.h"
#include "app/catalogs/toolresolver.h"
#include "app/catalogs/updatechecker.h"
#include "app/config/appconfig.h"
#include "app/config/featureprofiledialog.h"
#include "app/core/pendingservices.h"
#include "app/core/subsystemregistry.h"
#include "app/files/filekind.h"
#include "app/files/workspacefiles.h"
#include "app/runtime/askaction.h"
#include "app/runtime/firstframe.h"
#include "app/runtime/memtrace.h"
#include "app/store/openwindows.h"
#include "app/store/records.h"
#include "app/store/store.h"
#include "capture/clipboard/clipboardhistory.h"
#include "capture/quickcapture/quickcapturepopup.h"
#include "capture/stickynotes/stickynotesmanager.h"
#include "platform/localsocket.h"
#include "tasks/activitycenter.h"
#include "tasks/activityfeed.h"
#include "window/links/applinkhandler.h"
#include "window/mainwindow.h"
#include "window/seams/appwiring.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMessageBox>
#include <QScreen>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace {

constexpr char kIdleTimerName[] = "zuBridgeIdle";
constexpr int kConnectWaitMs = 200;
constexpr int kWriteWaitMs = 1000;
constexpr int kListenRetries = 20;
constexpr int kCascadeStep = 28;
// An instance message is a path, a link or a short notice; nothing longer is kept.
constexpr qsizetype kMaxInstanceMessageBytes = 1024 * 1024;

constexpr char kReplicaIdKey[] = "replicaId";
constexpr char kTermSchedulesKey[] = "termSchedules";
constexpr char kZucAiAccessMigratedKey[] = "zucAiAccess/migrated";

// One bridge request being received.
struct AiReqState
{
    QByteArray buffer;
    qint64 length = -1;
    qint64 offset = 0;
    bool done = false;
};

void sendMessage(QLocalSocket &socket, const QString &message)
{
    const QByteArray bytes = message.toUtf8();
    if (!bytes.isEmpty())
        socket.write(bytes);
    socket.flush();
    socket.waitForBytesWritten(kWriteWaitMs);
    socket.disconnectFromServer();
}

ipcbridge::Reply makeReply(QLocalSocket *socket)
{
    QPointer<QLocalSocket> guard(socket);
    auto answered = std::make_shared<bool>(false);
    return [guard, answered](bool ok, const QString &text) {
        if (*answered || !guard)
            return;
        *answered = true;
        QByteArray out(ok ? "OK\n" : "ERR\n");
        out += text.toUtf8();
        guard->write(out);
        guard->flush();
        guard->disconnectFromServer();
    };
}

// A scheduled terminal send that an AI session left pending at the last close.
struct PendingSend
{
    QString label;
    QDateTime at;
    QString workspaceRoot;
};

} // namespace

AppCore::AppCore(QObject *parent)
    : QObject(parent)
{
    subsystemregistry::registerAll();
    setUpServices();
}

AppCore::~AppCore()
{
    // The launcher and the quick capture popup are windows without parent.
    delete m_launcher.data();
    delete m_quickCapture.data();
}

namespace {

// How long a start waits for the primary that holds the profile to answer again (its server
// comes back within a second after losing its socket).
constexpr int kLockedProfileRetries = 15;
constexpr int kRelistenCheckMs = 1000;

} // namespace

// ---- single instance

bool AppCore::startSingleInstance(const QStringList &messages)
{
    const QString name = ipcclient::serverName();
    m_serverName = name;
    m_profileLock = std::make_unique<ProfileLock>();
    QString lockError;
    const bool profileFree = m_profileLock->acquire(apppaths::profileDir(), &lockError);
    if (!profileFree && !lockError.isEmpty())
        qWarning() << "Orvelle: não foi possível criar a trava do perfil:" << lockError;
    // A lock that could not even be created does not stop the start.
    const bool profileHeld = !profileFree && lockError.isEmpty();
    if (name.isEmpty()) {
        QString error;
        localsocket::runtimeFolder(&error);
        qWarning() << "Orvelle: falha ao abrir o servidor de instância única (" << name
                   << "):" << error << "— IPC/notificações/ponte MCP indisponíveis.";
        m_server = new QLocalServer(this);
    }
    for (int retry = 0; !m_server; ++retry) {
        QLocalSocket probe;
        probe.connectToServer(name, QIODevice::ReadWrite);
        if (probe.waitForConnected(kConnectWaitMs)) {
            if (ipcclient::sameUser(&probe)) {
                sendMessage(probe, messages.value(0));
                for (int i = 1; i < messages.size(); ++i) {
                    QLocalSocket next;
                    next.connectToServer(name, QIODevice::ReadWrite);
                    if (next.waitForConnected(kConnectWaitMs) && ipcclient::sameUser(&next))
                        sendMessage(next, messages.at(i));
                }
                return false;
            }
            qWarning() << "Orvelle: o servidor de instância única" << name
                       << "pertence a outro usuário; IPC/notificações/ponte MCP indisponíveis "
                          "nesta janela.";
            m_server = new QLocalServer(this);
            break;
        }
        if (profileHeld) {
            // The primary of this profile is alive but does not answer yet: never a second
            // primary on the same databases.
            if (retry < kLockedProfileRetries) {
                QThread::msleep(100);
                continue;
            }
            m_startError = tr("Outra instância do Orvelle está usando este perfil e não responde:"
                              "\n\n%1\n\nFeche-a e abra o Orvelle de novo.")
                               .arg(QDir::toNativeSeparators(apppaths::profileDir()));
            return false;
        }
        auto *server = new QLocalServer(this);
        server->setSocketOptions(QLocalServer::UserAccessOption);
        if (server->listen(name)) {
            m_server = server;
            break;
        }
        const bool inUse = server->serverError() == QAbstractSocket::AddressInUseError;
        delete server;
        if (inUse && retry < kListenRetries) {
            QThread::msleep(50);
            continue;
        }
        // A socket file left behind by a primary that is gone.
        QLocalServer::removeServer(name);
        server = new QLocalServer(this);
        server->setSocketOptions(QLocalServer::UserAccessOption);
        if (!server->listen(name)) {
            qWarning() << "Orvelle: falha ao abrir o servidor de instância única (" << name
                       << "):" << server->errorString()
                       << "— IPC/notificações/ponte MCP indisponíveis.";
        }
        m_server = server;
    }

    connect(m_server, &QLocalServer::newConnection, this, &AppCore::onNewConnection);
    m_connections = new ConnectionPool(this);
    // Qt closes the server when accept() fails (out of descriptors, for one): listen again.
    auto *relisten = new QTimer(this);
    relisten->setInterval(kRelistenCheckMs);
    connect(relisten, &QTimer::timeout, this, &AppCore::keepListening);
    if (!m_serverName.isEmpty() && m_server->isListening())
        relisten->start();
    connect(qApp, &QCoreApplication::aboutToQuit, this, &AppCore::cleanUpOnQuit);
    // The clipboard is watched from now on, so the history holds what was copied meanwhile.
    ClipboardHistory::instance();
    pendingservices::startPrimaryServices(this);
    wireCatalogs();
    return true;
}

void AppCore::wireCatalogs()
{
    auto reloadTools = [] {
        toolcatalog::setExternalTools(
            ToolCatalogService::instance().catalog(AppConfig::instance().language).externalTools);
    };
    reloadTools();
    connect(
        &ToolCatalogService::instance(), &ToolCatalogService::catalogUpdated, this, reloadTools);
    connect(
        &UpdateChecker::instance(), &UpdateChecker::feedUpdated, this, &AppCore::refreshCatalogs);
    connect(&ToolCatalogService::instance(),
            &ToolCatalogService::catalogUpdated,
            this,
            &AppCore::checkRetiredModels);
    connect(&UpdateChecker::instance(),
            &UpdateChecker::updateAvailable,
            m_notices,
            &ServiceNotices::showUpdateNotice);
    pendingservices::connectAiHubNotices(this);

    auto refreshFeed = [this] {
        UpdateChecker::instance().remote()->refresh(false);
        refreshCatalogs();
    };
    QTimer::singleShot(3000, this, refreshFeed);
    auto *every6Hours = new QTimer(this);
    every6Hours->setInterval(21600000);
    connect(every6Hours, &QTimer::timeout, this, refreshFeed);
    every6Hours->start();
}

void AppCore::refreshCatalogs()
{
    UpdateChecker::syncCatalogs();
}

bool AppCore::postNotification(const AppNotification &n)
{
    return m_notifier->post(n);
}

namespace {

AppNotification makeNotification(const QString &title,
                                 const QString &body,
                                 int level,
                                 const QString &source,
                                 const QString &action,
                                 const QString &actionLabel)
{
    AppNotification n;
    n.title = title;
    n.body = body;
    n.level = level;
    n.source = source;
    n.action = action;
    n.actionLabel = actionLabel;
    return n;
}

} // namespace

bool AppCore::notify(const QString &title,
                     const QString &body,
                     int level,
                     const QString &source,
                     const QString &action,
                     const QString &actionLabel)
{
    return postNotification(makeNotification(title, body, level, source, action, actionLabel));
}

bool AppCore::notifyWithStatus(const QString &title,
                               const QString &body,
                               int level,
                               const QString &source,
                               const QString &action,
                               const QString &actionLabel)
{
    AppNotification n = makeNotification(title, body, level, source, action, actionLabel);
    n.toStatusBar = true;
    return postNotification(n);
}

void AppCore::keepListening()
{
    if (!m_server || m_server->isListening() || m_serverName.isEmpty() || m_quitting)
        return;
    // This process holds the profile, so a socket file at the name is a leftover.
    QLocalServer::removeServer(m_serverName);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (m_server->listen(m_serverName))
        qWarning() << "Orvelle: servidor de instância única reaberto.";
}

void AppCore::onNewConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        // Nothing is read from a peer of another user.
        if (!localsocket::peerIsSameUser(socket->socketDescriptor())) {
            qWarning() << "Orvelle: conexão recusada de outro usuário no servidor de instância "
                          "única.";
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_connections->add(socket);
        armIdleTimer(socket);
        watchConnection(socket);
    }
}

void AppCore::watchConnection(QLocalSocket *socket)
{
    auto handler = [this, socket] {
        dispatchConnection(socket);
    };
    connect(socket, &QLocalSocket::readyRead, this, handler);
    connect(socket, &QLocalSocket::disconnected, this, handler);
    if (socket->bytesAvailable() > 0 || socket->state() != QLocalSocket::ConnectedState)
        dispatchConnection(socket);
}

void AppCore::armIdleTimer(QLocalSocket *socket)
{
    auto *timer
        = socket->findChild<QTimer *>(QLatin1String(kIdleTimerName), Qt::FindDirectChildrenOnly);
    if (!timer) {
        timer = new QTimer(socket);
        timer->setObjectName(QLatin1String(kIdleTimerName));
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, [this, socket] {
            disconnect(socket, nullptr, this, nullptr);
            socket->abort();
            socket->deleteLater();
        });
    }
    timer->start(ipcbridge::idleMs);
}

void AppCore::stopIdleTimer(QLocalSocket *socket)
{
    if (auto *timer
        = socket->findChild<QTimer *>(QLatin1String(kIdleTimerName), Qt::FindDirectChildrenOnly))
        timer->stop();
}

void AppCore::dispatchConnection(QIODevice *device)
{
    auto *socket = qobject_cast<QLocalSocket *>(device);
    if (!socket)
        return;
    const bool peerClosed = socket->state() != QLocalSocket::ConnectedState;
    // Neither the kind nor a message is judged from a first chunk that may be cut short:
    // a prefix of a kind line waits (the idle timer bounds it).
    switch (ipcbridge::classify(socket->peek(5), peerClosed)) {
    case ipcbridge::Opening::NeedMore:
        return;
    case ipcbridge::Opening::Bridge:
        disconnect(socket, nullptr, this, nullptr);
        stopIdleTimer(socket);
        beginAiRequest(socket);
        return;
    case ipcbridge::Opening::Message:
        disconnect(socket, nullptr, this, nullptr);
        readInstanceMessage(socket);
        return;
    }
}

void AppCore::readInstanceMessage(QLocalSocket *socket)
{
    // The message is whatever the peer wrote until it closed the connection.
    auto buffer = std::make_shared<QByteArray>();
    auto finished = std::make_shared<bool>(false);
    auto pull = [this, socket, buffer, finished] {
        if (*finished)
            return;
        buffer->append(socket->readAll());
        if (buffer->size() > kMaxInstanceMessageBytes) {
            *finished = true;
            disconnect(socket, nullptr, this, nullptr);
            stopIdleTimer(socket);
            socket->abort();
            socket->deleteLater();
            return;
        }
        if (socket->state() == QLocalSocket::ConnectedState)
            return;
        *finished = true;
        disconnect(socket, nullptr, this, nullptr);
        stopIdleTimer(socket);
        socket->deleteLater();
        queueOrHandle(QString::fromUtf8(*buffer));
    };
    connect(socket, &QLocalSocket::readyRead, this, pull);
    connect(socket, &QLocalSocket::disconnected, this, pull);
    pull();
}

void AppCore::queueOrHandle(const QString &message)
{
    if (m_ready)
        handleInstanceMessage(message);
    else
        m_earlyMessages << message;
}

// ---- bridge requests

void AppCore::beginAiRequest(QLocalSocket *socket)
{
    if (socket->state() == QLocalSocket::UnconnectedState) {
        socket->deleteLater();
        return;
    }
    auto state = std::make_shared<AiReqState>();
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    armIdleTimer(socket);
    auto reader = [this, socket, state] {
        if (state->done) {
            socket->readAll(); // bytes after the request are discarded
            return;
        }
        state->buffer.append(socket->readAll());
        if (m_connections)
            m_connections->touch(socket);
        if (state->length < 0) {
            qint64 length = -1;
            qint64 offset = 0;
            switch (ipcbridge::parseHeader(state->buffer, &length, &offset)) {
            case ipcbridge::HeaderState::NeedMore:
                return;
            case ipcbridge::HeaderState::TooLong:
            case ipcbridge::HeaderState::BadLength:
                state->done = true;
                state->buffer.clear();
                socket->disconnectFromServer();
                return;
            case ipcbridge::HeaderState::Ok:
                if (m_connections && !m_connections->reserve(socket, length)) {
                    // Too much held across all connections: refused, not queued.
                    state->done = true;
                    state->buffer.clear();
                    makeReply(socket)(false,
                                      QStringLiteral("The bridge is busy with other large "
                                                     "requests; try again later."));
                    return;
                }
                state->length = length;
                state->offset = offset;
                break;
            }
        }
        const qint64 end = state->offset + state->length;
        if (state->buffer.size() > end)
            state->buffer.truncate(end);
        if (state->buffer.size() < end)
            return;
        state->done = true;
        stopIdleTimer(socket);
        if (socket->state() != QLocalSocket::ConnectedState)
            return;
        if (m_connections)
            m_connections->setBusy(socket, true);
        const QByteArray payload = state->buffer.mid(state->offset, state->length);
        const ipcbridge::Reply reply = makeReply(socket);
        switch (ipcbridge::kindOf(state->buffer)) {
        case ipcbridge::Kind::Db:
            runDbBridge(payload, reply);
            break;
        case ipcbridge::Kind::Http:
            runHttpBridge(payload, reply);
            break;
        case ipcbridge::Kind::Sftp:
            runSftpBridge(payload, reply);
            break;
        default: {
            QString modelRef;
            QString prompt;
            ipcbridge::splitAiPayload(payload, &modelRef, &prompt);
            runAiBridge(modelRef, prompt, reply);
            break;
        }
        }
    };
    connect(socket, &QLocalSocket::readyRead, this, reader);
    reader();
}

void AppCore::runAiBridge(const QString &modelRef,
                          const QString &prompt,
                          const ipcbridge::Reply &reply)
{
    if (!pendingservices::aiEnabledForMcp(modelRef)) {
        reply(false, QStringLiteral("AI model not found or not enabled for MCP: %1").arg(modelRef));
        return;
    }
    pendingservices::runAi(
        QStringLiteral("api:") + aiprovider::stripApiPrefix(modelRef), prompt, reply);
}

void AppCore::chooseBridgeWindow(const QByteArray &payload,
                                 const char *member,
                                 MainWindow **window,
                                 QString *root)
{
    const QJsonDocument doc = QJsonDocument::fromJson(payload);
    const QString path = doc.object().value(QLatin1String(member)).toString();
    purgeWindows();
    QStringList roots;
    for (const auto &w : std::as_const(m_windows))
        roots << (w ? w->rootPath() : QString());
    // A request without a file names no folder, not the process's current one.
    const int index = path.isEmpty() ? -1 : ipcbridge::bestRootIndex(roots, path);
    *window = index >= 0 ? m_windows.at(index).data() : nullptr;
    *root = index >= 0 ? roots.at(index) : QString();
}

void AppCore::runDbBridge(const QByteArray &payload, const ipcbridge::Reply &reply)
{
    MainWindow *window = nullptr;
    QString root;
    chooseBridgeWindow(payload, "zuc", &window, &root);
    // A connection file outside every open workspace is refused like the other bridges:
    // no window's permissions cover it.
    if (!window) {
        reply(false,
              QStringLiteral("No Orvelle window has this folder open: open the folder in Orvelle "
                             "and try again."));
        return;
    }
    pendingservices::dbBridge(payload, window, root, reply);
}

void AppCore::runHttpBridge(const QByteArray &payload, const ipcbridge::Reply &reply)
{
    MainWindow *window = nullptr;
    QString root;
    chooseBridgeWindow(payload, "path", &window, &root);
    pendingservices::httpBridge(payload, window, root, reply);
}

void AppCore::runSftpBridge(const QByteArray &payload, const ipcbridge::Reply &reply)
{
    MainWindow *window = nullptr;
    QString root;
    chooseBridgeWindow(payload, "zus", &window, &root);
    pendingservices::sftpBridge(payload, window, root, reply);
}

// ---- instance messages

void AppCore::handleInstanceMessage(const QString &message)
{
    if (message == QLatin1String("TRAY"))
        return;
    if (message.startsWith(QLatin1String("NOTIFY\n"))) {
        const QString rest = message.mid(7);
        const qsizetype nl = rest.indexOf(QLatin1Char('\n'));
        const QString title = nl < 0 ? rest : rest.left(nl);
        const QString body = nl < 0 ? QString() : rest.mid(nl + 1);
        notify(title, body, 0, QStringLiteral("external"));
        return;
    }
    if (message.startsWith(QLatin1String("OPEN\n"))) {
        const QString rest = message.mid(5);
        const qsizetype nl = rest.indexOf(QLatin1Char('\n'));
        const QString path = nl < 0 ? rest : rest.left(nl);
        bool ok = false;
        const int line = nl < 0 ? 0 : rest.mid(nl + 1).toInt(&ok, 10);
        openFileAtLine(path, ok ? line : 0);
        return;
    }
    if (message == QLatin1String("STANDALONE")) {
        openExplorerWindow();
        return;
    }
    if (message.startsWith(QLatin1String("OPENFILE\n"))) {
        openStandalone(message.mid(9));
        return;
    }
    if (message.startsWith(QLatin1String("APPLINK\n"))) {
        followOutsideAppLink(message.mid(8));
        return;
    }
    showWindowFor(message);
}

void AppCore::followOutsideAppLink(const QString &link)
{
    const QString trimmed = link.trimmed();
    if (!trimmed.startsWith(QLatin1String("orvelle:"), Qt::CaseInsensitive))
        return;
    const QUrl url(trimmed, QUrl::StrictMode);
    QString path = url.path();
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    const bool pairLink
        = url.isValid() && url.scheme().compare(QLatin1String("orvelle"), Qt::CaseInsensitive) == 0
          && url.host().compare(QLatin1String("sync"), Qt::CaseInsensitive) == 0
          && path.compare(QLatin1String("/pair"), Qt::CaseInsensitive) == 0;
    MainWindow *window = nullptr;
    if (QWidget *active = QApplication::activeWindow())
        window = qobject_cast<MainWindow *>(active->window());
    if (!window) {
        for (qsizetype i = m_windows.size() - 1; i >= 0; --i) {
            if (m_windows.at(i) && m_windows.at(i)->isVisible()) {
                window = m_windows.at(i);
                break;
            }
        }
    }
    if (window)
        raiseWindow(window);
    if (!pairLink) {
        // The window carries out the rest; what it answers shows in its status bar.
        if (window) {
            const QString message = applinkhandler::follow(window, trimmed);
            if (!message.isEmpty())
                window->showStatus(message, 8000);
        }
        return;
    }
    QWidget *parent = QApplication::activeModalWidget();
    if (!parent)
        parent = window;
    auto *box = new QMessageBox(QMessageBox::Information,
                                QStringLiteral("Orvelle Sync"),
                                tr("Este código é para o app do celular."),
                                QMessageBox::Ok,
                                parent);
    box->setObjectName(QStringLiteral("cloudPairLinkNotice"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

// ---- start-up

void AppCore::runStartSteps()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    for (const appwiring::StartStep &step : appwiring::startSteps())
        step();
}

void AppCore::initPrimaryState()
{
    Store &store = Store::instance();
    store.pruneStaleWorkspaces(3);
    pendingservices::pruneStaleDownloads();

    QString replicaId = store.value(QLatin1String(kReplicaIdKey)).toString();
    if (replicaId.isEmpty()) {
        replicaId = records::newId().left(8);
        store.setValue(QLatin1String(kReplicaIdKey), replicaId);
    }
    pendingservices::setTaskReplicaId(replicaId);
    pendingservices::installWorkingSessionsCounter(this);
}

bool AppCore::initTray()
{
    return m_tray->init();
}

void AppCore::markReady()
{
    m_ready = true;
    checkRetiredModels();
    pendingservices::installCloudSyncHooks(this);
    QTimer::singleShot(3000, this, [this] {
        ensureCloudSync();
        pendingservices::kickCloudSync(this);
    });
    QPointer<AppCore> guard(this);
    pendingservices::setFeedbackReportStoredHook([guard] {
        if (guard)
            guard->ensureFeedbackPoller();
    });
    QTimer::singleShot(8000, this, [this] {
        if (pendingservices::hasOpenFeedbackReports())
            ensureFeedbackPoller();
    });
    const QStringList early = std::exchange(m_earlyMessages, QStringList());
    for (const QString &message : early)
        handleInstanceMessage(message);
}

void AppCore::offerWhatsNew(bool firstRun)
{
    if (qEnvironmentVariableIsSet("ZU_MEM_PROBE"))
        return;
    purgeWindows();
    if (m_windows.isEmpty())
        return;
    QString version;
    if (pendingservices::whatsNewDue(firstRun, &version)) {
        // The release notes tab arrives with the help subsystem.
    }
}

void AppCore::migrateZucAiAccess()
{
    Store &store = Store::instance();
    if (store.isReadOnly())
        return;
    if (store.value(QLatin1String(kZucAiAccessMigratedKey)).toBool())
        return;
    pendingservices::migrateZucAiAccess(this);
}

void AppCore::offerPendingScheduledSends()
{
    // Reading the entries is the terminal scheduler's. Until this build has one, the stored
    // schedules are kept as they are for a build that can read them.
    const QList<PendingSend> pending;
    if (pending.isEmpty())
        return;
    Store::instance().setValue(QLatin1String(kTermSchedulesKey), QString());
    for (const PendingSend &entry : pending) {
        const QString label = entry.label.isEmpty() ? tr("CLI de IA") : entry.label;
        const QString when = entry.at.isValid()
                                 ? entry.at.toLocalTime().toString(QStringLiteral("dd/MM HH:mm"))
                                 : QString();
        QMessageBox *box = askaction::makeBox(
            nullptr,
            tr("Envio agendado pendente"),
            tr("O %1 foi fechado com um envio agendado pendente.\n\nReabrir \"%2\" e re-armar o "
               "envio das %3?")
                .arg(QStringLiteral("Orvelle"), label, when),
            tr("Reabrir"),
            askaction::Ordinary,
            QMessageBox::Question);
        if (!askaction::exec(box))
            continue;
        MainWindow *w = windowForRoot(entry.workspaceRoot, false);
        if (!w)
            w = createWindow(entry.workspaceRoot);
        raiseWindow(w);
    }
}

// ---- settings openers

void AppCore::openGeneralSettings()
{
    pendingservices::openSettingsDialog(-1);
}

void AppCore::openSettingsSection(int section)
{
    pendingservices::openSettingsDialog(section);
}

// ---- windows

void AppCore::raiseWindow(QWidget *window)
{
    if (!window)
        return;
    if (window->isMinimized())
        window->showNormal();
    window->show();
    window->raise();
    window->activateWindow();
}

MainWindow *AppCore::makeWindow(const QString &root, int mode)
{
    if (m_windowFactory)
        return m_windowFactory(root, mode);
    return new MainWindow(root, mode);
}

void AppCore::purgeWindows()
{
    m_windows.removeAll(QPointer<MainWindow>());
}

QList<MainWindow *> AppCore::windows() const
{
    QList<MainWindow *> out;
    for (const auto &w : m_windows) {
        if (w)
            out << w.data();
    }
    return out;
}

MainWindow *AppCore::createWindow(const QString &root)
{
    MainWindow *w = makeWindow(root, MainWindow::Workspace);
    memtrace::mark("createWindow: construtor");
    w->setAttribute(Qt::WA_DeleteOnClose);
    wireWindow(w);
    m_windows << QPointer<MainWindow>(w);
    firstframe::watch(w);
    w->show();
    memtrace::mark("createWindow: show");
    saveOpenWindows(nullptr);
    return w;
}

MainWindow *AppCore::createExplorerWindow(const QString &folder)
{
    MainWindow *w = makeWindow(folder, MainWindow::Explorer);
    w->setAttribute(Qt::WA_DeleteOnClose);
    wireWindow(w);
    m_windows << QPointer<MainWindow>(w);
    w->show();
    saveOpenWindows(nullptr);
    return w;
}

void AppCore::wireWindow(MainWindow *w)
{
    connect(w, &MainWindow::vaultRootChanged, this, [this](const QString &root) {
        if (!root.isEmpty())
            pendingservices::refreshTextIndex(root);
        warmNoteIndexAsync(root);
    });
    if (!w->isExplorer()) {
        const QString root = w->rootPath();
        if (!root.isEmpty())
            pendingservices::refreshTextIndex(root);
        warmNoteIndexAsync(root);
    }
    connect(w, &MainWindow::windowClosed, this, [this, w] {
        if (!m_quitting)
            saveOpenWindows(w);
    });
    connect(w, &MainWindow::requestNewWindow, this, &AppCore::openNewWindowDialog);
    connect(w, &MainWindow::requestExplorerWindow, this, &AppCore::openExplorerWindow);
    connect(w, &MainWindow::requestStandaloneFile, this, &AppCore::openStandaloneDialog);
    connect(w, &MainWindow::requestOpenWorkspace, this, &AppCore::openNewWindowDialog);
    connect(w, &MainWindow::requestOpenWorkspacePath, this, &AppCore::showWindowFor);
    connect(w, &MainWindow::requestDetachTab, this, &AppCore::openStandalone);
    connect(w, &MainWindow::requestLauncher, this, &AppCore::showLauncher);
    connect(w, &MainWindow::requestWelcomeTour, this, &AppCore::reopenWelcomeTour);
    connect(w, &MainWindow::requestAppAction, this, &AppCore::handleAppAction);
    wireDailyWindow(w);
    wireStickyWindow(w);
    for (const appwiring::WindowStep &step : appwiring::windowSteps())
        step(w, *w);
}

MainWindow *AppCore::windowForRoot(const QString &folder, bool skipExplorer) const
{
    const QString target = QDir(folder).absolutePath();
    for (const auto &w : m_windows) {
        if (!w || (skipExplorer && w->isExplorer()))
            continue;
        // A window without a folder is no window of the current folder.
        if (w->rootPath().isEmpty())
            continue;
        if (QDir(w->rootPath()).absolutePath() == target)
            return w;
    }
    return nullptr;
}

MainWindow *AppCore::windowContaining(const QString &path, bool skipExplorer) const
{
    QList<MainWindow *> candidates;
    QStringList roots;
    for (const auto &w : m_windows) {
        if (!w || (skipExplorer && w->isExplorer()))
            continue;
        candidates << w.data();
        roots << w->rootPath();
    }
    const int index = ipcbridge::bestRootIndex(roots, path);
    return index >= 0 ? candidates.at(index) : nullptr;
}

MainWindow *AppCore::explorerWindow() const
{
    for (const auto &w : m_windows) {
        if (w && w->isExplorer())
            return w;
    }
    return nullptr;
}

void AppCore::showWindowFor(const QString &path)
{
    purgeWindows();
    if (path.isEmpty()) {
        if (!m_windows.isEmpty()) {
            raiseWindow(m_windows.last());
            return;
        }
        const QString welcome = firstRunWorkspace();
        if (welcome.isEmpty()) {
            createWindow(QString());
            return;
        }
        if (!qEnvironmentVariableIsSet("ZU_MEM_PROBE")) {
            FeatureProfileDialog dialog;
            dialog.exec();
        }
        MainWindow *w = createWindow(welcome);
        const QString page = welcomePageIn(welcome);
        if (!page.isEmpty())
            w->openPath(page);
        raiseWindow(w);
        return;
    }
    const QFileInfo info(path);
    if (info.isDir()) {
        const QString folder = info.absoluteFilePath();
        MainWindow *w = windowForRoot(folder, false);
        if (!w)
            w = createWindow(folder);
        raiseWindow(w);
        return;
    }
    const QString dir = info.absolutePath();
    const QString file = info.absoluteFilePath();
    if (MainWindow *w = windowForRoot(dir, true)) {
        w->openFile(file);
        raiseWindow(w);
        return;
    }
    if (MainWindow *w = windowContaining(file, true)) {
        w->openInTab(file, 0);
        w->showExplorerHome();
        w->revealFolder(dir);
        raiseWindow(w);
        return;
    }
    MainWindow *w = createWindow(dir);
    w->openFile(file);
    raiseWindow(w);
}

void AppCore::openFileAtLine(const QString &path, int line)
{
    purgeWindows();
    const QFileInfo info(path);
    if (!info.exists() || info.isDir()) {
        showWindowFor(path);
        return;
    }
    const QString file = info.absoluteFilePath();
    MainWindow *w = windowContaining(file, true);
    if (w) {
        w->openFileAtLine(file, line, 1);
    } else {
        w = createWindow(info.absolutePath());
        w->openFileAt(file, line);
    }
    raiseWindow(w);
}

void AppCore::openStandalone(const QString &path)
{
    purgeWindows();
    const QFileInfo info(path);
    if (path.isEmpty() || info.isDir() || !info.exists() || filekind::needsWorkspace(path)) {
        showWindowFor(path);
        return;
    }
    MainWindow *w = explorerWindow();
    if (!w)
        w = createExplorerWindow(info.absolutePath());
    w->openFile(info.absoluteFilePath());
    raiseWindow(w);
}

void AppCore::openStandaloneDialog()
{
    const QString file
        = QFileDialog::getOpenFileName(nullptr, tr("Abrir arquivo avulso"), QDir::homePath());
    if (!file.isEmpty())
        openStandalone(file);
}

void AppCore::openNewWindowDialog()
{
    const QString folder = QFileDialog::getExistingDirectory(
        nullptr, tr("Abrir pasta em nova janela"), QDir::homePath(), QFileDialog::ShowDirsOnly);
    if (folder.isEmpty())
        return;
    MainWindow *w = windowForRoot(folder, false);
    if (!w)
        w = createWindow(folder);
    raiseWindow(w);
}

void AppCore::openExplorerWindow()
{
    MainWindow *w = explorerWindow();
    if (!w)
        w = createExplorerWindow(QDir::homePath());
    w->showExplorerHome();
    raiseWindow(w);
}

void AppCore::openDefaultWindow()
{
    purgeWindows();
    if (m_windows.isEmpty() && AppConfig::instance().startupRestore == 1 && restoreLastSession())
        return;
    showWindowFor(QString());
}

void AppCore::saveOpenWindows(MainWindow *excluded)
{
    purgeWindows();
    openwindows::Record record;
    for (const auto &w : std::as_const(m_windows)) {
        if (w == excluded || !w->isVisible())
            continue;
        if (w->isExplorer())
            record.standalone = true;
        else if (!w->rootPath().isEmpty())
            record.folders << QDir(w->rootPath()).absolutePath();
    }
    Store::instance().setValue(QLatin1String(openwindows::storeKey),
                               openwindows::serialize(record));
}

bool AppCore::restoreLastSession()
{
    const openwindows::Record stored = openwindows::parse(
        Store::instance().value(QLatin1String(openwindows::storeKey)).toString());
    const openwindows::Record record = openwindows::sanitize(
        stored, [](const QString &folder) { return QDir(folder).exists(); });
    if (record.folders.isEmpty() && !record.standalone)
        return false;
    MainWindow *last = nullptr;
    int counter = 0;
    for (const QString &folder : record.folders) {
        if (MainWindow *w = windowForRoot(folder, true)) {
            last = w;
            continue;
        }
        last = createWindow(folder);
        cascadeWindow(last, counter);
        ++counter;
    }
    if (record.standalone) {
        MainWindow *explorer = explorerWindow();
        if (!explorer) {
            explorer = createExplorerWindow(QDir::homePath());
            cascadeWindow(explorer, counter);
        }
        if (!last)
            last = explorer;
    }
    if (!last)
        return false;
    raiseWindow(last);
    return true;
}

void AppCore::cascadeWindow(QWidget *window, int index)
{
    if (!window || index <= 0)
        return;
    if (window->isMaximized())
        window->showNormal();
    const QScreen *screen = window->screen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    QPoint topLeft
        = window->frameGeometry().topLeft() + QPoint(kCascadeStep * index, kCascadeStep * index);
    if (!available.isNull() && !available.contains(topLeft))
        topLeft = available.topLeft() + QPoint(kCascadeStep, kCascadeStep);
    window->move(topLeft);
}

QString AppCore::standaloneTabsLabel(int count)
{
    if (count <= 0)
        return tr("Arquivos avulsos");
    return tr("Arquivos avulsos (%n aba(s))", nullptr, count);
}

void AppCore::quitApp()
{
    m_quitting = true;
    saveOpenWindows(nullptr);
    const QList<QPointer<MainWindow>> copy = m_windows;
    MainWindow *refused = nullptr;
    for (const auto &w : copy) {
        if (!w)
            continue;
        if (!w->close()) {
            refused = w;
            break;
        }
    }
    if (!refused) {
        if (m_tray && m_tray->icon())
            m_tray->icon()->hide();
        QCoreApplication::quit();
        return;
    }
    m_quitting = false;
    saveOpenWindows(nullptr);
    raiseWindow(refused);
}

// ---- quit

void AppCore::endSession()
{
    m_quitting = true;
    // The windows stay open so the stored window list stays, but each one's tabs and panes
    // must be on disk before the process goes.
    for (MainWindow *window : windows()) {
        if (window)
            window->saveSession();
    }
    QCoreApplication::exit(0);
}

void AppCore::cleanUpOnQuit()
{
    if (m_cleanedUp)
        return;
    m_cleanedUp = true;
    // A pending delayed save of the sticky notes is written before the store closes.
    if (m_stickyNotes)
        m_stickyNotes->flush();
    pendingservices::quitServices();
    workspacefiles::setFileWrittenHook({});
    // Background jobs get a bounded moment to finish their writes.
    QElapsedTimer waited;
    waited.start();
    while (inflight::running() >= 1 && waited.elapsed() < 3000)
        QThread::msleep(5);
    // Connected to the quit before the activity feed was: its delayed write goes first.
    ActivityCenter::instance()->flushFeed();
    LocalHistory::closeInstance();
    Store::instance().close();
}
