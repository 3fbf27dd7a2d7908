// The daily-notes folder and what the program sends to the daily note: today's note, charts,
// images and tables from views, sticky notes, chat passages and quick captures.

#include "app/core/appcore.h"

#include "academic/dailynotes/dailynote.h"
#include "app/config/appconfig.h"
#include "app/core/notices/servicenotices.h"
#include "app/core/pendingservices.h"
#include "app/files/fileio.h"
#include "app/files/notefiles.h"
#include "app/runtime/inflight.h"
#include "app/store/apppaths.h"
#include "app/store/store.h"
#include "capture/quickcapture/quickcapturepopup.h"
#include "window/mainwindow.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace {

constexpr char kAdoptedKey[] = "dailyNotesRoot/adopted";
constexpr char kLastFolderKey[] = "lastFolder";
constexpr char kNotesSettings[] = "orvelle://settings/notes";
constexpr char kGeneralSettings[] = "orvelle://settings/general";

bool isExistingFolder(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

QString dailySubfolder()
{
    return AppConfig::instance().dailyNotesFolder;
}

} // namespace

// ---- the folder rule

DailyRootChoice AppCore::dailyRootFor(MainWindow *window) const
{
    DailyRootChoice choice;
    if (window) {
        const QString own = pendingservices::workspaceDailyRoot(window);
        if (isExistingFolder(own)) {
            choice.root = own;
            choice.fromWorkspace = true;
            choice.workspaceName = QFileInfo(QDir::cleanPath(window->rootPath())).fileName();
            return choice;
        }
    }
    const QString global = AppConfig::instance().dailyNotesRoot;
    if (isExistingFolder(global))
        choice.root = global;
    return choice;
}

DailyRootChoice AppCore::ensureDailyRoot(MainWindow *window)
{
    const DailyRootChoice first = dailyRootFor(window);
    if (!first.root.isEmpty())
        return first;
    // The question nests an event loop; the window may close meanwhile.
    QPointer<MainWindow> guard(window);
    if (askDailyRoot(window).isEmpty())
        return {};
    return dailyRootFor(guard.data());
}

QString AppCore::askDailyRoot(QWidget *parent)
{
    QPointer<QWidget> owner(parent);
    const QString proposed = QDir::toNativeSeparators(
        QDir(apppaths::documentsDir()).filePath(QStringLiteral("Orvelle")));
    QMessageBox box(QMessageBox::Question,
                    tr("Notas diárias"),
                    tr("Onde guardar suas notas diárias e capturas?"),
                    QMessageBox::NoButton,
                    parent);
    box.setObjectName(QStringLiteral("dailyRootQuestion"));
    box.setInformativeText(tr("Esta pasta vale para todo o Orvelle, em qualquer janela. Você pode "
                              "mudá-la depois em Configurações → Notas e escrita.\n\n%1")
                               .arg(proposed));
    QPushButton *use = box.addButton(tr("Usar esta pasta"), QMessageBox::AcceptRole);
    use->setObjectName(QStringLiteral("dailyRootUse"));
    QPushButton *choose = box.addButton(tr("Escolher outra…"), QMessageBox::ActionRole);
    choose->setObjectName(QStringLiteral("dailyRootChoose"));
    box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(use);
    box.exec();

    QString taken;
    if (box.clickedButton() == use) {
        taken = proposed;
    } else if (box.clickedButton() == choose) {
        taken = QFileDialog::getExistingDirectory(
            owner, tr("Pasta das notas diárias"), proposed, QFileDialog::ShowDirsOnly);
    }
    if (taken.isEmpty())
        return {};
    if (!QDir().mkpath(taken)) {
        QMessageBox::warning(
            owner,
            tr("Notas diárias"),
            tr("Não foi possível criar a pasta %1.").arg(QDir::toNativeSeparators(taken)));
        return {};
    }
    AppConfig::instance().setDailyNotesRoot(taken);
    return taken;
}

QString AppCore::configuredDailyRoot() const
{
    const QString root = AppConfig::instance().dailyNotesRoot;
    return isExistingFolder(root) ? root : QString();
}

QString AppCore::recordingsRoot() const
{
    const QString audio = AppConfig::instance().audioNotesRoot;
    if (isExistingFolder(audio))
        return audio;
    return configuredDailyRoot();
}

// ---- opening a day

void AppCore::openDailyNote(MainWindow *origin)
{
    openDailyNoteOn(QDate::currentDate(), origin);
}

void AppCore::openDailyNoteOn(const QDate &day, MainWindow *origin)
{
    const DailyRootChoice choice = ensureDailyRoot(origin);
    if (choice.root.isEmpty())
        return;
    const QString path = dailynote::ensureNote(choice.root, day, dailySubfolder());
    if (path.isEmpty())
        return;
    openFileInWorkspace(choice.root, path);
}

QString AppCore::workspaceRootForFolder(const QString &folder) const
{
    const QString clean = QDir::cleanPath(QDir::fromNativeSeparators(folder));
    QString best;
    for (const Store::RecentWorkspace &w : Store::instance().recentWorkspaces(50)) {
        const QString root = QDir::cleanPath(QDir::fromNativeSeparators(w.path));
        if (root.isEmpty() || root.size() <= best.size())
            continue;
        const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
        if (clean.compare(root, Qt::CaseInsensitive) == 0
            || clean.startsWith(prefix, Qt::CaseInsensitive))
            best = root;
    }
    return best.isEmpty() ? clean : best;
}

MainWindow *AppCore::openFileInWorkspace(const QString &folder, const QString &file)
{
    purgeWindows();
    const QString root = workspaceRootForFolder(folder);
    MainWindow *w = windowForRoot(root, true);
    if (!w)
        w = createWindow(root);
    w->openInTab(file, 0);
    w->showExplorerHome();
    w->revealFolder(QFileInfo(file).absolutePath());
    raiseWindow(w);
    return w;
}

void AppCore::adoptLegacyDailyRoot()
{
    Store &store = Store::instance();
    if (store.value(QLatin1String(kAdoptedKey)).toString() == QLatin1String("1"))
        return;
    store.setValue(QLatin1String(kAdoptedKey), QStringLiteral("1"));
    AppConfig &config = AppConfig::instance();
    if (!config.dailyNotesRoot.isEmpty())
        return;
    const QString candidate = store.value(QLatin1String(kLastFolderKey)).toString();
    if (!isExistingFolder(candidate))
        return;
    if (!dailynote::hasDatedNotes(candidate, config.dailyNotesFolder))
        return;
    config.setDailyNotesRoot(candidate);
    notify(
        tr("Notas diárias"),
        tr("Suas notas diárias agora apontam para %1. Altere em Configurações → Notas e escrita.")
            .arg(QDir::toNativeSeparators(candidate)),
        0,
        QStringLiteral("daily"),
        QLatin1String(kNotesSettings),
        tr("Abrir as Configurações"));
}

// ---- what views and panels send to today's note

void AppCore::addChartToDailyNote(const QImage &chart)
{
    saveImageToDailyNote(chart, QStringLiteral("grafico"), tr("Gráfico"));
}

void AppCore::addImageToDailyNote(const QImage &image)
{
    saveImageToDailyNote(image, QStringLiteral("imagem"), tr("Imagem"));
}

void AppCore::saveImageToDailyNote(const QImage &image, const QString &slug, const QString &label)
{
    if (image.isNull())
        return;
    const QString root = configuredDailyRoot();
    if (root.isEmpty()) {
        notifyWithStatus(label,
                         tr("Configure a pasta das notas diárias em Configurações → Notas e "
                            "escrita."),
                         1,
                         QStringLiteral("daily"),
                         QLatin1String(kNotesSettings),
                         tr("Abrir as Configurações"));
        return;
    }
    const QString folder = QDir(root).filePath(notefiles::attachmentsFolder(root));
    QDir().mkpath(folder); // a failure shows up as a failed save
    const QDateTime now = QDateTime::currentDateTime();
    const QString path = QDir(folder).filePath(
        QStringLiteral("%1-%2.png").arg(slug, now.toString(QStringLiteral("yyyyMMdd-HHmmsszzz"))));
    const QString subfolder = dailySubfolder();
    QPointer<AppCore> guard(this);
    const bool started = inflight::start("AppCore::saveImageToDailyNote", [=] {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        bool ok = image.save(&buffer, "PNG");
        if (ok)
            ok = fileio::saveAtomically(path, bytes);
        QMetaObject::invokeMethod(
            qApp,
            [=] {
                if (!guard)
                    return;
                if (!ok) {
                    guard->notifyWithStatus(label,
                                            tr("Não foi possível salvar a imagem."),
                                            2,
                                            QStringLiteral("capture"));
                    return;
                }
                const QString line = QStringLiteral("![](%1)").arg(
                    notefiles::linkTarget(QDir(root).relativeFilePath(path)));
                if (dailynote::appendEntry(root, line, now, subfolder))
                    guard->notify(
                        label, tr("Adicionado à nota do dia."), 0, QStringLiteral("daily"));
                else
                    guard->notifyWithStatus(label,
                                            tr("Não foi possível salvar na nota do dia."),
                                            2,
                                            QStringLiteral("daily"));
            },
            Qt::QueuedConnection);
    });
    if (!started)
        notifyWithStatus(
            label, tr("Não foi possível salvar a imagem."), 2, QStringLiteral("capture"));
}

void AppCore::addTableToDailyNote(const QString &markdown)
{
    const QString t = markdown.trimmed();
    if (t.isEmpty())
        return;
    QString label;
    QString body;
    if (t.startsWith(QLatin1String("```mermaid"))) {
        label = tr("Gráfico");
        body = t;
    } else if (t.startsWith(QLatin1Char('|'))) {
        label = tr("Tabela dinâmica");
        body = t;
    } else {
        const qsizetype nl = t.indexOf(QLatin1Char('\n'));
        label = (nl < 0 ? t : t.left(nl)).trimmed();
        body = nl < 0 ? QString() : t.mid(nl + 1).trimmed();
    }
    const QString root = configuredDailyRoot();
    if (root.isEmpty()) {
        notifyWithStatus(label,
                         tr("Configure a pasta das notas diárias em Configurações → Notas e "
                            "escrita."),
                         1,
                         QStringLiteral("daily"),
                         QLatin1String(kNotesSettings),
                         tr("Abrir as Configurações"));
        return;
    }
    const QString entry = label + QLatin1Char('\n') + body;
    if (dailynote::appendEntry(root, entry, QDateTime::currentDateTime(), dailySubfolder()))
        notify(label, tr("Adicionada à nota do dia."), 0, QStringLiteral("daily"));
    else
        notifyWithStatus(
            label, tr("Não foi possível salvar na nota do dia."), 2, QStringLiteral("daily"));
}

bool AppCore::sendStickyToDailyNote(const QString &text)
{
    const QString root = configuredDailyRoot();
    if (root.isEmpty()) {
        notifyWithStatus(tr("Notas Autoadesivas"),
                         tr("Configure a pasta das notas diárias em Configurações → Geral."),
                         1,
                         QStringLiteral("daily"),
                         QLatin1String(kGeneralSettings),
                         tr("Abrir as Configurações"));
        return false;
    }
    const QString subfolder = dailySubfolder();
    if (!dailynote::appendEntry(root, text, QDateTime::currentDateTime(), subfolder)) {
        notifyWithStatus(tr("Notas Autoadesivas"),
                         tr("Não foi possível salvar na nota do dia."),
                         2,
                         QStringLiteral("daily"));
        return false;
    }
    const QString name
        = QFileInfo(dailynote::notePath(root, QDate::currentDate(), subfolder)).fileName();
    notify(tr("Orvelle"), tr("Enviado para %1").arg(name), 0, QStringLiteral("daily"));
    return true;
}

void AppCore::captureChatToDailyNote(const QString &markdown, MainWindow *host)
{
    if (markdown.trimmed().isEmpty())
        return;
    QPointer<MainWindow> window(host);
    if (!window)
        window = qobject_cast<MainWindow *>(QApplication::activeWindow());
    const DailyRootChoice choice = ensureDailyRoot(window);
    if (choice.root.isEmpty())
        return;
    if (!dailynote::appendEntry(
            choice.root, markdown, QDateTime::currentDateTime(), dailySubfolder())) {
        notifyWithStatus(tr("Assistente"),
                         tr("Não foi possível gravar na nota do dia."),
                         2,
                         QStringLiteral("chat"));
        return;
    }
    const QString target = choice.fromWorkspace && !choice.workspaceName.isEmpty()
                               ? choice.workspaceName
                               : tr("Geral");
    notify(tr("Assistente"), tr("Capturado em %1").arg(target), 0, QStringLiteral("chat"));
}

// ---- quick capture

void AppCore::showQuickCapture(MainWindow *origin)
{
    const DailyRootChoice choice = ensureDailyRoot(origin);
    if (choice.root.isEmpty())
        return;
    m_quickCaptureLabel = choice.fromWorkspace && !choice.workspaceName.isEmpty()
                              ? choice.workspaceName
                              : tr("Geral");
    if (!m_quickCapture) {
        m_quickCapture = new QuickCapturePopup(choice.root);
        connect(m_quickCapture, &QuickCapturePopup::captured, this, &AppCore::onQuickCaptured);
    }
    m_quickCapture->showFor(choice.root, dailySubfolder());
}

QuickCapturePopup *AppCore::quickCapturePopup() const
{
    return m_quickCapture;
}

void AppCore::onQuickCaptured(const QString &fileName)
{
    notify(tr("Orvelle"),
           tr("Capturado em %1 — %2").arg(m_quickCaptureLabel, fileName),
           0,
           QStringLiteral("capture"));
}

// ---- connections

void AppCore::setUpDailyServices()
{
    m_operations.openDailyNoteOn = [this](const QDate &day, MainWindow *origin) {
        openDailyNoteOn(day, origin);
    };
    m_operations.showQuickCapture = [this](MainWindow *origin) {
        showQuickCapture(origin);
    };
    m_operations.resurfaceRandomNote = [this] {
        resurfaceRandomNote();
    };
    m_operations.populateOnThisDayMenu = [this](QMenu *menu) {
        populateOnThisDayMenu(menu);
    };
    if (pendingservices::hasImageTab()) {
        m_operations.captureScreenRegion = [this] {
            captureScreenRegion();
        };
    }
    m_notices->processInbox = [this](const QString &root, const QStringList &files) {
        processInbox(root, files);
    };
}

void AppCore::wireDailyWindow(MainWindow *w)
{
    connect(w, &MainWindow::requestDailyNote, this, [this, w] {
        openDailyNoteOn(QDate::currentDate(), w);
    });
    connect(w, &MainWindow::requestDailyNoteForDay, this, [this, w](const QDate &day) {
        openDailyNoteOn(day, w);
    });
    connect(w, &MainWindow::requestQuickCapture, this, [this, w] {
        if (m_operations.showQuickCapture)
            showQuickCapture(w);
    });
    connect(w, &MainWindow::requestAddChartToNote, this, &AppCore::addChartToDailyNote);
    connect(w, &MainWindow::requestAddImageToNote, this, &AppCore::addImageToDailyNote);
    connect(w, &MainWindow::requestAddTableToNote, this, &AppCore::addTableToDailyNote);
    connect(w, &MainWindow::requestResurfaceNote, this, &AppCore::resurfaceRandomNote);
    connect(w, &MainWindow::requestPopulateOnThisDay, this, &AppCore::populateOnThisDayMenu);
    connect(w, &MainWindow::requestScreenCapture, this, [this] {
        if (m_operations.captureScreenRegion)
            captureScreenRegion();
    });
    connect(w, &MainWindow::vaultRootChanged, this, [this, w] { refreshInboxWatch(w, nullptr); });
    connect(w, &QObject::destroyed, this, [this, w] {
        if (!m_quitting)
            refreshInboxWatch(nullptr, w);
    });
    refreshInboxWatch(w, nullptr);
}
