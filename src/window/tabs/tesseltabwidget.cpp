#include "window/tabs/tesseltabwidget.h"

#include "window/viewapi/ifiletab.h"
#include "window/icons/tabicons.h"
#include "window/tabs/tesseltabbar.h"

#include <QDir>
#include <QEvent>
#include <QMimeData>
#include <QResizeEvent>

namespace {

const char *const kTabPathProperty = "zuTabPath";
const char *const kTabIconProperty = "zuTabIconName";

} // namespace

QPointer<TesselTabWidget> TesselTabWidget::dragSource;
int TesselTabWidget::dragIndex = -1;
std::function<void(TesselTabWidget *, bool)> TesselTabWidget::dragActiveHook;

TesselTabWidget::TesselTabWidget(QWidget *parent)
    : QTabWidget(parent)
{
    auto *bar = new TesselTabBar(this);
    setTabBar(bar);
    bar->installEventFilter(this);
}

TesselTabWidget::~TesselTabWidget() = default;

TesselTabBar *TesselTabWidget::barOf(QTabWidget *widget)
{
    return widget ? qobject_cast<TesselTabBar *>(widget->tabBar()) : nullptr;
}

QString TesselTabWidget::tabMimeType()
{
    return QStringLiteral("application/x-orvelle-tab");
}

bool TesselTabWidget::isTabDrag(const QMimeData *data)
{
    return data && data->hasFormat(tabMimeType());
}

bool TesselTabWidget::isDragFromSameWindow(QWidget *target)
{
    return dragSource && target && dragSource->window() == target->window();
}

void TesselTabWidget::setTabPath(int index, const QString &path, const QString &toolTip)
{
    if (QWidget *page = widget(index))
        page->setProperty(kTabPathProperty, path);
    if (index >= 0 && index < count())
        setTabToolTip(index, toolTip.isEmpty() ? QDir::toNativeSeparators(path) : toolTip);
}

QString TesselTabWidget::tabPath(int index) const
{
    QWidget *page = widget(index);
    return page ? page->property(kTabPathProperty).toString() : QString();
}

void TesselTabWidget::updateTabIcon(int index)
{
    if (index < 0 || index >= count())
        return;
    TesselTabBar *bar = barOf(this);
    if (bar && bar->isPinned(index))
        return;
    QWidget *page = widget(index);
    const QString iconName = page ? page->property(kTabIconProperty).toString() : QString();
    QIcon icon;
    if (!iconName.isEmpty())
        icon = tabicons::named(iconName);
    else if (auto *tab = dynamic_cast<IFileTab *>(page))
        icon = tabicons::forFile(tab->filePath());
    setTabIcon(index, icon);
}

void TesselTabWidget::setTrailingWidget(QWidget *widget)
{
    m_trailingWidget = widget;
    if (widget) {
        widget->setParent(this);
        widget->show();
    }
    placeTrailingWidget();
}

void TesselTabWidget::setEmptyWidget(QWidget *widget)
{
    m_emptyWidget = widget;
    if (widget)
        widget->setParent(this);
    updateEmptyWidget();
}

void TesselTabWidget::placeTrailingWidget()
{
    if (!m_trailingWidget || m_placingTrailing)
        return;
    m_placingTrailing = true;
    QTabBar *bar = tabBar();
    const int w = m_trailingWidget->width();
    const QRect g = bar->geometry();
    if (g.right() > width() - w)
        bar->setGeometry(g.x(), g.y(), width() - w - g.x(), g.height());
    m_trailingWidget->setGeometry(width() - w, g.y(), w, g.height());
    m_trailingWidget->raise();
    m_placingTrailing = false;
}

void TesselTabWidget::updateEmptyWidget()
{
    if (!m_emptyWidget)
        return;
    const bool shown = count() == 0;
    m_emptyWidget->setVisible(shown);
    if (shown) {
        m_emptyWidget->setGeometry(rect());
        m_emptyWidget->raise();
    }
}

bool TesselTabWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tabBar() && !m_placingTrailing
        && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        placeTrailingWidget();
    return QTabWidget::eventFilter(watched, event);
}

void TesselTabWidget::resizeEvent(QResizeEvent *event)
{
    QTabWidget::resizeEvent(event);
    placeTrailingWidget();
    updateEmptyWidget();
}

void TesselTabWidget::tabInserted(int index)
{
    QTabWidget::tabInserted(index);
    updateTabIcon(index);
    placeTrailingWidget();
    updateEmptyWidget();
}

void TesselTabWidget::tabRemoved(int index)
{
    QTabWidget::tabRemoved(index);
    placeTrailingWidget();
    updateEmptyWidget();
    emit tabRemovedFromPane();
}
