#pragma once

#include <QAbstractFileIconProvider>
#include <QHash>
#include <QIcon>
#include <QMimeDatabase>
#include <QMutex>

#include <functional>

// Qt's file icon provider with a memory. Its icons come from the icon theme by name: "folder"
// for every folder, the MIME type's icon for a file. Each lookup probes the theme's folders,
// hundreds of files when the theme lacks the name, and the file tree asks for every row it
// paints and every file it learns of. This asks once per drive, folder or MIME type and gives
// the same icon after. Shared by every window; any thread may ask.
class CachedFileIconProvider : public QAbstractFileIconProvider
{
public:
    static CachedFileIconProvider &shared();

    QIcon icon(IconType type) const override;
    QIcon icon(const QFileInfo &info) const override;

private:
    QIcon remembered(const QString &key, const std::function<QIcon()> &make) const;

    QMimeDatabase m_mimeTypes;
    mutable QMutex m_mutex;
    mutable QHash<QString, QIcon> m_icons;
};
