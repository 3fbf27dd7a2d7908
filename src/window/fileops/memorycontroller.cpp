#include "window/fileops/memorycontroller.h"

#include "app/config/appconfig.h"
#include "app/files/filekind.h"
#include "app/files/pathutil.h"
#include "app/runtime/askaction.h"
#include "app/text/textcodec.h"
#include "app/text/textpatch.h"
#include "codeintel/text/textmerge.h"
#include "git/diskconflictbar.h"
#include "platform/pathcase.h"
#include "window/history/localhistory.h"

#include <QBoxLayout>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>

namespace {

constexpr int StatusMs = 4000;
constexpr int ChangeDelayMs = 300;
constexpr int MissingDelayMs = 800;
constexpr int BusyRetryMs = 1000;
constexpr qint64 FreshStampMs = 3000;
constexpr qint64 QuietSnapshotAgeMs = 600000;
constexpr int IdleCheckMs = 60000;

QString fileNameOf(const QString &path)
{
    return QFileInfo(path).fileName();
}

QString toLf(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

bool isTextKind(MemoryHost::PageKind kind)
{
    return kind == MemoryHost::PageKind::Code || kind == MemoryHost::PageKind::Note;
}

} // namespace

MemoryController::MemoryController(MemoryHost *host,
                                   QObject *parent,
                                   LocalHistory *history,
                                   AppConfig *config)
    : QObject(parent)
    , m_host(host)
    , m_history(history ? history : &LocalHistory::instance())
    , m_config(config ? config : &AppConfig::instance())
    , m_clock([] { return QDateTime::currentDateTime(); })
{
    QWidget *window = m_host->hostWindow();
    m_watcher = new QFileSystemWatcher(window);
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, &MemoryController::onFileChanged);

    m_autosaveTimer = new QTimer(window);
    connect(m_autosaveTimer, &QTimer::timeout, this, &MemoryController::autosaveVisibleTabs);
    m_idleTimer = new QTimer(window);
    m_idleTimer->setInterval(IdleCheckMs);
    connect(m_idleTimer, &QTimer::timeout, this, &MemoryController::releaseIdleTabs);
    m_idleTimer->start();
    applyAutosaveSettings();
}

MemoryController::~MemoryController()
{
    // The timers belong to the window, which may outlive this controller.
    delete m_autosaveTimer;
    delete m_idleTimer;
    delete m_watcher;
}

void MemoryController::setClock(std::function<QDateTime()> clock)
{
    m_clock = std::move(clock);
}

bool MemoryController::hasConflictBar(const QString &path) const
{
    return !m_bars.value(pathutil::cleanAbsolute(path)).isNull();
}

MemoryController::DiskStamp MemoryController::stampOf(const QString &path)
{
    DiskStamp s;
    s.path = pathutil::cleanAbsolute(path);
    const QFileInfo info(path);
    if (info.exists()) {
        s.modified = info.lastModified().toMSecsSinceEpoch();
        s.size = info.size();
    }
    return s;
}

// ---- finding and watching

QWidget *MemoryController::findOpenTab(const QString &path, QTabWidget **tabs, bool includeUnloaded)
{
    const QString wanted = pathutil::cleanAbsolute(path);
    if (wanted.isEmpty())
        return nullptr;
    const QList<QTabWidget *> widgets = m_host->allTabWidgets();
    for (QTabWidget *widget : widgets) {
        for (int i = 0; i < widget->count(); ++i) {
            QWidget *page = widget->widget(i);
            if (!includeUnloaded && m_host->kindOf(page) == MemoryHost::PageKind::Placeholder)
                continue;
            const QString own = m_host->filePathOf(page);
            if (own.isEmpty() || !pathcase::sameName(pathutil::cleanAbsolute(own), wanted))
                continue;
            if (tabs)
                *tabs = widget;
            return page;
        }
    }
    return nullptr;
}

QTabWidget *MemoryController::paneOf(QWidget *page)
{
    const QList<QTabWidget *> widgets = m_host->allTabWidgets();
    for (QTabWidget *widget : widgets) {
        if (widget->indexOf(page) >= 0)
            return widget;
    }
    return nullptr;
}

void MemoryController::watch(const QString &path)
{
    const QString p = pathutil::cleanAbsolute(path);
    if (p.isEmpty())
        return;
    if (!m_watcher->files().contains(p) && QFileInfo::exists(p))
        m_watcher->addPath(p);
}

void MemoryController::forgetPath(const QString &path)
{
    const QString p = pathutil::cleanAbsolute(path);
    if (p.isEmpty() || findOpenTab(p, nullptr, true))
        return;
    if (m_watcher->files().contains(p))
        m_watcher->removePath(p);
    m_deletedPrompts.remove(p);
    m_pendingChecks.remove(p);
    m_stamps.remove(p);
    hideConflictBar(p);
}

QStringList MemoryController::unwatchFolder(const QString &folder)
{
    if (folder.isEmpty())
        return {};
    const QString prefix = pathutil::cleanAbsolute(folder) + QLatin1Char('/');
    QStringList inside;
    const QStringList files = m_watcher->files();
    for (const QString &file : files) {
        if (pathutil::cleanAbsolute(file).startsWith(prefix, pathcase::sensitivity()))
            inside << file;
    }
    if (!inside.isEmpty())
        m_watcher->removePaths(inside);
    return inside;
}

// ---- noticing a change

void MemoryController::onFileChanged(const QString &path)
{
    const QString p = pathutil::cleanAbsolute(path);
    if (m_deletedPrompts.contains(p))
        return;
    if (QFileInfo::exists(p)) {
        watch(p);
        scheduleCheck(p, ChangeDelayMs);
        return;
    }
    if (m_pendingMissing.contains(p))
        return;
    m_pendingMissing.insert(p);
    // Editors that save by deleting and writing anew come back within this pause.
    QTimer::singleShot(MissingDelayMs, this, [this, p] {
        m_pendingMissing.remove(p);
        if (!QFileInfo::exists(p)) {
            handleDeletedFile(p);
        } else {
            watch(p);
            onFileChanged(p);
        }
    });
}

void MemoryController::scheduleCheck(const QString &path, int delayMs)
{
    if (!m_checkTimer) {
        m_checkTimer = new QTimer(this);
        m_checkTimer->setSingleShot(true);
        connect(m_checkTimer, &QTimer::timeout, this, &MemoryController::runPendingChecks);
    }
    m_pendingChecks.insert(pathutil::cleanAbsolute(path));
    m_checkTimer->start(delayMs);
}

void MemoryController::runPendingChecks()
{
    const QSet<QString> paths = std::exchange(m_pendingChecks, {});
    for (const QString &path : paths) {
        if (checkBeforeSave(path) == DiskCheck::Busy)
            scheduleCheck(path, BusyRetryMs);
    }
}

void MemoryController::rememberStamp(const DiskStamp &stamp)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // A file written in the last seconds may change again within the same clock tick.
    if (stamp.modified >= 0 && stamp.modified < now - FreshStampMs)
        m_stamps.insert(stamp.path, stamp);
    else
        m_stamps.remove(stamp.path);
}

bool MemoryController::readDiskText(QWidget *page, const QString &path, QString *text)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    const int current = m_host->encodingOf(page);
    *text = textcodec::makeDecoder(current).decode(bytes);
    // After "Converter para" the tab's encoding is the one the next save writes, not the one
    // on disk: an untouched file must not look changed only because it is read in the new one.
    const QString base = toLf(m_host->diskText(page));
    if (toLf(*text) == base)
        return true;
    QString detected;
    TextFileFormat format;
    if (textcodec::decode(bytes, &detected, &format) && toLf(detected) == base) {
        *text = detected;
        return true;
    }
    for (const int other : {int(QStringConverter::System), int(QStringConverter::Utf8)}) {
        if (other == current)
            continue;
        const QString decoded = textcodec::makeDecoder(other).decode(bytes);
        if (toLf(decoded) == base) {
            *text = decoded;
            return true;
        }
    }
    return true;
}

namespace {

// The stored caret, anchor and first line were measured on the text before the reload: move
// them past the changed stretch so that a change above leaves them on their own line. Code
// editors count UTF-8 bytes, note editors characters of the LF text.
void followChange(bool bytes, const QString &before, const QString &after, QJsonObject *state)
{
    const textpatch::Span span = textpatch::changedSpan(before, after);
    if (span.removed == 0 && span.inserted == 0)
        return;
    const QByteArray beforeUtf8 = bytes ? before.toUtf8() : QByteArray();
    const auto toChars = [&](qint64 position) -> qsizetype {
        if (!bytes)
            return qBound<qsizetype>(0, position, before.size());
        return QString::fromUtf8(beforeUtf8.left(qBound<qint64>(0, position, beforeUtf8.size())))
            .size();
    };
    const auto fromChars = [&](qsizetype position) -> qint64 {
        position = qBound<qsizetype>(0, position, after.size());
        return bytes ? after.left(position).toUtf8().size() : position;
    };
    for (const QString &key : {QStringLiteral("caret"), QStringLiteral("anchor")}) {
        if (!state->contains(key))
            continue;
        const auto position = qint64(state->value(key).toDouble(-1));
        if (position < 0)
            continue;
        state->insert(key, double(fromChars(textpatch::mapPosition(span, toChars(position)))));
    }
    const QString firstLineKey = QStringLiteral("firstLine");
    if (state->contains(firstLineKey)) {
        const auto firstLine = qint64(state->value(firstLineKey).toDouble(0));
        const qint64 startLine = before.left(span.start).count(QLatin1Char('\n'));
        const qint64 delta = after.mid(span.start, span.inserted).count(QLatin1Char('\n'))
                             - before.mid(span.start, span.removed).count(QLatin1Char('\n'));
        if (firstLine > startLine)
            state->insert(firstLineKey, double(qMax<qint64>(0, firstLine + delta)));
    }
}

} // namespace

void MemoryController::reloadKeepingView(QWidget *page)
{
    QJsonObject state = m_host->viewState(page);
    const bool code = m_host->kindOf(page) == MemoryHost::PageKind::Code;
    const QString before = m_host->currentText(page);
    m_host->reloadFromDisk(page);
    const QString after = m_host->currentText(page);
    if (code)
        followChange(true, before, after, &state);
    else
        followChange(false, toLf(before), toLf(after), &state);
    m_host->applyViewState(page, state);
}

// ---- the check before every save

MemoryController::DiskCheck MemoryController::checkBeforeSave(const QString &path)
{
    const QString p = pathutil::cleanAbsolute(path);
    QWidget *page = findOpenTab(p, nullptr, true);
    if (!page)
        return DiskCheck::NoFileTab;
    const MemoryHost::PageKind kind = m_host->kindOf(page);
    if (kind == MemoryHost::PageKind::Canvas)
        return checkCanvasBeforeSave(page, p);
    if (!isTextKind(kind))
        return DiskCheck::NoFileTab;
    if (kind == MemoryHost::PageKind::Code && m_host->isMonitoring(page))
        return DiskCheck::Proceed;
    if (kind == MemoryHost::PageKind::Note && m_host->isBlockEditing(page))
        return DiskCheck::Busy;

    const DiskStamp stamp = stampOf(p);
    const auto known = m_stamps.constFind(p);
    if (known != m_stamps.constEnd() && *known == stamp && !m_bars.contains(p))
        return DiskCheck::Proceed;

    QString diskRaw;
    if (!readDiskText(page, p, &diskRaw))
        return DiskCheck::Proceed;
    const QString mineRaw = m_host->currentText(page);
    const QString disk = toLf(diskRaw);
    const QString mine = toLf(mineRaw);
    const QString base = toLf(m_host->diskText(page));
    const QString name = fileNameOf(p);

    if (disk == mine) {
        m_host->setDiskText(page, mineRaw);
        hideConflictBar(p);
        rememberStamp(stamp);
        return DiskCheck::Proceed;
    }
    if (base == disk) {
        rememberStamp(stamp);
        return DiskCheck::Proceed;
    }
    if (base == mine) {
        reloadKeepingView(page);
        watch(p);
        hideConflictBar(p);
        rememberStamp(stamp);
        m_host->notifyReloaded(p);
        m_host->showStatus(tr("\"%1\" mudou fora do Orvelle e foi recarregado").arg(name),
                           StatusMs);
        return DiskCheck::Reloaded;
    }

    const textmerge::Result merge = textmerge::merge(base, mine, disk);
    if (merge.ok && merge.clean) {
        QString merged = merge.text;
        if (kind == MemoryHost::PageKind::Code && mineRaw.contains(QLatin1String("\r\n")))
            merged.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
        m_host->applyMergedText(page, merged);
        m_host->setDiskText(page, disk);
        hideConflictBar(p);
        rememberStamp(stamp);
        m_host->notifyReloaded(p);
        m_host->showStatus(tr("\"%1\" mudou fora do Orvelle e foi mesclado com as suas alterações "
                              "(Ctrl+Z desfaz)")
                               .arg(name),
                           StatusMs);
        return DiskCheck::Merged;
    }
    m_stamps.remove(p);
    showConflictBar(page, p);
    return DiskCheck::Conflict;
}

MemoryController::DiskCheck MemoryController::checkCanvasBeforeSave(QWidget *page,
                                                                    const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return DiskCheck::Proceed;
    if (file.readAll() == m_host->canvasDiskBytes(page)) {
        hideConflictBar(path);
        return DiskCheck::Proceed;
    }
    if (m_host->isModified(page)) {
        showConflictBar(page, path);
        return DiskCheck::Conflict;
    }
    m_host->reloadFromDisk(page);
    watch(path);
    hideConflictBar(path);
    m_host->showStatus(tr("\"%1\" mudou fora do Orvelle e foi recarregado").arg(fileNameOf(path)),
                       StatusMs);
    return DiskCheck::Reloaded;
}

bool MemoryController::checkFileBeforeWrite(const QString &path)
{
    if (path.isEmpty())
        return true;
    const DiskCheck check = checkBeforeSave(path);
    if (check == DiskCheck::Conflict || check == DiskCheck::Busy) {
        m_host->showStatus(tr("Não gravado: \"%1\" mudou fora do Orvelle nas mesmas linhas — "
                              "escolha na faixa da aba")
                               .arg(fileNameOf(path)),
                           StatusMs);
        return false;
    }
    return true;
}

// ---- the conflict bar and its three ways out

void MemoryController::showConflictBar(QWidget *page, const QString &path)
{
    QPointer<DiskConflictBar> bar = m_bars.value(path);
    if (!bar) {
        bar = new DiskConflictBar(page);
        if (auto *box = qobject_cast<QBoxLayout *>(page->layout())) {
            QWidget *editor = m_host->editorWidgetOf(page);
            const int at = editor ? box->indexOf(editor) : -1;
            box->insertWidget(at >= 0 ? at + 1 : 0, bar);
        }
        connect(
            bar, &DiskConflictBar::compareRequested, this, [this, path] { compareWithDisk(path); });
        connect(bar, &DiskConflictBar::takeDiskRequested, this, [this, path] {
            takeDiskVersion(path);
        });
        connect(
            bar, &DiskConflictBar::keepMineRequested, this, [this, path] { keepMyVersion(path); });
        m_bars.insert(path, bar);
    }
    bar->setFileName(fileNameOf(path));
    bar->show();
}

void MemoryController::hideConflictBar(const QString &path)
{
    const QPointer<DiskConflictBar> bar = m_bars.take(path);
    if (bar) {
        bar->hide();
        bar->deleteLater();
    }
}

void MemoryController::compareWithDisk(const QString &path)
{
    const QString p = pathutil::cleanAbsolute(path);
    QWidget *page = findOpenTab(p, nullptr, true);
    if (!page)
        return;
    const MemoryHost::PageKind kind = m_host->kindOf(page);
    QString disk;
    if (kind == MemoryHost::PageKind::Canvas) {
        QFile file(p);
        if (!file.open(QIODevice::ReadOnly))
            return;
        disk = QString::fromUtf8(file.readAll());
    } else if (isTextKind(kind)) {
        if (!readDiskText(page, p, &disk))
            return;
    } else {
        return;
    }
    const QString name = fileNameOf(p);
    m_host->openDiff(m_host->currentText(page),
                     tr("%1 (sua versão)").arg(name),
                     disk,
                     tr("%1 (no disco)").arg(name));
}

void MemoryController::takeDiskVersion(const QString &path)
{
    const QString p = pathutil::cleanAbsolute(path);
    QWidget *page = findOpenTab(p, nullptr, true);
    if (!page)
        return;
    const MemoryHost::PageKind kind = m_host->kindOf(page);
    if (kind != MemoryHost::PageKind::Canvas && !isTextKind(kind))
        return;
    if (kind == MemoryHost::PageKind::Canvas)
        m_host->commitEdit(page);
    const QString mine = m_host->currentText(page);
    // Say that the text is in the history only when it is there.
    const bool kept
        = m_history->record(p, mine)
          || (m_history->latestSnapshot(p).id != 0
              && m_history->snapshotText(m_history->latestSnapshot(p).id) == toLf(mine));
    if (kind == MemoryHost::PageKind::Canvas) {
        m_host->reloadFromDisk(page);
    } else {
        reloadKeepingView(page);
    }
    watch(p);
    hideConflictBar(p);
    if (kind != MemoryHost::PageKind::Canvas)
        m_host->notifyReloaded(p);
    m_host->showStatus(kept ? tr("A aba voltou ao que está no disco; o seu texto ficou no "
                                 "histórico local")
                            : tr("A aba voltou ao que está no disco; o seu texto não pôde ir "
                                 "para o histórico local (Ctrl+Z o traz de volta)"),
                       StatusMs);
}

void MemoryController::keepMyVersion(const QString &path)
{
    const QString p = pathutil::cleanAbsolute(path);
    QPointer<QWidget> page = findOpenTab(p, nullptr, true);
    if (!page || m_host->filePathOf(page).isEmpty())
        return;
    const QString name = fileNameOf(p);
    const bool preserved = preserveDiskVersion(p);
    if (!preserved) {
        QMessageBox *box = askaction::makeBox(
            m_host->hostWindow(),
            tr("Manter a minha versão"),
            tr("A versão de \"%1\" que está no disco não pôde ir para o histórico "
               "local (passa de 1 MB ou não foi lida). Gravar a sua por cima a perde "
               "sem volta. Gravar mesmo assim?")
                .arg(name),
            tr("Gravar a minha"),
            askaction::Destructive,
            QMessageBox::Warning);
        if (!askaction::exec(box)) {
            m_host->showStatus(tr("Nada foi gravado; o arquivo do disco continua como está"),
                               StatusMs);
            return;
        }
        if (!page)
            return;
    }
    QString error;
    if (!m_host->save(page, &error)) {
        m_host->showStatus(error.isEmpty() ? tr("Falha ao salvar")
                                           : tr("Falha ao salvar: %1").arg(error),
                           StatusMs);
        return;
    }
    watch(p);
    hideConflictBar(p);
    m_host->runAfterSaveHooks(p, true);
    m_host->showStatus(preserved ? tr("A sua versão foi gravada por cima; a do disco ficou no "
                                      "histórico local")
                                 : tr("A sua versão foi gravada por cima"),
                       StatusMs);
}

// ---- a file that disappeared

void MemoryController::handleDeletedFile(const QString &path)
{
    const QString p = pathutil::cleanAbsolute(path);
    if (m_deletedPrompts.contains(p))
        return;
    QPointer<QWidget> page = findOpenTab(p, nullptr, true);
    if (!page)
        return;
    const MemoryHost::PageKind kind = m_host->kindOf(page);
    if (!(kind == MemoryHost::PageKind::Note
          || (kind == MemoryHost::PageKind::Code && !m_host->isMonitoring(page))))
        return;

    const QString name = fileNameOf(p);
    m_deletedPrompts.insert(p);
    QMessageBox box(QMessageBox::Warning,
                    tr("Arquivo removido do disco"),
                    tr("O arquivo \"%1\" foi apagado ou movido para fora do Orvelle.").arg(name),
                    QMessageBox::NoButton,
                    m_host->hostWindow());
    box.setInformativeText(tr("O conteúdo continua aberto na aba. O que deseja fazer?"));
    QPushButton *saveBack = box.addButton(tr("Salvar de volta"), QMessageBox::AcceptRole);
    QPushButton *keep = box.addButton(tr("Manter no editor"), QMessageBox::ActionRole);
    QPushButton *discard
        = box.addButton(tr("Fechar aba e descartar"), QMessageBox::DestructiveRole);
    box.setDefaultButton(keep);
    box.exec();
    m_deletedPrompts.remove(p);

    // The nested event loop may have closed or moved the tab.
    if (!page || findOpenTab(p, nullptr, true) != page || !paneOf(page))
        return;
    QAbstractButton *chosen = box.clickedButton();
    if (chosen == saveBack) {
        QString error;
        if (m_host->save(page, &error)) {
            watch(p);
            m_host->runAfterSaveHooks(p, true);
            m_host->showStatus(tr("Salvo de volta: %1").arg(name), StatusMs);
            return;
        }
        // The file is gone and the text is only in the tab: it must stay marked unsaved.
        m_host->setModified(page, true);
        m_host->showStatus(error.isEmpty()
                               ? tr("Falha ao salvar de volta: %1").arg(name)
                               : tr("Falha ao salvar de volta: %1 (%2)").arg(name, error),
                           StatusMs);
        return;
    }
    if (chosen == discard) {
        m_host->closeTabsUnder(p);
        return;
    }
    m_host->setModified(page, true);
    m_host->showStatus(tr("Mantido no editor (não salvo): %1").arg(name), StatusMs);
}

// ---- snapshots around a save

bool MemoryController::snapshotBeforeSave(const QString &path)
{
    QWidget *page = findOpenTab(path, nullptr, true);
    const int encoding = page && isTextKind(m_host->kindOf(page)) ? m_host->encodingOf(page) : -1;
    bool read = false;
    const QString text = LocalHistory::readFileText(path, &read, encoding);
    return read && m_history->record(path, text);
}

void MemoryController::ensureFirstSnapshot(const QString &path)
{
    if (!path.isEmpty() && m_history->latestSnapshot(path).id == 0)
        snapshotBeforeSave(path);
}

bool MemoryController::preserveDiskVersion(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return true;
    QWidget *page = findOpenTab(path, nullptr, true);
    const int encoding = page && isTextKind(m_host->kindOf(page)) ? m_host->encodingOf(page) : -1;
    bool read = false;
    const QString text = LocalHistory::readFileText(path, &read, encoding);
    if (!read)
        return false;
    if (m_history->record(path, text))
        return true;
    const LocalHistory::Version newest = m_history->latestSnapshot(path);
    bool ok = false;
    return newest.id != 0 && m_history->snapshotText(newest.id, &ok) == text && ok;
}

// ---- autosave

void MemoryController::applyAutosaveSettings()
{
    m_autosaveTimer->setInterval(m_config->autosaveSeconds * 1000);
    if (m_config->autosaveEnabled)
        m_autosaveTimer->start();
    else
        m_autosaveTimer->stop();
}

void MemoryController::autosaveVisibleTabs()
{
    const QList<QTabWidget *> widgets = m_host->allTabWidgets();
    for (QTabWidget *widget : widgets)
        saveView(widget->currentWidget(), false);
}

bool MemoryController::saveView(QWidget *page, bool explicitSave)
{
    if (!explicitSave && !m_config->autosaveEnabled)
        return true;
    if (!page)
        return true;
    const MemoryHost::PageKind kind = m_host->kindOf(page);
    const QString path = m_host->filePathOf(page);
    const bool present = !path.isEmpty() && QFileInfo::exists(path);
    auto blockedByDisk = [&] {
        if (m_bars.contains(pathutil::cleanAbsolute(path)))
            return true;
        const DiskCheck check = checkBeforeSave(path);
        return check == DiskCheck::Conflict || check == DiskCheck::Busy
               || !m_host->isModified(page);
    };
    QString error;

    switch (kind) {
    case MemoryHost::PageKind::Code:
    case MemoryHost::PageKind::Note:
        // Autosave just waits; an asked-for save that wrote nothing must say so.
        if (!m_host->isModified(page))
            return true;
        if (!present)
            return !explicitSave;
        if (kind == MemoryHost::PageKind::Note && m_host->isBlockEditing(page))
            return !explicitSave;
        if (blockedByDisk())
            return !explicitSave || !m_host->isModified(page);
        ensureFirstSnapshot(path);
        if (!m_host->save(page, &error))
            return false;
        break;
    case MemoryHost::PageKind::LargeFile:
    case MemoryHost::PageKind::HttpTest:
        trackView(page);
        if (!m_host->isModified(page) || !present)
            return true;
        if (kind == MemoryHost::PageKind::HttpTest && !explicitSave
            && m_host->quietSaveRefused(page))
            return true;
        if (!stampUnchanged(page, path))
            return true;
        if (!m_host->save(page, &error))
            return false;
        rememberViewStamp(page, path);
        break;
    case MemoryHost::PageKind::Canvas:
        if (!m_host->isModified(page))
            return true;
        if (!present)
            return !explicitSave;
        if (!explicitSave && m_host->isEditingInPlace(page))
            return true;
        if (blockedByDisk())
            return !explicitSave || !m_host->isModified(page);
        if (!m_host->save(page, &error))
            return false;
        break;
    case MemoryHost::PageKind::Notebook:
        if (!m_host->isModified(page))
            return true;
        if (!m_host->save(page, &error))
            return false;
        break;
    default:
        return true;
    }

    m_host->runAfterSaveHooks(path, explicitSave);
    if (isTextKind(kind)) {
        const LocalHistory::Version newest = m_history->latestSnapshot(path);
        const bool recent = newest.id != 0
                            && QDateTime::currentMSecsSinceEpoch() - newest.ts < QuietSnapshotAgeMs;
        if (explicitSave || !recent)
            snapshotBeforeSave(path);
    }
    return true;
}

bool MemoryController::stampUnchanged(QWidget *page, const QString &path)
{
    const auto it = m_viewStamps.constFind(page);
    if (it == m_viewStamps.constEnd() || it->path != pathutil::cleanAbsolute(path)
        || stampOf(path) == *it)
        return true;
    m_host->showStatus(tr("\"%1\" mudou fora do Orvelle: o auto-salvar não gravou por cima "
                          "(Ctrl+S grava a sua versão)")
                           .arg(fileNameOf(path)),
                       StatusMs);
    return false;
}

void MemoryController::trackView(QWidget *page)
{
    if (!page)
        return;
    const MemoryHost::PageKind kind = m_host->kindOf(page);
    if (kind != MemoryHost::PageKind::LargeFile && kind != MemoryHost::PageKind::HttpTest)
        return;
    const QString path = m_host->filePathOf(page);
    if (path.isEmpty() || m_host->isModified(page))
        return;
    const auto it = m_viewStamps.constFind(page);
    if (it == m_viewStamps.constEnd() || it->path != pathutil::cleanAbsolute(path))
        rememberViewStamp(page, path);
}

void MemoryController::rememberViewStamp(QWidget *page, const QString &path)
{
    if (!page || path.isEmpty())
        return;
    if (!m_viewStamps.contains(page)) {
        connect(page, &QObject::destroyed, this, [this, page] { m_viewStamps.remove(page); });
    }
    m_viewStamps.insert(page, stampOf(path));
}

void MemoryController::rememberAfterSave(QWidget *page)
{
    if (!page)
        return;
    const MemoryHost::PageKind kind = m_host->kindOf(page);
    if (kind != MemoryHost::PageKind::LargeFile && kind != MemoryHost::PageKind::HttpTest)
        return;
    rememberViewStamp(page, m_host->filePathOf(page));
}

// ---- current page and last use

void MemoryController::onCurrentTabChanged(QWidget *newPage)
{
    if (m_current && m_current != newPage) {
        QWidget *left = m_current;
        saveView(left, false);
        m_lastUsed.insert(left, m_clock());
    }
}

void MemoryController::onTabActivated(QWidget *page)
{
    m_current = page;
    if (!page)
        return;
    m_lastUsed.remove(page);
    trackView(page);
}

void MemoryController::setCurrentView(QWidget *page)
{
    m_current = page;
}

void MemoryController::forgetView(QWidget *page)
{
    m_lastUsed.remove(page);
    if (m_current == page || (m_current.isNull() && !page))
        m_current = nullptr;
}

// ---- release of idle tabs

void MemoryController::releaseIdleTabs()
{
    if (!m_config->tabReleaseEnabled)
        return;
    pruneLastUsed();
    const QList<QTabWidget *> widgets = m_host->allTabWidgets();
    for (QTabWidget *widget : widgets)
        releaseIdleTabsIn(widget);
}

void MemoryController::pruneLastUsed()
{
    QSet<QWidget *> pages;
    const QList<QTabWidget *> widgets = m_host->allTabWidgets();
    for (QTabWidget *widget : widgets) {
        for (int i = 0; i < widget->count(); ++i)
            pages.insert(widget->widget(i));
    }
    for (auto it = m_lastUsed.begin(); it != m_lastUsed.end();) {
        if (pages.contains(it.key()))
            ++it;
        else
            it = m_lastUsed.erase(it);
    }
}

void MemoryController::releaseIdleTabsIn(QTabWidget *tabs)
{
    const qint64 idleSeconds = qint64(m_config->tabReleaseMinutes) * 60;
    const QDateTime now = m_clock();
    QWidget *current = tabs->currentWidget();
    for (int i = 0; i < tabs->count(); ++i) {
        QWidget *page = tabs->widget(i);
        if (page == current || m_host->kindOf(page) == MemoryHost::PageKind::Placeholder
            || m_host->isPinned(tabs, i))
            continue;
        const QString key = m_host->documentPathOf(page);
        if (key.isEmpty() || (!filekind::isGraphPath(key) && !QFileInfo::exists(key)))
            continue;
        if (!m_host->featureEnabledFor(key))
            continue;
        const auto used = m_lastUsed.constFind(page);
        if (used == m_lastUsed.constEnd()) {
            m_lastUsed.insert(page, now);
            continue;
        }
        if (used->secsTo(now) < idleSeconds)
            continue;
        saveView(page, false);
        if (m_host->isModified(page) || m_host->keepLoaded(page))
            continue;
        QWidget *placeholder = m_host->releasePage(tabs, i, key, m_host->viewState(page));
        if (!placeholder)
            continue;
        m_lastUsed.remove(page);
        if (m_current == page)
            m_current = placeholder;
        page->deleteLater();
    }
}
