#include "workspace/pending/pendingpanel.h"

#include "app/files/fileio.h"
#include "app/text/textcodec.h"
#include "platform/regularfile.h"
#include "tasks/agendaservice.h"

#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QTreeWidget>

#include <limits>

// ---- completing a task

namespace {

constexpr int kMaxShown = 300;

QString shownText(const QString &line)
{
    QString shown = line.trimmed();
    if (shown.size() > kMaxShown)
        shown = shown.left(kMaxShown) + QChar(0x2026);
    return shown;
}

} // namespace

bool PendingPanel::itemAlive(QTreeWidgetItem *item) const
{
    for (const QTreeWidgetItem *section : {m_notesRoot}) {
        for (int i = 0; i < section->childCount(); ++i) {
            const QTreeWidgetItem *group = section->child(i);
            for (int j = 0; j < group->childCount(); ++j)
                if (group->child(j) == item)
                    return true;
        }
    }
    return false;
}

void PendingPanel::completeTask(QTreeWidgetItem *item)
{
    const QString path = item->data(0, PathRole).toString();
    const int n = item->data(0, LineRole).toInt();
    if (path.isEmpty() || n < 1)
        return;
    // Never blocks: a pipe or a device put in the note's place is not read.
    QByteArray bytes;
    if (!regularfile::read(path, std::numeric_limits<qint64>::max(), &bytes)) {
        m_scanTimer->start();
        return;
    }
    QString text;
    TextFileFormat format;
    if (!textcodec::decodeVerbatim(bytes, &text, &format)) {
        m_scanTimer->start();
        return;
    }
    QStringList lines = text.split(QLatin1Char('\n'));
    if (n > lines.size()) {
        m_scanTimer->start();
        return;
    }
    QString &line = lines[n - 1];
    const qsizetype box = line.indexOf(QLatin1String("[ ]"));
    if (box < 0) {
        m_scanTimer->start();
        return;
    }
    // The note may have changed since the scan: tick only the task that was listed, never
    // whatever now stands on that line.
    const QString listed = item->toolTip(0);
    const bool comparable = !listed.contains(QChar::ReplacementCharacter);
    if (opentask::parseLine(line, QDate::currentDate()).text.isEmpty()
        || (comparable && shownText(line) != listed)) {
        m_scanTimer->start();
        return;
    }
    line.replace(box, 3, QStringLiteral("[x]"));

    // A text that does not encode back into the bytes it was read from (a cut-off sequence, an
    // invalid byte) would change the note outside the box: such a note is left alone.
    QByteArray same;
    const bool faithful = textcodec::encode(text, format, &same) && same == bytes;
    QByteArray out;
    QString error;
    const bool ok = faithful && textcodec::encode(lines.join(QLatin1Char('\n')), format, &out)
                    && fileio::saveAtomically(path, out, &error);
    if (!ok) {
        const QSignalBlocker block(m_tree);
        item->setCheckState(0, Qt::Unchecked);
        m_statusLabel->setText(tr("Não foi possível gravar \"%1\"; a tarefa continua aberta.")
                                   .arg(QFileInfo(path).fileName()));
        return;
    }
    QTimer::singleShot(
        0, this, [this, item, scan = m_scanNumber] { removeCompletedItem(item, scan); });
}

void PendingPanel::removeCompletedItem(QTreeWidgetItem *item, int scan)
{
    // A scan may have replaced the list meanwhile; then only the agenda is told.
    if (scan == m_scanNumber && itemAlive(item)) {
        const QSignalBlocker block(m_tree);
        QTreeWidgetItem *group = item->parent();
        delete item;
        if (group->childCount() > 0) {
            group->setText(0,
                           QStringLiteral("%1  (%2)")
                               .arg(groupLabel(group->data(0, PathRole).toString()))
                               .arg(group->childCount()));
        } else {
            m_noteGroups.remove(group->data(0, PathRole).toString());
            delete group;
            if (m_notesRoot->childCount() == 0)
                addPlaceholder(m_notesRoot, tr("Nenhuma tarefa aberta"));
        }
        m_taskCount = qMax(0, m_taskCount - 1);
        updateCalendarMarks();
        if (m_filterDay.isValid())
            applyDayFilter();
        updateSummary();
    }
    if (m_agenda)
        m_agenda->scheduleRefresh();
}
