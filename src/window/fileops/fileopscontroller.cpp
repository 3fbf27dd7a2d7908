#include "window/fileops/fileopscontroller.h"

#include "app/files/pathutil.h"
#include "app/runtime/askaction.h"
#include "app/runtime/inflight.h"
#include "platform/shell.h"
#include "window/tree/filelist.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTimer>

FileOpsController::FileOpsController(const Hooks &hooks, QObject *parent)
    : QObject(parent)
    , m_hooks(hooks)
{}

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
    shell::transferPairs(plan, cut, choice == 1);
    bool any = false;
    for (const shell::Transfer &t : plan) {
        if (!QFileInfo::exists(t.target))
            continue;
        any = true;
        // Only pairs whose source is gone moved.
        if (cut && !QFileInfo::exists(t.source) && m_hooks.pathMoved)
            m_hooks.pathMoved(t.source, t.target);
    }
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
