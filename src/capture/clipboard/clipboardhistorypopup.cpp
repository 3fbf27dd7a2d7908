#include "capture/clipboard/clipboardhistorypopup.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QScreen>
#include <QVBoxLayout>

namespace {

constexpr int kMaxRows = 12;
constexpr int kLabelLength = 120;
constexpr int kToolTipLength = 2000;

} // namespace

ClipboardHistoryPopup::ClipboardHistoryPopup(QWidget *parent)
    : QFrame(parent, Qt::Popup)
{
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("clipboardHistoryList"));
    m_list->setMinimumWidth(440);
    m_list->setUniformItemSizes(true);
    layout->addWidget(m_list);
    connect(m_list, &QListWidget::itemActivated, this, &ClipboardHistoryPopup::chooseCurrent);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &ClipboardHistoryPopup::chooseCurrent);
}

QString ClipboardHistoryPopup::entryLabel(const QString &entry)
{
    const QStringList parts = entry.split(QLatin1Char('\n'));
    QString label;
    bool found = false;
    for (const QString &part : parts) {
        if (!part.trimmed().isEmpty()) {
            label = part.trimmed();
            found = true;
            break;
        }
    }
    if (!found)
        label = entry.trimmed();
    if (label.size() > kLabelLength)
        label = label.left(kLabelLength - 1) + QChar(0x2026);
    if (parts.size() >= 2)
        label += QStringLiteral("  ") + QChar(0x23CE) + QChar(0x2026);
    return label;
}

void ClipboardHistoryPopup::showEntries(const QStringList &entries, const QPoint &point)
{
    m_choosing = false;
    // The frame's width counts in the size only once the style has polished the popup.
    ensurePolished();
    m_list->clear();
    for (const QString &entry : entries) {
        auto *item = new QListWidgetItem(entryLabel(entry), m_list);
        item->setData(Qt::UserRole, entry);
        item->setToolTip(entry.left(kToolTipLength));
    }
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
    const int rowHeight = m_list->sizeHintForRow(0);
    if (rowHeight > 0)
        m_list->setFixedHeight(rowHeight * qBound(1, m_list->count(), kMaxRows) + 8);
    adjustSize();

    QScreen *screen = QGuiApplication::screenAt(point);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const auto placed = [&](const QSize &size) {
        if (!screen)
            return point;
        const QRect area = screen->availableGeometry();
        return QPoint(qMax(qMin(point.x(), area.right() - size.width()), area.left()),
                      qMax(qMin(point.y(), area.bottom() - size.height()), area.top()));
    };
    move(placed(sizeHint()));
    show();
    // A window is at least 100 pixels high, and its frame counts only once shown: what is
    // shown must fit.
    const QPoint fitted = placed(size().expandedTo(sizeHint()));
    if (fitted != pos())
        move(fitted);
    raise();
    activateWindow();
    m_list->setFocus();
}

void ClipboardHistoryPopup::chooseCurrent()
{
    if (m_choosing || !isVisible())
        return;
    QListWidgetItem *item = m_list->currentItem();
    if (!item)
        return;
    m_choosing = true;
    const QString text = item->data(Qt::UserRole).toString();
    close();
    emit chosen(text);
}

void ClipboardHistoryPopup::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        close();
        event->accept();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        chooseCurrent();
        event->accept();
        break;
    default:
        QFrame::keyPressEvent(event);
        break;
    }
}
