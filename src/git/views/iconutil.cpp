#include "git/views/iconutil.h"

#include <QHash>
#include <QPainter>
#include <QPixmap>

namespace iconutil {

QIcon colorDot(const QColor &color, int size)
{
    static QHash<QRgb, QIcon> cache;
    const QRgb key = color.rgba();
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    {
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(QRectF(2, 2, size - 4, size - 4));
    }
    const QIcon icon(pixmap);
    cache.insert(key, icon);
    return icon;
}

} // namespace iconutil
