#include "app/core/appcore.h"

#include "app/runtime/inflight.h"
#include "workspace/aliasindex.h"
#include "workspace/links/notenames.h"
#include "workspace/noteindexasync.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString folderKey(const QString &folder)
{
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

} // namespace

void AppCore::warmNoteIndexAsync(const QString &folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    const QString key = folderKey(folder);
    if (m_noteIndexWarming.contains(key))
        return;
    m_noteIndexWarming.insert(key);
    // The first wiki-link completion then finds the note names ready.
    inflight::start("AppCore::warmNoteIndexAsync", [key] { notenames::forWorkspace(key); });
    noteindexasync::rebuild(key, this, [this, key](const QList<noteindex::Entry> &) {
        m_noteIndexWarming.remove(key);
        // The next reader of aliases loads the cache the rebuild has just written.
        noteindex::clearAliasMemo();
    });
}

bool AppCore::isWarmingNoteIndex(const QString &folder) const
{
    return !folder.isEmpty() && m_noteIndexWarming.contains(folderKey(folder));
}
