#include "window/fileops/fileopscontroller.h"

#include "app/files/pathutil.h"
#include "app/runtime/askaction.h"
#include "app/runtime/inflight.h"
#include "window/tree/filelist.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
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
