#include "window/tabs/tabmruswitcher.h"

#include "window/tabs/tabswitcherpopup.h"
#include "window/tabs/tesseltabwidget.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabWidget>

TabMruSwitcher::TabMruSwitcher(QWidget *window, std::function<QTabWidget *()> currentTabWidget)
    : QObject(window)
    , m_window(window)
    , m_currentTabWidget(std::move(currentTabWidget))
{
    qApp->installEventFilter(this);
}

TabMruSwitcher::~TabMruSwitcher()
{
    qApp->removeEventFilter(this);
}

void TabMruSwitcher::watch(QTabWidget *tabWidget)
{
    if (!tabWidget || m_history.contains(tabWidget))
        return;
    m_history.insert(tabWidget, {});
    connect(tabWidget, &QTabWidget::currentChanged, this, [this, tabWidget](int index) {
        touch(tabWidget, tabWidget->widget(index));
    });
    if (auto *tessel = qobject_cast<TesselTabWidget *>(tabWidget)) {
        connect(tessel, &TesselTabWidget::tabRemovedFromPane, this, [this, tabWidget] {
            prune(tabWidget);
        });
    }
    connect(
        tabWidget, &QObject::destroyed, this, [this, tabWidget] { m_history.remove(tabWidget); });
    touch(tabWidget, tabWidget->currentWidget());
}

void TabMruSwitcher::touch(QTabWidget *tabWidget, QWidget *page)
{
    if (!page)
        return;
    auto it = m_history.find(tabWidget);
    if (it == m_history.end())
        return;
    it->removeIf([page](const QPointer<QWidget> &entry) { return !entry || entry == page; });
    it->prepend(page);
}

void TabMruSwitcher::prune(QTabWidget *tabWidget)
{
    auto it = m_history.find(tabWidget);
    if (it == m_history.end())
        return;
    it->removeIf([tabWidget](const QPointer<QWidget> &entry) {
        return !entry || tabWidget->indexOf(entry) < 0;
    });
}

QList<QWidget *> TabMruSwitcher::order(QTabWidget *tabWidget) const
{
    QList<QWidget *> pages;
    for (const QPointer<QWidget> &entry : m_history.value(tabWidget)) {
        if (entry && tabWidget->indexOf(entry) >= 0 && !pages.contains(entry))
            pages.append(entry);
    }
    for (int i = 0; i < tabWidget->count(); ++i) {
        if (!pages.contains(tabWidget->widget(i)))
            pages.append(tabWidget->widget(i));
    }
    QWidget *current = tabWidget->currentWidget();
    if (current && !pages.isEmpty() && pages.first() != current) {
        pages.removeOne(current);
        pages.prepend(current);
    }
    return pages;
}

bool TabMruSwitcher::begin(bool backwards)
{
    QTabWidget *tabWidget = m_currentTabWidget ? m_currentTabWidget() : nullptr;
    if (!tabWidget)
        return false;
    const QList<QWidget *> pages = order(tabWidget);
    if (pages.size() < 2)
        return false;
    if (!m_popup) {
        m_popup = new TabSwitcherPopup(m_window);
        connect(m_popup, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
            m_popup->setCurrentItem(item);
            commit();
        });
    }
    m_popup->showFor(tabWidget, pages, backwards ? int(pages.size()) - 1 : 1);
    return true;
}

void TabMruSwitcher::step(int delta)
{
    if (!m_popup || m_popup->count() == 0)
        return;
    const int count = m_popup->count();
    m_popup->setCurrentRow(((m_popup->currentRow() + delta) % count + count) % count);
}

void TabMruSwitcher::commit()
{
    if (!m_popup || !m_popup->isVisible())
        return;
    QWidget *page = m_popup->pageAt(m_popup->currentRow());
    QTabWidget *tabWidget = m_popup->tabWidget();
    m_popup->hide();
    if (page && tabWidget && tabWidget->indexOf(page) >= 0)
        tabWidget->setCurrentWidget(page);
}

void TabMruSwitcher::hidePopup()
{
    if (m_popup)
        m_popup->hide();
}

bool TabMruSwitcher::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::KeyPress && type != QEvent::KeyRelease
        && type != QEvent::WindowDeactivate && type != QEvent::ShortcutOverride)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->window() != m_window)
        return false;

    const bool shown = m_popup && m_popup->isVisible();
    if (type == QEvent::WindowDeactivate) {
        if (watched == m_window)
            hidePopup();
        return false;
    }
    if (type == QEvent::MouseButtonPress) {
        if (shown && widget != m_popup && widget != m_popup->viewport()
            && !m_popup->isAncestorOf(widget))
            hidePopup();
        return false;
    }

    auto *key = static_cast<QKeyEvent *>(event);
    const Qt::KeyboardModifiers mods = key->modifiers();
    const bool isTab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
    const bool ctrlTab
        = isTab && (mods & Qt::ControlModifier) && !(mods & (Qt::AltModifier | Qt::MetaModifier));
    const bool backwards = (mods & Qt::ShiftModifier) || key->key() == Qt::Key_Backtab;

    if (type == QEvent::ShortcutOverride) {
        if (!ctrlTab)
            return false;
        QTabWidget *current = m_currentTabWidget ? m_currentTabWidget() : nullptr;
        if (shown || (current && current->count() > 1)) {
            event->accept();
            return true;
        }
        return false;
    }
    if (type == QEvent::KeyRelease) {
        if (shown && key->key() == Qt::Key_Control) {
            commit();
            return true;
        }
        return false;
    }
    // Key press.
    if (ctrlTab) {
        if (!shown)
            return begin(backwards);
        step(backwards ? -1 : 1);
        return true;
    }
    if (!shown)
        return false;
    switch (key->key()) {
    case Qt::Key_Escape:
        hidePopup();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        commit();
        return true;
    case Qt::Key_Up:
        step(-1);
        return true;
    case Qt::Key_Down:
        step(1);
        return true;
    case Qt::Key_Shift:
    case Qt::Key_Control:
        return true;
    default:
        if (!(mods & Qt::ControlModifier))
            commit();
        return false;
    }
}
