#include "workspace/pending/pendingpanel.h"

#include "app/config/features.h"
#include "tasks/agendaservice.h"
#include "window/icons/icons.h"

#include <QRegularExpression>
#include <QSet>
#include <QTreeWidget>

#include <algorithm>

// ---- board cards

namespace {

QDate cardKey(const agenda::Task &card)
{
    if (card.due.isValid())
        return card.due;
    if (card.fixedStart.isValid())
        return card.fixedStart;
    return card.fixedEnd;
}

} // namespace

QString PendingPanel::shortDate(const QLocale &locale, const QDate &date)
{
    if (date.year() == QDate::currentDate().year()) {
        static const QRegularExpression year(QStringLiteral("[^dMy]*y+[^dMy]*"));
        QString format = locale.dateFormat(QLocale::ShortFormat);
        format.remove(year);
        if (!format.isEmpty())
            return locale.toString(date, format);
    }
    return locale.toString(date, QLocale::ShortFormat);
}

void PendingPanel::onFeaturesChanged()
{
    const bool enabled = features::isEnabled(Feature::Tasks);
    if (enabled == m_tasksEnabled)
        return;
    m_tasksEnabled = enabled;
    syncWithAgenda();
}

bool PendingPanel::rebuildCards()
{
    QString signature = m_scopePrefix + QChar(0x1E);
    QList<agenda::Board> kept;
    if (m_agenda && m_tasksEnabled) {
        for (const agenda::Board &board : m_agenda->boards()) {
            if (!inScope(board.boardPath))
                continue;
            agenda::Board open = board;
            open.tasks.clear();
            for (const agenda::Task &card : board.tasks)
                if (!card.done)
                    open.tasks << card;
            if (open.tasks.isEmpty())
                continue;
            signature += board.boardPath + QChar(0x1D);
            for (const agenda::Task &card : std::as_const(open.tasks))
                signature += card.title + QChar(0x1F) + card.statusName + QChar(0x1F)
                             + card.due.toString(Qt::ISODate)
                             + card.fixedStart.toString(Qt::ISODate)
                             + card.fixedEnd.toString(Qt::ISODate) + QChar(0x1E);
            kept << open;
        }
    }
    if (signature == m_cardsSignature)
        return false;
    m_cardsSignature = signature;

    QSet<QString> collapsed;
    for (int i = 0; i < m_boardsRoot->childCount(); ++i)
        if (!m_boardsRoot->child(i)->isExpanded())
            collapsed.insert(m_boardsRoot->child(i)->data(0, PathRole).toString());
    QString currentPath;
    QString currentText;
    QTreeWidgetItem *current = m_tree->currentItem();
    if (current && current->parent() && current->parent()->parent() == m_boardsRoot) {
        currentPath = current->data(0, PathRole).toString();
        currentText = current->text(0);
    }

    const QSignalBlocker block(m_tree);
    qDeleteAll(m_boardsRoot->takeChildren());
    m_cardTotal = 0;
    const QLocale locale;
    QTreeWidgetItem *restore = nullptr;
    for (agenda::Board &board : kept) {
        std::stable_sort(board.tasks.begin(),
                         board.tasks.end(),
                         [](const agenda::Task &a, const agenda::Task &b) {
                             const QDate ka = cardKey(a);
                             const QDate kb = cardKey(b);
                             if (ka.isValid() != kb.isValid())
                                 return ka.isValid();
                             return ka.isValid() && ka < kb;
                         });
        auto *boardItem = new QTreeWidgetItem(m_boardsRoot);
        boardItem->setIcon(0, icons::icon(QStringLiteral("clipboard-task")));
        QFont font = boardItem->font(0);
        font.setBold(true);
        boardItem->setFont(0, font);
        boardItem->setData(0, PathRole, board.boardPath);
        boardItem->setFlags(Qt::ItemIsEnabled);
        boardItem->setExpanded(!collapsed.contains(board.boardPath));
        m_cardTotal += int(board.tasks.size());
        for (const agenda::Task &card : std::as_const(board.tasks)) {
            QString label;
            if (card.due.isValid()) {
                label = shortDate(locale, card.due);
            } else {
                const QDate first = card.fixedStart.isValid() ? card.fixedStart : card.fixedEnd;
                const QDate last = card.fixedEnd.isValid() ? card.fixedEnd : card.fixedStart;
                if (first.isValid()) {
                    label = shortDate(locale, first);
                    if (last != first)
                        label += QChar(0x2013) + shortDate(locale, last);
                }
            }
            const QString text
                = label.isEmpty() ? card.title : label + QStringLiteral(" · ") + card.title;
            auto *item = new QTreeWidgetItem(boardItem, QStringList{text});
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            item->setData(0, PathRole, board.boardPath);
            item->setData(0, LineRole, 1);
            item->setData(0, DateRole, card.due);
            item->setData(0, StartRole, card.fixedStart);
            item->setData(0, EndRole, card.fixedEnd);
            item->setToolTip(
                0,
                card.statusName.isEmpty() ? text : text + QStringLiteral(" · ") + card.statusName);
            if (!restore && !currentPath.isEmpty() && board.boardPath == currentPath
                && text == currentText)
                restore = item;
        }
        boardItem->setText(
            0, QStringLiteral("%1  (%2)").arg(groupLabel(board.boardPath)).arg(board.tasks.size()));
    }
    if (restore)
        m_tree->setCurrentItem(restore);
    m_boardsRoot->setHidden(m_boardsRoot->childCount() == 0);
    return true;
}
