#include "window/tabs/tabswitcherpopup.h"

#include <QTabWidget>

namespace {

constexpr int kMinWidth = 280;
constexpr int kMaxWidth = 600;
constexpr int kMaxRows = 15;

} // namespace

TabSwitcherPopup::TabSwitcherPopup(QWidget *window)
    : QListWidget(window)
{
    setObjectName(QStringLiteral("tabSwitcherPopup"));
    setFocusPolicy(Qt::NoFocus);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUniformItemSizes(true);
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    hide();
}

QWidget *TabSwitcherPopup::pageAt(int row) const
{
    return row >= 0 && row < m_entries.size() ? m_entries.at(row).data() : nullptr;
}

void TabSwitcherPopup::showFor(QTabWidget *tabWidget, const QList<QWidget *> &pages, int row)
{
    m_tabWidget = tabWidget;
    m_entries.clear();
    clear();
    for (QWidget *page : pages) {
        const int index = tabWidget->indexOf(page);
        auto *item
            = new QListWidgetItem(tabWidget->tabIcon(index), tabWidget->tabText(index), this);
        item->setToolTip(tabWidget->tabToolTip(index));
        m_entries.append(page);
    }
    setCurrentRow(qMax(0, qMin(count() - 1, row)));

    const QPalette pal = parentWidget()->palette();
    const QString sheet
        = QStringLiteral("#tabSwitcherPopup { border: 1px solid %1; border-radius: 6px; padding: "
                         "4px; background: %2; }#tabSwitcherPopup::item { padding: 5px 6px; "
                         "border-radius: 4px; }")
              .arg(pal.color(QPalette::Mid).name(), pal.color(QPalette::Window).name());
    if (styleSheet() != sheet)
        setStyleSheet(sheet);
    ensurePolished();
    doItemsLayout();

    const QRect r(tabWidget->mapTo(parentWidget(), QPoint(0, 0)), tabWidget->size());
    const int width = qBound(kMinWidth, r.width() * 6 / 10, kMaxWidth);
    const int rowHeight = qMax(18, sizeHintForRow(0));
    const int height = rowHeight * qMin(count(), kMaxRows) + 2 * frameWidth() + 12;
    setGeometry(r.center().x() - width / 2, r.top() + 40, width, height);
    raise();
    show();
}
