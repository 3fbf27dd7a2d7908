#include "window/fileops/fileopscontroller.h"

#include "app/files/batchrename.h"
#include "app/files/fileio.h"
#include "app/files/pathutil.h"
#include "app/files/recordfiles.h"
#include "app/files/workspacefilerules.h"
#include "app/runtime/askaction.h"
#include "app/runtime/inflight.h"
#include "canvas/jsoncanvas.h"
#include "git/nested/gitnested.h"
#include "git/ui/gituicontroller.h"
#include "platform/shell.h"
#include "window/fileops/tools/batchrenamedialog.h"
#include "window/fileops/tools/filemergedialog.h"
#include "window/fileops/tools/filesplitdialog.h"
#include "window/icons/icons.h"
#include "window/tree/filelist.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMap>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QStatusBar>
#include <QTimer>

FileOpsController::FileOpsController(const Hooks &hooks, QObject *parent)
    : QObject(parent)
    , m_hooks(hooks)
{
    // The questions a user answers; tests may put their own answers in place.
    askPasteConflict = [this](const QStringList &collisions, bool sameFolder) {
        return askPasteConflictBox(collisions, sameFolder);
    };
    askRename = [this](const QString &text) {
        return askaction::ask(m_hooks.dialogParent,
                              tr("Renomear"),
                              text,
                              tr("Renomear"),
                              askaction::Destructive,
                              QMessageBox::Warning)
               == QMessageBox::Yes;
    };
}

void FileOpsController::queueLinkRename(const QString &oldPath, const QString &newPath)
{
    const QString root = m_hooks.rootPath ? m_hooks.rootPath() : QString();
    if (root.isEmpty())
        return;
    bool wanted = false;
    const LinkRename rename = linkrewrite::makeLinkRename(root, oldPath, newPath, &wanted);
    if (!wanted)
        return;
    if (!m_pendingRenames.isEmpty() && m_pendingRoot != root)
        flushLinkRenames();
    // Renames of one turn of the event loop (a batch, a folder move) make one job.
    if (m_pendingRenames.isEmpty())
        QTimer::singleShot(0, this, &FileOpsController::flushLinkRenames);
    m_pendingRoot = root;
    m_pendingRenames << rename;
}

void FileOpsController::flushLinkRenames()
{
    if (m_pendingRenames.isEmpty())
        return;
    m_jobs << LinkScanJob{m_pendingRoot, m_pendingRenames};
    m_pendingRenames.clear();
    pumpLinkScans();
}

void FileOpsController::pumpLinkScans()
{
    if (m_scanRunning || m_jobs.isEmpty())
        return;
    const LinkScanJob job = m_jobs.takeFirst();
    m_scanRunning = true;
    QPointer<FileOpsController> self(this);
    const bool started = inflight::start("FileOpsController::pumpLinkScans", [self, job] {
        // The candidates reach the GUI thread even when the scan threw, so the queue moves on.
        struct Deliver
        {
            QPointer<FileOpsController> self;
            QList<LinkRename> renames;
            QStringList candidates;
            ~Deliver()
            {
                QMetaObject::invokeMethod(
                    qApp,
                    [self = self, renames = renames, candidates = candidates] {
                        if (self)
                            self->applyLinkRename(renames, candidates);
                        if (self) {
                            self->m_scanRunning = false;
                            self->pumpLinkScans();
                        }
                    },
                    Qt::QueuedConnection);
            }
        } deliver{self, job.renames, {}};
        deliver.candidates = linkrewrite::findCandidates(job.root, job.renames);
    });
    if (!started) {
        m_scanRunning = false;
        if (m_hooks.linksRewritten)
            m_hooks.linksRewritten(0);
    }
}

void FileOpsController::applyLinkRename(const QList<LinkRename> &renames,
                                        const QStringList &candidates)
{
    auto finished = [this](int updated) {
        if (m_hooks.linksRewritten)
            m_hooks.linksRewritten(updated);
    };
    auto unsaved = [this](const QString &path) {
        return m_hooks.hasUnsavedTab && m_hooks.hasUnsavedTab(path);
    };
    QStringList notes;
    for (const QString &path : candidates) {
        if (!unsaved(path))
            notes << path;
    }
    if (notes.isEmpty() || renames.isEmpty()) {
        finished(0);
        return;
    }
    const int n = int(notes.size());
    const bool single = renames.size() == 1;
    const QString question
        = single ? tr("%n nota(s) apontam para \"%1\".\n\nAtualizar os wikilinks delas para "
                      "\"%2\"?",
                      nullptr,
                      n)
                       .arg(renames.first().oldName, renames.first().newName)
                 : tr("%n nota(s) apontam para as %1 notas renomeadas.\n\nAtualizar os "
                      "wikilinks delas para os nomes novos?",
                      nullptr,
                      n)
                       .arg(renames.size());
    if (askaction::ask(m_hooks.dialogParent,
                       tr("Atualizar links?"),
                       question,
                       tr("Atualizar os links"),
                       askaction::Ordinary,
                       QMessageBox::Question)
        != QMessageBox::Yes) {
        finished(0);
        return;
    }
    int updated = 0;
    for (const QString &path : notes) {
        // A tab may have gained edits while the question was open.
        if (unsaved(path))
            continue;
        if (linkrewrite::rewriteNoteFile(path, renames) != linkrewrite::Rewritten)
            continue;
        ++updated;
        if (m_hooks.reloadNote)
            m_hooks.reloadNote(path);
    }
    if (m_hooks.showStatus) {
        m_hooks.showStatus(single
                               ? tr("%n link(s) atualizado(s) para \"%1\".", nullptr, updated)
                                     .arg(renames.first().newName)
                               : tr("%n nota(s) com os wikilinks atualizados para os nomes novos.",
                                    nullptr,
                                    updated),
                           5000);
    }
    finished(updated);
}

void FileOpsController::updateCanvasesAfterRename(const QString &oldPath, const QString &newPath)
{
    QString root = m_hooks.rootPath ? m_hooks.rootPath() : QString();
    if (root.isEmpty())
        return;
    root = pathutil::cleanAbsolute(root);
    const QString oldClean = pathutil::cleanAbsolute(oldPath);
    const QString newClean = pathutil::cleanAbsolute(newPath);
    if (!pathutil::isSameOrInside(oldClean, root) || !pathutil::isSameOrInside(newClean, root))
        return;
    const QString oldRel = QDir(root).relativeFilePath(oldClean);
    const QString newRel = QDir(root).relativeFilePath(newClean);
    QList<LinkRename> renames;
    bool wanted = false;
    const LinkRename rename = linkrewrite::makeLinkRename(root, oldClean, newClean, &wanted);
    if (wanted)
        renames << rename;
    QPointer<FileOpsController> self(this);
    inflight::start(
        "FileOpsController::updateCanvasesAfterRename", [self, root, oldRel, newRel, renames] {
            const QStringList canvases = quadrosDoRename(root, oldRel, newRel, renames);
            if (canvases.isEmpty())
                return;
            QMetaObject::invokeMethod(
                qApp,
                [self, root, oldRel, newRel, renames, canvases] {
                    if (self)
                        self->applyCanvasRename(root, oldRel, newRel, renames, canvases);
                },
                Qt::QueuedConnection);
        });
}

namespace {

constexpr int kMaxCanvases = 2000;

std::function<QString(const QString &)>
canvasTextRewriter(const QString &canvasPath, const QList<linkrewrite::LinkRename> &renames)
{
    if (renames.isEmpty())
        return {};
    return [canvasPath, renames](const QString &text) {
        return linkrewrite::reescreveLinks(canvasPath, text, renames);
    };
}

} // namespace

QStringList FileOpsController::quadrosDoRename(const QString &root,
                                               const QString &oldRel,
                                               const QString &newRel,
                                               const QList<LinkRename> &renames)
{
    QStringList out;
    if (root.isEmpty())
        return out;
    int examined = 0;
    QStringList folders{root};
    while (!folders.isEmpty() && examined < kMaxCanvases) {
        const QDir dir(folders.takeFirst());
        const QFileInfoList entries = dir.entryInfoList(
            QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
        for (const QFileInfo &info : entries) {
            if (info.isDir()) {
                if (!info.isSymLink() && !workspacefiles::isSkippedFolderName(info.fileName()))
                    folders << info.absoluteFilePath();
                continue;
            }
            if (!info.fileName().endsWith(QLatin1String(".canvas"), Qt::CaseInsensitive))
                continue;
            if (++examined > kMaxCanvases)
                break;
            const QString path = info.absoluteFilePath();
            jsoncanvas::Canvas canvas;
            if (!jsoncanvas::readFile(path, jsoncanvas::kMaxFileBytes, &canvas))
                continue;
            if (canvas.renamePaths(oldRel, newRel, canvasTextRewriter(path, renames), root, path)
                > 0)
                out << path;
        }
    }
    return out;
}

int FileOpsController::applyCanvasRename(const QString &root,
                                         const QString &oldRel,
                                         const QString &newRel,
                                         const QList<LinkRename> &renames,
                                         const QStringList &canvases)
{
    int updated = 0;
    for (const QString &path : canvases) {
        if (m_hooks.hasUnsavedTab && m_hooks.hasUnsavedTab(path))
            continue;
        jsoncanvas::Canvas canvas;
        if (!jsoncanvas::readFile(path, jsoncanvas::kMaxFileBytes, &canvas))
            continue;
        if (canvas.renamePaths(oldRel, newRel, canvasTextRewriter(path, renames), root, path) <= 0)
            continue;
        if (!fileio::saveAtomically(path, jsoncanvas::serialize(canvas)))
            continue;
        ++updated;
        if (m_hooks.reloadTab)
            m_hooks.reloadTab(path);
    }
    if (updated > 0 && m_hooks.showStatus)
        m_hooks.showStatus(tr("%n canvas atualizado(s) para o nome novo.", nullptr, updated), 5000);
    return updated;
}

std::function<FileOpsController::RekeyResult(const FileOpsController::RekeyPairs &,
                                             const FileOpsController::PhrasePrompt &)> &
FileOpsController::rekeyMoved()
{
    static std::function<RekeyResult(const RekeyPairs &, const PhrasePrompt &)> seam;
    return seam;
}

FileOpsController::RekeyPairs FileOpsController::transferPairs(const QStringList &sources,
                                                               const QString &folder,
                                                               const QStringList &destinations)
{
    RekeyPairs pairs;
    if (sources.isEmpty() || folder.isEmpty())
        return pairs;
    if (destinations.isEmpty()) {
        for (const QString &source : sources)
            pairs << QPair<QString, QString>{source,
                                             QDir(folder).filePath(QFileInfo(source).fileName())};
        return pairs;
    }
    // A destination the shell renamed ("nome (2).txt") goes with the first source.
    for (const QString &destination : destinations) {
        const QString name = QFileInfo(destination).fileName();
        QString source = sources.first();
        for (const QString &s : sources) {
            if (QFileInfo(s).fileName().compare(name, Qt::CaseInsensitive) == 0) {
                source = s;
                break;
            }
        }
        pairs << QPair<QString, QString>{source, destination};
    }
    return pairs;
}

void FileOpsController::rekeyAfterTransfer(const QStringList &sources,
                                           const QString &folder,
                                           const QStringList &destinations)
{
    if (sources.isEmpty() || folder.isEmpty() || !rekeyMoved())
        return;
    QWidget *parent = m_hooks.dialogParent;
    const PhrasePrompt prompt = [parent](const QString &fileName) {
        bool ok = false;
        const QString phrase = QInputDialog::getText(
            parent,
            tr("Dezav-Aruved da origem"),
            tr("\"%1\" está protegido pela Dezav-Aruved da pasta de onde veio, e ela não está "
               "cadastrada nesta máquina (ou não abriu o arquivo).\n\nDigite a Frase da pasta de "
               "origem para recifrá-lo com a Frase desta pasta:")
                .arg(fileName),
            QLineEdit::Password,
            QString(),
            &ok);
        return ok ? phrase : QString();
    };
    const RekeyResult result = rekeyMoved()(transferPairs(sources, folder, destinations), prompt);
    auto names = [](const QStringList &paths) {
        QStringList out;
        for (const QString &p : paths)
            out << QFileInfo(p).fileName();
        return out.join(QLatin1Char('\n'));
    };
    QStringList messages;
    if (result.noTargetPhrase > 0)
        messages << tr("%n item(ns) protegido(s) continua(m) com a Dezav-Aruved da pasta de "
                       "origem: a pasta de destino não tem Frase cadastrada. Configure-a (Ajuda → "
                       "Configurar Dezav-Aruved) e mova-o(s) de novo.",
                       nullptr,
                       result.noTargetPhrase);
    if (!result.openInTab.isEmpty())
        messages << tr("Abertos numa aba, não foram recifrados (feche e mova de novo):\n%1")
                        .arg(names(result.openInTab));
    if (!result.failed.isEmpty())
        messages << tr("Não foi possível recifrar com a Frase desta pasta — eles só abrem com a "
                       "Frase da pasta de origem:\n%1")
                        .arg(names(result.failed));
    if (!messages.isEmpty())
        QMessageBox::warning(parent, tr("Dezav-Aruved"), messages.join(QStringLiteral("\n\n")));
    else if (result.rekeyed > 0 && m_hooks.showStatus)
        m_hooks.showStatus(tr("%n item(ns) protegido(s) recifrado(s) com a Dezav-Aruved desta "
                              "pasta.",
                              nullptr,
                              result.rekeyed),
                           4000);
}

QStringList FileOpsController::trashPaths(const QStringList &paths)
{
    QStringList items;
    for (const QString &p : paths) {
        if (!p.isEmpty() && !QFileInfo(p).isRoot())
            items << QDir::cleanPath(QFileInfo(p).absoluteFilePath());
    }
    if (items.isEmpty())
        return {};
    const filelist::TrashResult result = filelist::moveToTrash(items);
    QStringList gone = result.trashed;
    QStringList failed;
    for (const QString &p : result.failed) {
        if (QFileInfo::exists(p) || QFileInfo(p).isSymLink())
            failed << p;
    }
    if (!failed.isEmpty()) {
        // Nothing is deleted for good without the user's word.
        QStringList names;
        for (const QString &p : failed)
            names << QFileInfo(p).fileName();
        const QString text = tr("Não foi possível enviar %n item(ns) para a Lixeira: %1\n\nApagar "
                                "definitivamente? Esta ação não pode ser desfeita.",
                                nullptr,
                                int(failed.size()))
                                 .arg(names.join(QStringLiteral(", ")));
        if (askaction::ask(m_hooks.dialogParent,
                           tr("Apagar definitivamente?"),
                           text,
                           tr("Apagar definitivamente"),
                           askaction::Destructive,
                           QMessageBox::Warning)
            == QMessageBox::Yes) {
            QStringList stillThere;
            for (const QString &p : failed) {
                const QFileInfo info(p);
                const bool ok = info.isDir() && !info.isSymLink() ? QDir(p).removeRecursively()
                                                                  : QFile::remove(p);
                if (ok)
                    gone << p;
                else
                    stillThere << QFileInfo(p).fileName();
            }
            if (!stillThere.isEmpty() && m_hooks.showStatus)
                m_hooks.showStatus(tr("Falha ao apagar: %1").arg(stillThere.join(", ")), 5000);
        }
    }
    if (m_hooks.closeTabsUnder) {
        for (const QString &p : gone)
            m_hooks.closeTabsUnder(p);
    }
    return gone;
}

void FileOpsController::copyToClipboard(const QStringList &paths, bool cut)
{
    QStringList items;
    for (const QString &p : paths) {
        if (!p.isEmpty())
            items << QFileInfo(p).absoluteFilePath();
    }
    if (items.isEmpty())
        return;
    shell::copyFilesToClipboard(items, cut);
    if (m_hooks.showStatus) {
        const int n = int(items.size());
        m_hooks.showStatus(cut ? tr("%n item(ns) recortado(s): cole com Ctrl+V.", nullptr, n)
                               : tr("%n item(ns) copiado(s): cole com Ctrl+V.", nullptr, n),
                           4000);
    }
}

int FileOpsController::askPasteConflictBox(const QStringList &collisions, bool sameFolder)
{
    QStringList names;
    for (const QString &p : collisions)
        names << QFileInfo(p).fileName();
    QString text;
    if (names.size() == 1) {
        text = tr("Já existe um item chamado \"%1\" nesta pasta.").arg(names.first());
    } else {
        text = tr("%n dos itens colados já existe(m) nesta pasta:", nullptr, int(names.size()))
               + QStringLiteral("\n\n") + names.mid(0, 5).join(QLatin1Char('\n'));
        if (names.size() > 5)
            text += QStringLiteral("\n…");
    }
    QMessageBox box(
        QMessageBox::Question, tr("Colar"), text, QMessageBox::NoButton, m_hooks.dialogParent);
    QPushButton *rename = box.addButton(tr("Colar com outro nome"), QMessageBox::AcceptRole);
    rename->setObjectName(QStringLiteral("pasteRename"));
    QPushButton *overwrite = nullptr;
    // An item cannot overwrite itself.
    if (!sameFolder) {
        overwrite = box.addButton(tr("Sobrescrever"), QMessageBox::DestructiveRole);
        overwrite->setObjectName(QStringLiteral("pasteOverwrite"));
    }
    QPushButton *cancel = box.addButton(tr("Cancelar"), QMessageBox::RejectRole);
    cancel->setObjectName(QStringLiteral("pasteCancel"));
    box.setDefaultButton(rename);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == rename)
        return 0;
    if (overwrite && box.clickedButton() == overwrite)
        return 1;
    return -1;
}

bool FileOpsController::pasteInto(const QString &folder)
{
    if (folder.isEmpty() || !shell::clipboardHasFiles())
        return false;
    const QString dest = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    bool cut = false;
    QStringList sources = shell::readClipboardFiles(0, &cut);
    if (cut) {
        // Cutting and pasting into the same folder leaves those items where they are.
        QStringList kept;
        for (const QString &s : sources) {
            if (!pathutil::samePath(QFileInfo(s).absolutePath(), dest))
                kept << s;
        }
        sources = kept;
    }
    if (sources.isEmpty())
        return false;
    QStringList collisions;
    bool sameFolder = true;
    for (const QString &s : sources) {
        if (QFileInfo::exists(QDir(dest).filePath(QFileInfo(s).fileName()))) {
            collisions << s;
            sameFolder = sameFolder && pathutil::samePath(QFileInfo(s).absolutePath(), dest);
        }
    }
    int choice = 0;
    if (!collisions.isEmpty()) {
        choice = askPasteConflict ? askPasteConflict(collisions, sameFolder) : -1;
        if (choice < 0)
            return false;
    }
    const QList<shell::Transfer> plan = shell::planTransfers(sources, dest, choice == 1);
    if (plan.isEmpty())
        return false;
    const recordfiles::FolderSnapshot snapshot = recordfiles::snapshotFolder(dest);
    const bool ok = shell::transferPairs(plan, cut, choice == 1);
    bool any = false;
    for (const shell::Transfer &t : plan) {
        if (!QFileInfo::exists(t.target))
            continue;
        any = true;
        // Only pairs whose source is gone moved.
        if (cut && !QFileInfo::exists(t.source) && m_hooks.pathMoved)
            m_hooks.pathMoved(t.source, t.target);
    }
    const QStringList destinations = recordfiles::newEntriesSince(snapshot, dest);
    if (ok || !destinations.isEmpty())
        rekeyAfterTransfer(sources, dest, destinations);
    return any;
}

QStringList FileOpsController::duplicatePaths(const QStringList &paths)
{
    QMap<QString, QStringList> byFolder;
    for (const QString &p : paths) {
        if (p.isEmpty() || !QFileInfo::exists(p))
            continue;
        const QFileInfo info(p);
        byFolder[QDir::cleanPath(info.absolutePath())] << info.absoluteFilePath();
    }
    QList<shell::Transfer> plan;
    for (auto it = byFolder.cbegin(); it != byFolder.cend(); ++it)
        plan += shell::planTransfers(it.value(), it.key(), false);
    if (plan.isEmpty())
        return {};
    const bool ok = shell::transferPairs(plan, false, false);
    QStringList made;
    for (const shell::Transfer &t : plan) {
        if (QFileInfo::exists(t.target))
            made << t.target;
    }
    if (m_hooks.showStatus) {
        if (!ok || made.isEmpty())
            m_hooks.showStatus(tr("Falha ao duplicar."), 4000);
        else if (plan.size() == 1)
            m_hooks.showStatus(tr("Duplicado: %1").arg(QFileInfo(made.first()).fileName()), 4000);
        else
            m_hooks.showStatus(tr("%n item(ns) duplicado(s).", nullptr, int(plan.size())), 4000);
    }
    return made;
}

bool FileOpsController::isOwnFormatPath(const QString &path)
{
    static const QSet<QString> own{QStringLiteral("zuc"),
                                   QStringLiteral("zue"),
                                   QStringLiteral("zusm"),
                                   QStringLiteral("zus"),
                                   QStringLiteral("zush"),
                                   QStringLiteral("zut"),
                                   QStringLiteral("zub"),
                                   QStringLiteral("zud"),
                                   QStringLiteral("zuq"),
                                   QStringLiteral("zuh")};
    return own.contains(QFileInfo(path).suffix().toLower());
}

bool FileOpsController::confirmRename(const QString &oldPath, const QString &newName)
{
    const QString name = newName.trimmed();
    if (name.isEmpty() || oldPath.isEmpty())
        return false;
    const QString newPath = QFileInfo(oldPath).dir().filePath(name);
    const QString oldSuffix = QFileInfo(oldPath).suffix();
    if (oldSuffix.compare(QFileInfo(newPath).suffix(), Qt::CaseInsensitive) == 0
        || (!isOwnFormatPath(oldPath) && !isOwnFormatPath(newPath)))
        return true;
    const QString oldName = QFileInfo(oldPath).fileName();
    if (m_hooks.isOpen && m_hooks.isOpen(oldPath)) {
        QMessageBox::information(
            m_hooks.dialogParent,
            tr("Renomear"),
            tr("\"%1\" está aberto e é um tipo próprio do Orvelle, em que a extensão define o "
               "formato do conteúdo.\n\nFeche a aba antes de trocar a extensão.")
                .arg(oldName));
        return false;
    }
    const QString lower = oldSuffix.toLower();
    QString text;
    if (lower == QLatin1String("zue") || lower == QLatin1String("zusm")) {
        text = tr("\"%1\" é um Markdown Seguro: o conteúdo está cifrado dentro do arquivo, e não "
                  "existe cópia em texto claro.\n\nRenomear não decifra nada. Se depois o arquivo "
                  "for editado e salvo com a extensão nova, o conteúdo cifrado é destruído SEM "
                  "possibilidade de recuperação.\n\nRenomear mesmo assim?")
                   .arg(oldName);
    } else if (isOwnFormatPath(oldPath)) {
        text = tr("\"%1\" é um tipo próprio do Orvelle: a extensão declara o formato do "
                  "conteúdo.\n\nRenomear não converte o arquivo — ele deixa de ser reconhecido e "
                  "passa a abrir como texto.\n\nRenomear mesmo assim?")
                   .arg(oldName);
    } else {
        text = tr("\"%1\" passaria a usar uma extensão própria do Orvelle, que declara um formato "
                  "que o conteúdo atual não tem.\n\nRenomear não converte o arquivo — ele pode "
                  "deixar de abrir.\n\nRenomear mesmo assim?")
                   .arg(oldName);
    }
    return askRename && askRename(text);
}

void FileOpsController::refreshGitStatus()
{
    if (m_hooks.refreshGitStatus)
        m_hooks.refreshGitStatus();
}

namespace {

const char *const batchUndoName = "batchUndoBtn";

QStatusBar *statusBarOf(QWidget *window)
{
    auto *main = qobject_cast<QMainWindow *>(window);
    return main ? main->statusBar() : nullptr;
}

void dropUndoButton(QWidget *button)
{
    if (!button)
        return;
    // A later batch looks its button up by name; this one is on its way out.
    button->setObjectName(QString());
    button->hide();
    if (auto *bar = qobject_cast<QStatusBar *>(button->parentWidget()))
        bar->removeWidget(button);
    button->deleteLater();
}

} // namespace

void FileOpsController::openBatchRename(const QString &folder, const QStringList &preselected)
{
    BatchRenameDialog dialog(folder, m_hooks.dialogParent);
    if (!preselected.isEmpty())
        dialog.setSelection(preselected);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const RenamePairs pairs = dialog.appliedRenames();
    if (pairs.isEmpty())
        return;
    for (const auto &pair : pairs) {
        if (m_hooks.pathMoved)
            m_hooks.pathMoved(pair.first, pair.second);
    }
    refreshGitStatus();
    if (m_hooks.showStatus)
        m_hooks.showStatus(tr("%n arquivo(s) renomeado(s).", nullptr, int(pairs.size())), 4000);

    QStatusBar *bar = statusBarOf(m_hooks.dialogParent);
    if (!bar)
        return;
    const QList<QPushButton *> previous
        = bar->findChildren<QPushButton *>(QLatin1String(batchUndoName));
    for (QPushButton *old : previous)
        dropUndoButton(old);
    auto *button = new QPushButton(tr("Desfazer renomeação"), bar);
    button->setObjectName(QLatin1String(batchUndoName));
    button->setFlat(true);
    // A permanent widget, so the status message beside it does not hide it.
    bar->addPermanentWidget(button);
    button->show();
    auto *expiry = new QTimer(button);
    expiry->setSingleShot(true);
    connect(expiry, &QTimer::timeout, button, [button] { dropUndoButton(button); });
    expiry->start(15000);
    connect(button, &QPushButton::clicked, this, [this, pairs, button] {
        undoBatchRename(pairs, button);
    });
}

void FileOpsController::undoBatchRename(const RenamePairs &pairs, QWidget *button)
{
    RenamePairs reversed;
    reversed.reserve(pairs.size());
    for (const auto &pair : pairs)
        reversed.append({pair.second, pair.first});
    QStringList leftOver;
    if (batchrename::execute(reversed, nullptr, &leftOver)) {
        for (const auto &pair : reversed) {
            if (m_hooks.pathMoved)
                m_hooks.pathMoved(pair.first, pair.second);
        }
    } else if (m_hooks.showStatus) {
        // When even the way back failed, some files stand under a third name: say which.
        m_hooks.showStatus(leftOver.isEmpty()
                               ? tr("Não foi possível desfazer a renomeação; nada mudou.")
                               : tr("Não foi possível desfazer a renomeação, e o retorno falhou. "
                                    "Confira estes arquivos: %1")
                                     .arg(leftOver.join(QStringLiteral(", "))),
                           leftOver.isEmpty() ? 4000 : 0);
    }
    refreshGitStatus();
    dropUndoButton(button);
}

void FileOpsController::openMergeFiles(const QString &folder, const QStringList &preselected)
{
    FileMergeDialog dialog(folder, m_hooks.dialogParent);
    if (!preselected.isEmpty())
        dialog.setFiles(preselected);
    if (dialog.exec() != QDialog::Accepted)
        return;
    refreshGitStatus();
    if (m_hooks.showStatus)
        m_hooks.showStatus(
            tr("Arquivos unidos em: %1").arg(QDir::toNativeSeparators(dialog.resultPath())), 4000);
}

void FileOpsController::openSplitFile(const QString &path)
{
    FileSplitDialog dialog(path, m_hooks.dialogParent);
    if (dialog.exec() != QDialog::Accepted)
        return;
    refreshGitStatus();
    if (m_hooks.showStatus)
        m_hooks.showStatus(
            tr("Arquivo dividido em %n parte(s).", nullptr, int(dialog.writtenParts().size())),
            4000);
}

void FileOpsController::addGitIgnoreItems(QMenu *gitMenu,
                                          GitUiController *git,
                                          const QStringList &selection,
                                          bool separatorFirst)
{
    if (!gitMenu)
        return;
    const QString root = git ? git->repositoryRoot() : QString();
    QStringList relative;
    QStringList absolute;
    for (const QString &path : selection) {
        const QString rel = gitnested::relativePath(root, path);
        if (gitnested::isOutsideRequest(rel))
            continue;
        relative << rel;
        absolute << path;
    }
    if (relative.isEmpty()) {
        if (!separatorFirst)
            gitMenu->menuAction()->setVisible(false);
        return;
    }
    if (separatorFirst)
        gitMenu->addSeparator();
    QAction *ignore
        = gitMenu->addAction(icons::icon(QStringLiteral("query-abort")), tr("Ignorar no Git"));
    ignore->setObjectName(QStringLiteral("treeGitIgnoreAct"));
    ignore->setVisible(false);
    QAction *unignore
        = gitMenu->addAction(icons::icon(QStringLiteral("eye")), tr("Deixar de ignorar no Git"));
    unignore->setObjectName(QStringLiteral("treeGitUnignoreAct"));
    unignore->setVisible(false);
    if (!separatorFirst)
        gitMenu->menuAction()->setVisible(false);

    QPointer<QAction> guardedIgnore(ignore);
    QPointer<QAction> guardedUnignore(unignore);
    QPointer<QMenu> guardedMenu(gitMenu);
    QPointer<GitUiController> guardedGit(git);
    // The menu may be gone before git answers: everything is looked at through guards.
    gitnested::checkIgnoreAsync(
        root,
        relative,
        gitMenu,
        [guardedIgnore, guardedUnignore, guardedMenu, guardedGit, relative, absolute](
            bool ok, const QList<gitnested::IgnoreHit> &hits) {
            if (!ok || !guardedMenu)
                return;
            QStringList notIgnored;
            for (int i = 0; i < relative.size(); ++i) {
                bool hit = false;
                for (const gitnested::IgnoreHit &h : hits)
                    hit = hit || h.path == relative.at(i);
                if (!hit)
                    notIgnored << absolute.at(i);
            }
            if (!notIgnored.isEmpty() && guardedIgnore) {
                const int n = int(notIgnored.size());
                guardedIgnore->setText(n == 1 ? tr("Ignorar no Git")
                                              : tr("Ignorar %n item(ns) no Git", nullptr, n));
                QObject::connect(
                    guardedIgnore, &QAction::triggered, guardedIgnore, [guardedGit, notIgnored] {
                        if (guardedGit)
                            guardedGit->ignoreFromTree(notIgnored);
                    });
                guardedIgnore->setVisible(true);
            }
            if (!hits.isEmpty() && guardedUnignore) {
                const int n = int(hits.size());
                guardedUnignore->setText(
                    n == 1 ? tr("Deixar de ignorar no Git")
                           : tr("Deixar de ignorar %n item(ns) no Git", nullptr, n));
                QObject::connect(
                    guardedUnignore, &QAction::triggered, guardedUnignore, [guardedGit, hits] {
                        if (guardedGit)
                            guardedGit->unignoreFromTree(hits);
                    });
                guardedUnignore->setVisible(true);
            }
            if (guardedIgnore && guardedUnignore
                && (guardedIgnore->isVisible() || guardedUnignore->isVisible()) && guardedMenu)
                guardedMenu->menuAction()->setVisible(true);
        });
}
