// The "Inbox" folders of the open workspaces: which are watched, and the intake of their files
// into the workspace's daily note.

#include "app/core/appcore.h"

#include "academic/dailynotes/dailynote.h"
#include "app/config/appconfig.h"
#include "app/core/notices/servicenotices.h"
#include "app/core/pendingservices.h"
#include "app/files/inbox.h"
#include "app/files/notefiles.h"
#include "app/files/safefilenames.h"
#include "app/text/textcodec.h"
#include "window/mainwindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>

namespace {

constexpr qint64 kTextLimit = 4096;

// Moves a file to a free name in the folder: a rename, else a copy and a removal. On any
// failure the file stays where it was and the result is empty.
QString moveInto(const QString &file, const QString &folder)
{
    const QString target = workspacefiles::uniquePath(folder, QFileInfo(file).fileName());
    if (QFile::rename(file, target))
        return target;
    if (!QFile::copy(file, target))
        return {};
    if (!QFile::remove(file)) {
        QFile::remove(target);
        return {};
    }
    return target;
}

} // namespace

void AppCore::processInbox(const QString &root, const QStringList &only)
{
    if (root.isEmpty())
        return;
    QStringList files = inbox::pendingFiles(inbox::folderFor(root));
    if (!only.isEmpty()) {
        QStringList kept;
        for (const QString &wanted : only) {
            const QString path = QFileInfo(wanted).absoluteFilePath();
            if (files.contains(path) && !kept.contains(path))
                kept << path;
        }
        files = kept;
    }
    if (files.isEmpty())
        return;
    const QString processed = inbox::processedFolderFor(root);
    QDir().mkpath(processed);
    const QDateTime now = QDateTime::currentDateTime();
    const QString subfolder = AppConfig::instance().dailyNotesFolder;
    const QDir rootDir(root);
    auto append = [&](const QString &text) {
        dailynote::appendEntry(root, text, now, subfolder);
    };

    for (const QString &file : std::as_const(files)) {
        const QString name = QFileInfo(file).fileName();
        switch (inbox::kindOf(file)) {
        case inbox::Text: {
            QByteArray bytes;
            QFile in(file);
            if (in.open(QIODevice::ReadOnly))
                bytes = in.read(kTextLimit + 1);
            in.close();
            QString text;
            TextFileFormat format;
            const bool usable
                = bytes.size() <= kTextLimit && textcodec::decode(bytes, &text, &format);
            const QString moved = moveInto(file, processed);
            if (moved.isEmpty())
                break;
            if (usable && inbox::isShortText(text))
                append(text.trimmed());
            else
                append(QStringLiteral("[%1](%2)")
                           .arg(notefiles::linkText(name),
                                notefiles::linkTarget(rootDir.relativeFilePath(moved))));
            break;
        }
        case inbox::Audio: {
            QString target = recordingsRoot();
            if (target.isEmpty())
                target = processed;
            QDir().mkpath(target);
            const QString moved = moveInto(file, target);
            if (!moved.isEmpty() && pendingservices::audioTranscriberConfigured())
                pendingservices::transcribeAudio(this, moved);
            break;
        }
        case inbox::Image: {
            const QString attachments = rootDir.filePath(notefiles::attachmentsFolder(root));
            QDir().mkpath(attachments);
            const QString moved = moveInto(file, attachments);
            if (!moved.isEmpty())
                append(QStringLiteral("![](%1)").arg(
                    notefiles::linkTarget(rootDir.relativeFilePath(moved))));
            break;
        }
        case inbox::Other:
            moveInto(file, processed);
            break;
        }
    }
}

QHash<QString, QString> AppCore::inboxRoots() const
{
    return m_notices->inboxRoots;
}

void AppCore::refreshInboxWatch(MainWindow *added, MainWindow *excluded)
{
    QHash<QString, QString> map;
    auto contribute = [&map](MainWindow *w) {
        if (w->isExplorer())
            return;
        const QString root = w->rootPath();
        if (root.isEmpty())
            return;
        const QString folder = QDir(root).filePath(QStringLiteral("Inbox"));
        if (QFileInfo(folder).isDir())
            map.insert(folder, root);
    };
    for (const QPointer<MainWindow> &w : std::as_const(m_windows)) {
        if (w && w.data() != excluded)
            contribute(w);
    }
    if (added && added != excluded)
        contribute(added);

    if (map.isEmpty() && !m_inboxWatcher) {
        m_notices->inboxRoots.clear();
        return;
    }
    if (!m_inboxWatcher) {
        m_inboxWatcher = new QFileSystemWatcher(this);
        connect(m_inboxWatcher,
                &QFileSystemWatcher::directoryChanged,
                m_notices,
                &ServiceNotices::onInboxChanged);
    }
    const QStringList watched = m_inboxWatcher->directories();
    QStringList gone;
    for (const QString &folder : watched) {
        if (!map.contains(folder))
            gone << folder;
    }
    if (!gone.isEmpty())
        m_inboxWatcher->removePaths(gone);
    QStringList fresh;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        if (!watched.contains(it.key()))
            fresh << it.key();
    }
    if (!fresh.isEmpty())
        m_inboxWatcher->addPaths(fresh);
    m_notices->inboxRoots = map;
}
