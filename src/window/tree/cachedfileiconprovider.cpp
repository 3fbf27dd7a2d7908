#include "window/tree/cachedfileiconprovider.h"

#include <QFileInfo>
#include <QMutexLocker>

CachedFileIconProvider &CachedFileIconProvider::shared()
{
    static CachedFileIconProvider provider;
    return provider;
}

QIcon CachedFileIconProvider::remembered(const QString &key,
                                         const std::function<QIcon()> &make) const
{
    {
        QMutexLocker lock(&m_mutex);
        const auto hit = m_icons.constFind(key);
        if (hit != m_icons.constEnd())
            return *hit;
    }
    const QIcon icon = make();
    QMutexLocker lock(&m_mutex);
    m_icons.insert(key, icon);
    return icon;
}

QIcon CachedFileIconProvider::icon(IconType type) const
{
    return remembered(QStringLiteral("\x1ftype %1").arg(int(type)),
                      [&] { return QAbstractFileIconProvider::icon(type); });
}

QIcon CachedFileIconProvider::icon(const QFileInfo &info) const
{
    // Qt's provider tells a drive, a folder and a file of each MIME type apart, and nothing
    // else.
    QString key;
    if (info.isRoot())
        key = QStringLiteral("\x1f"
                             "drive");
    else if (info.isDir())
        key = QStringLiteral("\x1f"
                             "folder");
    else
        key = m_mimeTypes.mimeTypeForFile(info).name();
    return remembered(key, [&] { return QAbstractFileIconProvider::icon(info); });
}
