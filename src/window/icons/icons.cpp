#include "window/icons/icons.h"

#include <QApplication>
#include <QCache>
#include <QEvent>
#include <QFile>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QSvgRenderer>
#include <QWidget>

#include <climits>
#include <cmath>

namespace icons {
namespace {

constexpr int kIconCacheLimit = 512;
constexpr int kPixmapCacheCost = 4096; // KiB of 32-bit pixels

QPointer<QWidget> &paintingWidget()
{
    static QPointer<QWidget> widget;
    return widget;
}

bool &themedPalette()
{
    static bool on = false;
    return on;
}

QHash<QString, QIcon> &iconCache()
{
    static QHash<QString, QIcon> cache;
    return cache;
}

QCache<QString, QPixmap> &pixmapCache()
{
    static QCache<QString, QPixmap> cache(kPixmapCacheCost);
    return cache;
}

// Remembers the widget whose paint event is being delivered, so that an icon asked
// for a pixmap without a widget (styles, delegates) still takes that widget's tint.
class PaintContextTracker : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            if (watched->isWidgetType())
                paintingWidget() = static_cast<QWidget *>(watched);
        } else if (paintingWidget()) {
            paintingWidget().clear();
        }
        return false;
    }
};

QPointer<PaintContextTracker> &tracker()
{
    static QPointer<PaintContextTracker> t;
    return t;
}

void ensureTracker()
{
    if (tracker() || !qApp)
        return;
    auto *t = new PaintContextTracker(qApp);
    qApp->installEventFilter(t);
    tracker() = t;
}

class SvgIconEngine : public QIconEngine
{
public:
    SvgIconEngine(const QString &path, const QColor &color)
        : m_path(path)
        , m_color(color)
    {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        QPaintDevice *device = painter->device();
        const qreal ratio = device ? device->devicePixelRatioF() : 1.0;
        QWidget *widget = nullptr;
        if (device && device->devType() == QInternal::Widget)
            widget = static_cast<QWidget *>(device);
        const QPixmap pm = renderSvg(m_path, colorFor(mode, widget), rect.size(), ratio);
        if (!pm.isNull())
            painter->drawPixmap(rect, pm);
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override { return size; }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State) override
    {
        return renderSvg(m_path, colorFor(mode, nullptr), size, 1.0);
    }

    QString key() const override { return QStringLiteral("OrvelleSvg"); }

    QIconEngine *clone() const override { return new SvgIconEngine(m_path, m_color); }

    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State, qreal scale) override
    {
        return renderSvg(m_path, colorFor(mode, nullptr), size, scale);
    }

    QColor colorFor(QIcon::Mode mode, QWidget *widget) const
    {
        const bool disabled = mode == QIcon::Disabled;
        if (m_color.isValid()) {
            if (!disabled)
                return m_color;
            return m_color.lightness() >= 128 ? m_color.darker(160) : m_color.lighter(160);
        }
        if (!widget)
            widget = paintingWidget().data();
        if (widget) {
            const QColor c = propertyTint(widget, disabled);
            return c.isValid() ? c : paletteTint(widget->palette(), disabled);
        }
        return paletteTint(qApp ? QGuiApplication::palette() : QPalette(), disabled);
    }

private:
    QString m_path;
    QColor m_color;
};

QColor toColor(const QVariant &value)
{
    if (!value.isValid())
        return {};
    if (value.typeId() == QMetaType::QColor)
        return value.value<QColor>();
    if (value.canConvert<QString>())
        return QColor(value.toString());
    return {};
}

int clampRound(double v)
{
    const double r = std::round(v);
    if (r > INT_MAX)
        return INT_MAX;
    if (r < INT_MIN)
        return INT_MIN;
    return int(r);
}

} // namespace

QString stripPngSuffix(const QString &name)
{
    if (name.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        return name.chopped(4);
    return name;
}

QIcon icon(const QString &name)
{
    return tinted(name, QColor());
}

QIcon tinted(const QString &name, const QColor &color)
{
    ensureTracker();
    const QString base = stripPngSuffix(name);
    const QString key
        = base + QLatin1Char('|') + (color.isValid() ? color.name(QColor::HexArgb) : QString());
    QHash<QString, QIcon> &cache = iconCache();
    const auto hit = cache.constFind(key);
    if (hit != cache.constEnd())
        return hit.value();
    if (cache.size() > kIconCacheLimit)
        cache.clear();

    QIcon result;
    const auto alias = aliases().constFind(base);
    if (alias != aliases().constEnd()) {
        const QString path
            = QStringLiteral(":/icons/tabler/") + alias.value() + QStringLiteral(".svg");
        if (QFile::exists(path))
            result = QIcon(new SvgIconEngine(path, color));
    }
    if (result.isNull()) {
        // A missing picture gives an icon that draws nothing; a null icon, so that
        // isScalable() does not take it for an SVG icon.
        const QString png = QStringLiteral(":/icons/") + base + QStringLiteral(".png");
        if (QFile::exists(png))
            result = QIcon(png);
    }
    cache.insert(key, result);
    return result;
}

QColor propertyTint(const QWidget *widget, bool disabled)
{
    const char *prop = disabled ? "zuIconTintDisabled" : "zuIconTint";
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        const QColor c = toColor(w->property(prop));
        if (c.isValid())
            return c;
    }
    return {};
}

QColor paletteTint(const QPalette &palette, bool disabled)
{
    const QPalette::ColorRole role = themedPalette() ? QPalette::LinkVisited : QPalette::WindowText;
    const QColor n = palette.color(QPalette::Active, role);
    if (!disabled)
        return n;
    const QColor d = palette.color(QPalette::Disabled, role);
    if (d != n)
        return d;
    if (qApp) {
        const QColor a = QGuiApplication::palette().color(QPalette::Disabled, role);
        if (a.isValid() && a != n)
            return a;
    }
    const QColor b = palette.color(QPalette::Active, QPalette::Base);
    return QColor(
        (b.red() + n.red()) / 2, (b.green() + n.green()) / 2, (b.blue() + n.blue()) / 2, 255);
}

QColor tintColor(const QWidget *widget, bool disabled)
{
    const QColor c = propertyTint(widget, disabled);
    if (c.isValid())
        return c;
    if (widget)
        return paletteTint(widget->palette(), disabled);
    return paletteTint(qApp ? QGuiApplication::palette() : QPalette(), disabled);
}

void setWidgetTint(QWidget *widget, const QColor &tint, const QColor &disabledTint)
{
    if (!widget)
        return;
    widget->setProperty("zuIconTint", tint.isValid() ? QVariant(tint) : QVariant());
    widget->setProperty("zuIconTintDisabled",
                        tint.isValid() && disabledTint.isValid() ? QVariant(disabledTint)
                                                                 : QVariant());
}

void setThemedPalette(bool on)
{
    themedPalette() = on;
}

bool isScalable(const QIcon &icon)
{
    return !icon.isNull() && icon.availableSizes(QIcon::Normal, QIcon::Off).isEmpty();
}

QPixmap renderSvg(const QString &path, const QColor &color, const QSize &size, qreal ratio)
{
    const QString key = path + QLatin1Char('|') + color.name(QColor::HexArgb) + QLatin1Char('|')
                        + QString::number(size.width()) + QLatin1Char('x')
                        + QString::number(size.height()) + QLatin1Char('@')
                        + QString::number(ratio, 'f', 2);
    QCache<QString, QPixmap> &cache = pixmapCache();
    if (const QPixmap *hit = cache.object(key))
        return *hit;

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    bytes.replace("currentColor", color.name(QColor::HexRgb).toLatin1());
    // Thin strokes vanish at small sizes; Tabler draws 2 units on a 24-unit box.
    if (size.width() <= 16)
        bytes.replace("stroke-width=\"2\"", "stroke-width=\"2.5\"");
    QSvgRenderer renderer(bytes);
    if (!renderer.isValid())
        return {};

    const int w = clampRound(size.width() * ratio);
    const int h = clampRound(size.height() * ratio);
    if (w <= 0 || h <= 0)
        return {};
    QPixmap pm(w, h);
    pm.setDevicePixelRatio(ratio);
    pm.fill(Qt::transparent);
    {
        QPainter painter(&pm);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(0, 0, size.width(), size.height()));
    }
    const qint64 cost = std::max<qint64>(1, qint64(w) * h * 4 / 1024);
    // QCache refuses (and deletes) an object dearer than its whole budget.
    cache.insert(key, new QPixmap(pm), int(std::min<qint64>(cost, INT_MAX)));
    return pm;
}

} // namespace icons
