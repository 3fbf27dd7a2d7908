#include "window/tabs/tesseltabbar.h"

#include "window/viewapi/ifiletab.h"
#include "window/icons/tabicons.h"
#include "window/tabs/tesseltabwidget.h"

#include <QApplication>
#include <QDrag>
#include <QFileInfo>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointingDevice>
#include <QStyleOptionTab>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

namespace {

const QString kPinned = QStringLiteral("pinned");
const QString kPreview = QStringLiteral("preview");
const QString kTag = QStringLiteral("tag");
const QString kAttention = QStringLiteral("attention");

constexpr int kBlinkInterval = 220;
constexpr int kBlinkTicks = 6;
constexpr int kMaxTabWidth = 240;
constexpr int kMinTabWidth = 110;

QPixmap crossPixmap(const QColor &colour)
{
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap pixmap(QSize(16, 16) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(colour, 1.4);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.drawLine(QPointF(4.5, 4.5), QPointF(11.5, 11.5));
    painter.drawLine(QPointF(11.5, 4.5), QPointF(4.5, 11.5));
    return pixmap;
}

} // namespace

TesselTabBar::TesselTabBar(QWidget *parent)
    : QTabBar(parent)
{
    setExpanding(false);
    setElideMode(Qt::ElideRight);
    setAcceptDrops(true);
    setMouseTracking(true);
    connect(this, &QTabBar::currentChanged, this, [this] { updateCloseButtons(); });
}

TesselTabBar::~TesselTabBar() = default;

QVariantMap TesselTabBar::dataOf(int index) const
{
    return tabData(index).toMap();
}

void TesselTabBar::setFlag(int index, const QString &key, const QVariant &value)
{
    if (index < 0 || index >= count())
        return;
    QVariantMap map = dataOf(index);
    map.insert(key, value);
    setTabData(index, map);
    update();
}

bool TesselTabBar::isPinned(int index) const
{
    return dataOf(index).value(kPinned).toBool();
}

void TesselTabBar::setPinned(int index, bool pinned)
{
    if (index < 0 || index >= count())
        return;
    setFlag(index, kPinned, pinned);
    if (pinned) {
        setTabIcon(index, tabicons::named(QStringLiteral("pin")));
    } else if (auto *widget = qobject_cast<TesselTabWidget *>(parentWidget())) {
        widget->updateTabIcon(index);
    } else {
        setTabIcon(index, QIcon());
    }
    update();
}

bool TesselTabBar::isPreview(int index) const
{
    return dataOf(index).value(kPreview).toBool();
}

void TesselTabBar::setPreview(int index, bool preview)
{
    setFlag(index, kPreview, preview);
}

int TesselTabBar::previewIndex() const
{
    for (int i = 0; i < count(); ++i) {
        if (isPreview(i))
            return i;
    }
    return -1;
}

QColor TesselTabBar::tabColor(int index) const
{
    return dataOf(index).value(kTag).value<QColor>();
}

void TesselTabBar::setTabColor(int index, const QColor &colour)
{
    setFlag(index, kTag, colour);
}

bool TesselTabBar::hasAttention(int index) const
{
    return dataOf(index).value(kAttention).toBool();
}

void TesselTabBar::setAttention(int index, bool on)
{
    if (index < 0 || index >= count())
        return;
    setFlag(index, kAttention, on);
    if (on) {
        if (!m_blinkTimer) {
            m_blinkTimer = new QTimer(this);
            m_blinkTimer->setInterval(kBlinkInterval);
            connect(m_blinkTimer, &QTimer::timeout, this, &TesselTabBar::onBlinkTick);
        }
        m_blinkTicksLeft = kBlinkTicks;
        m_blinkOn = false;
        m_blinkTimer->start();
    }
    update();
}

void TesselTabBar::onBlinkTick()
{
    m_blinkOn = !m_blinkOn;
    if (--m_blinkTicksLeft <= 0) {
        m_blinkOn = true;
        m_blinkTimer->stop();
    }
    update();
}

QIcon TesselTabBar::closeIcon()
{
    static const QIcon icon = [] {
        QIcon made;
        made.addPixmap(crossPixmap(QColor(128, 132, 140)), QIcon::Normal, QIcon::Off);
        made.addPixmap(crossPixmap(QColor(229, 72, 77)), QIcon::Active, QIcon::Off);
        return made;
    }();
    return icon;
}

void TesselTabBar::installCloseButton(int index)
{
    auto *button = new QToolButton(this);
    button->setObjectName(QStringLiteral("tabCloseButton"));
    button->setAutoRaise(true);
    button->setCursor(Qt::ArrowCursor);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIconSize(QSize(12, 12));
    button->setFixedSize(18, 18);
    button->setIcon(closeIcon());
    connect(button, &QToolButton::clicked, this, [this, button] {
        for (int i = 0; i < count(); ++i) {
            if (tabButton(i, QTabBar::RightSide) == button) {
                emit tabCloseRequested(i);
                return;
            }
        }
    });
    setTabButton(index, QTabBar::RightSide, button);
}

void TesselTabBar::updateCloseButtons()
{
    const int current = currentIndex();
    for (int i = 0; i < count(); ++i) {
        auto *button = qobject_cast<QToolButton *>(tabButton(i, QTabBar::RightSide));
        if (!button)
            continue;
        const bool shown = i == current || i == m_hoverIndex;
        button->setIcon(shown ? closeIcon() : QIcon());
        button->setEnabled(shown);
    }
    update();
}

QRect TesselTabBar::labelRect(int index) const
{
    QRect rect = tabRect(index);
    QWidget *button = tabButton(index, QTabBar::RightSide);
    if (button && button->isEnabled())
        rect.setRight(button->geometry().left() - 4);
    else
        rect.setRight(rect.right() - 4);
    rect.setLeft(rect.left() + 10 + (tabIcon(index).isNull() ? 0 : 21));
    return rect;
}

QFont TesselTabBar::labelFont(int index) const
{
    QFont labelFont = font();
    if (isPreview(index))
        labelFont.setItalic(true);
    if (index == currentIndex() || hasAttention(index))
        labelFont.setBold(true);
    return labelFont;
}

void TesselTabBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QColor text = palette().color(QPalette::WindowText);
    const QColor window = palette().color(QPalette::Window);
    const QColor dimmed = QColor::fromRgbF(float(0.62 * text.redF() + 0.38 * window.redF()),
                                           float(0.62 * text.greenF() + 0.38 * window.greenF()),
                                           float(0.62 * text.blueF() + 0.38 * window.blueF()));
    for (int i = 0; i < count(); ++i) {
        QStyleOptionTab option;
        initStyleOption(&option, i);
        const QIcon icon = option.icon;
        option.text.clear();
        option.icon = QIcon();
        style()->drawControl(QStyle::CE_TabBarTabShape, &option, &painter, this);

        const QRect tab = tabRect(i);
        const QColor tag = tabColor(i);
        if (tag.isValid() && tag.alpha() > 0)
            painter.fillRect(QRect(tab.left(), tab.top(), tab.width(), 3), tag);
        const bool attention = hasAttention(i);
        if (attention && m_blinkOn)
            painter.fillRect(QRect(tab.left(), tab.bottom() - 2, tab.width(), 3),
                             palette().color(QPalette::Link));

        const QRect label = labelRect(i);
        if (!icon.isNull()) {
            icon.paint(&painter,
                       QRect(label.left() - 21, tab.top() + (tab.height() - 16) / 2, 16, 16),
                       Qt::AlignCenter,
                       QIcon::Normal,
                       QIcon::Off);
        }
        QColor pen = (option.state & QStyle::State_Selected) ? text : dimmed;
        if (attention)
            pen = palette().color(QPalette::Link);
        painter.setPen(pen);
        const QFont font = labelFont(i);
        painter.setFont(font);
        const QString elided
            = QFontMetrics(font).elidedText(tabText(i), Qt::ElideRight, qMax(0, label.width()));
        painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, elided);
    }
}

QSize TesselTabBar::tabSizeHint(int index) const
{
    QSize hint = QTabBar::tabSizeHint(index);
    hint.setWidth(qMin(hint.width(), kMaxTabWidth));
    return hint;
}

QSize TesselTabBar::minimumTabSizeHint(int index) const
{
    QSize hint = QTabBar::minimumTabSizeHint(index);
    const int floor = qMin(tabSizeHint(index).width(), kMinTabWidth);
    if (hint.width() < floor)
        hint.setWidth(floor);
    return hint;
}

QSize TesselTabBar::minimumSizeHint() const
{
    QSize hint = QTabBar::minimumSizeHint();
    const int current = currentIndex();
    hint.setWidth(current >= 0 ? minimumTabSizeHint(current).width() : 0);
    return hint;
}

void TesselTabBar::tabInserted(int index)
{
    QTabBar::tabInserted(index);
    if (tabsClosable())
        installCloseButton(index);
    updateCloseButtons();
}

void TesselTabBar::tabRemoved(int index)
{
    QTabBar::tabRemoved(index);
    if (m_hoverIndex >= count())
        m_hoverIndex = -1;
    updateCloseButtons();
}

void TesselTabBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressPos = event->position().toPoint();
        m_pressIndex = tabAt(m_pressPos);
    }
    QTabBar::mousePressEvent(event);
}

void TesselTabBar::mouseDoubleClickEvent(QMouseEvent *event)
{
    const int index = tabAt(event->position().toPoint());
    if (index >= 0)
        emit tabDoubleClicked(index);
    QTabBar::mouseDoubleClickEvent(event);
}

void TesselTabBar::mouseMoveEvent(QMouseEvent *event)
{
    const int hovered = tabAt(event->position().toPoint());
    if (hovered != m_hoverIndex) {
        m_hoverIndex = hovered;
        updateCloseButtons();
    }
    const QPoint delta = event->position().toPoint() - m_pressPos;
    if ((event->buttons() & Qt::LeftButton) && m_pressIndex >= 0
        && delta.manhattanLength() >= QApplication::startDragDistance()
        && qobject_cast<TesselTabWidget *>(parentWidget())) {
        startDrag();
        return;
    }
    QTabBar::mouseMoveEvent(event);
}

void TesselTabBar::leaveEvent(QEvent *event)
{
    // A leave into one of the bar's own close buttons keeps the hover.
    if (!rect().contains(mapFromGlobal(QCursor::pos())) && m_hoverIndex != -1) {
        m_hoverIndex = -1;
        updateCloseButtons();
    }
    QTabBar::leaveEvent(event);
}

QPixmap TesselTabBar::dragPixmap(const QString &text, QWidget *widget)
{
    const qreal ratio = qApp->devicePixelRatio();
    const QPalette palette = widget ? widget->palette() : QApplication::palette();
    const QIcon icon = tabicons::named(QStringLiteral("document-text"));
    const QPixmap iconPixmap = icon.isNull() ? QPixmap() : icon.pixmap(QSize(16, 16));

    const QFont font = QApplication::font();
    const QFontMetrics metrics(font);
    const QString elided = metrics.elidedText(text, Qt::ElideRight, 180);
    const int w = metrics.horizontalAdvance(elided) + 34;
    const int h = metrics.height() <= 16 ? 22 : metrics.height() + 6;

    QPixmap pixmap(QSize(w, h) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = palette.color(QPalette::ToolTipBase);
    fill.setAlpha(235);
    QColor outline = palette.color(QPalette::ToolTipText);
    outline.setAlpha(45);
    painter.setPen(outline);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 5, 5);
    if (!iconPixmap.isNull())
        painter.drawPixmap(6, (h - 16) / 2, iconPixmap);
    painter.setFont(font);
    painter.setPen(palette.color(QPalette::ToolTipText));
    painter.drawText(QRect(28, 0, w, h), Qt::AlignLeft | Qt::AlignVCenter, elided);
    return pixmap;
}

void TesselTabBar::startDrag()
{
    auto *source = qobject_cast<TesselTabWidget *>(parentWidget());
    const int index = m_pressIndex;

    // End the bar's own reordering gesture before the modal drag loop takes the mouse.
    QMouseEvent release(QEvent::MouseButtonRelease,
                        QPointF(m_pressPos),
                        QCursor::pos(),
                        Qt::LeftButton,
                        Qt::NoButton,
                        Qt::NoModifier,
                        QPointingDevice::primaryPointingDevice());
    QTabBar::mouseReleaseEvent(&release);

    TesselTabWidget::dragSource = source;
    TesselTabWidget::dragIndex = index;
    if (TesselTabWidget::dragActiveHook)
        TesselTabWidget::dragActiveHook(source, true);

    auto *mime = new QMimeData;
    mime->setData(TesselTabWidget::tabMimeType(), QByteArray("1"));
    if (auto *tab = dynamic_cast<IFileTab *>(source->widget(index))) {
        const QString path = tab->filePath();
        if (!path.isEmpty() && QFileInfo(path).isFile())
            mime->setUrls({QUrl::fromLocalFile(path)});
    }
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->setPixmap(dragPixmap(tabText(index), this));
    drag->setHotSpot(QPoint(12, 12));
    drag->exec(Qt::CopyAction, Qt::CopyAction);

    if (TesselTabWidget::dragActiveHook)
        TesselTabWidget::dragActiveHook(source, false);
    TesselTabWidget::dragSource.clear();
    TesselTabWidget::dragIndex = -1;
    m_pressIndex = -1;
}

bool TesselTabBar::acceptsDrop(const QMimeData *data) const
{
    return TesselTabWidget::isTabDrag(data) && TesselTabWidget::dragSource
           && TesselTabWidget::dragSource->window() == window();
}

void TesselTabBar::dragEnterEvent(QDragEnterEvent *event)
{
    if (acceptsDrop(event->mimeData()))
        event->acceptProposedAction();
    else
        QTabBar::dragEnterEvent(event);
}

void TesselTabBar::dragMoveEvent(QDragMoveEvent *event)
{
    if (acceptsDrop(event->mimeData()))
        event->acceptProposedAction();
    else
        QTabBar::dragMoveEvent(event);
}

void TesselTabBar::dropEvent(QDropEvent *event)
{
    if (!acceptsDrop(event->mimeData())) {
        QTabBar::dropEvent(event);
        return;
    }
    event->acceptProposedAction();
    if (auto *widget = qobject_cast<TesselTabWidget *>(parentWidget())) {
        int destination = tabAt(event->position().toPoint());
        if (destination < 0)
            destination = count();
        emit widget->tabDropped(
            TesselTabWidget::dragSource, TesselTabWidget::dragIndex, destination);
    }
}
