#include "workspace/pending/pendingpanel.h"

#include "app/config/appconfig.h"
#include "app/config/features.h"
#include "app/store/store.h"
#include "tasks/agendaservice.h"
#include "tasks/calendardaygrid.h"
#include "tasks/calendarstyle.h"
#include "window/icons/icons.h"
#include "workspace/search/ripgrepsearch.h"
#include "workspace/search/vaultwalk.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int kMaxShown = 300;

void setBold(QTreeWidgetItem *item)
{
    QFont font = item->font(0);
    font.setBold(true);
    item->setFont(0, font);
}

QTreeWidgetItem *makeSection(const QString &title)
{
    auto *item = new QTreeWidgetItem(QStringList{title});
    setBold(item);
    item->setFlags(Qt::ItemIsEnabled);
    return item;
}

} // namespace

PendingPanel::PendingPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pendingPanel"));
    m_search = new RipgrepSearch(this);

    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(4);
    m_refreshButton = new QToolButton(this);
    m_refreshButton->setObjectName(QStringLiteral("pendingRefresh"));
    m_refreshButton->setIcon(icons::icon(QStringLiteral("arrow-circle")));
    m_refreshButton->setIconSize(QSize(16, 16));
    m_refreshButton->setAutoRaise(true);
    m_refreshButton->setToolTip(tr("Atualizar"));
    m_statusLabel = new QLabel(this);
    m_statusLabel->setObjectName(QStringLiteral("pendingStatus"));
    m_statusLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_statusLabel->setWordWrap(true);
    m_installButton = new QPushButton(tr("Instalar…"), this);
    m_installButton->setObjectName(QStringLiteral("pendingInstall"));
    m_installButton->setCursor(Qt::PointingHandCursor);
    m_installButton->hide();
    top->addWidget(m_refreshButton);
    top->addWidget(m_statusLabel, 1);
    top->addWidget(m_installButton);

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("pendingTree"));
    m_tree->setHeaderHidden(true);
    m_tree->setUniformRowHeights(true);
    m_codeRoot = makeSection(tr("Código (TODO/FIXME/HACK/XXX)"));
    m_notesRoot = makeSection(tr("Tarefas em notas (- [ ])"));
    m_boardsRoot = makeSection(tr("Cartões de quadro"));
    m_tree->addTopLevelItem(m_codeRoot);
    m_tree->addTopLevelItem(m_notesRoot);
    m_tree->addTopLevelItem(m_boardsRoot);
    m_codeRoot->setExpanded(true);
    m_notesRoot->setExpanded(true);
    m_boardsRoot->setExpanded(true);
    m_boardsRoot->setHidden(true);
    m_dayRoot = makeSection(tr("Do dia"));
    m_tree->insertTopLevelItem(0, m_dayRoot);
    m_dayRoot->setExpanded(true);
    m_dayRoot->setHidden(true);

    buildCalendar();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    layout->addLayout(top);
    layout->addWidget(m_calendarToggle, 0, Qt::AlignLeft);
    layout->addWidget(m_calendarBox);
    layout->addWidget(m_filterBar);
    layout->addWidget(m_tree, 1);

    m_tasksEnabled = features::isEnabled(Feature::Tasks);
    connect(&AppConfig::instance(), &AppConfig::changed, this, &PendingPanel::onFeaturesChanged);

    const bool open
        = Store::instance().value(QStringLiteral("pending/calendarOpen"), true).toBool();
    {
        const QSignalBlocker block(m_calendarToggle);
        m_calendarToggle->setChecked(open);
    }
    setCalendarOpen(open);

    restyle();
    m_scanTimer = new QTimer(this);
    m_scanTimer->setSingleShot(true);
    m_scanTimer->setInterval(300);
    connect(m_scanTimer, &QTimer::timeout, this, &PendingPanel::startScan);
    m_attachTimer = new QTimer(this);
    m_attachTimer->setSingleShot(true);
    m_attachTimer->setInterval(300);
    connect(m_attachTimer, &QTimer::timeout, this, &PendingPanel::attachPendingGroups);

    connect(m_refreshButton, &QToolButton::clicked, this, &PendingPanel::refresh);
    connect(m_search, &RipgrepSearch::matchFound, this, &PendingPanel::onMatch);
    connect(m_search, &RipgrepSearch::finished, this, &PendingPanel::onPhaseFinished);
    connect(m_tree, &QTreeWidget::itemActivated, this, &PendingPanel::onItemActivated);
    connect(m_tree, &QTreeWidget::itemChanged, this, &PendingPanel::onItemChanged);

    updateRipgrepState();
}

PendingPanel::~PendingPanel()
{
    m_search->stop();
    clearPendingGroups();
}

void PendingPanel::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        restyle();
}

void PendingPanel::restyle()
{
    if (m_restyling)
        return;
    m_restyling = true;
    const QPalette pal = palette();
    m_statusLabel->setStyleSheet(
        QStringLiteral("color:%1;").arg(pal.color(QPalette::PlaceholderText).name()));
    calendarstyle::styleGrid(m_calendar,
                             pal.color(QPalette::Window),
                             pal.color(QPalette::WindowText),
                             pal.color(QPalette::PlaceholderText));
    m_prevMonth->setIcon(calendarstyle::chevronIcon(true, pal.color(QPalette::WindowText)));
    m_nextMonth->setIcon(calendarstyle::chevronIcon(false, pal.color(QPalette::WindowText)));
    m_restyling = false;
}

void PendingPanel::updateRipgrepState()
{
    // The guided install of ripgrep is not offered in this program yet, so the button that
    // would start it stays hidden; the status says what is missing.
    m_installButton->hide();
    if (RipgrepSearch::program().isEmpty())
        m_statusLabel->setText(tr("ripgrep (rg) não encontrado"));
    else
        m_statusLabel->clear();
}

void PendingPanel::setRoot(const QString &folder)
{
    if (folder != m_root)
        m_scanned = false;
    m_root = folder;
    if (folder.isEmpty()) {
        m_scopePrefix.clear();
    } else {
        m_scopePrefix = QDir::cleanPath(QDir::fromNativeSeparators(folder));
        if (!m_scopePrefix.endsWith(QLatin1Char('/')))
            m_scopePrefix += QLatin1Char('/');
    }
    updateCalendarMarks();
    rebuildCards();
    m_daySignature.clear();
    if (m_filterDay.isValid())
        applyDayFilter();
}

bool PendingPanel::inScope(const QString &path) const
{
    if (m_scopePrefix.isEmpty() || path.isEmpty())
        return false;
    const QString p = QDir::cleanPath(QDir::fromNativeSeparators(path));
    return p.startsWith(m_scopePrefix, Qt::CaseInsensitive)
           || p.compare(m_scopePrefix.chopped(1), Qt::CaseInsensitive) == 0;
}

void PendingPanel::refresh()
{
    m_scanTimer->start();
}

void PendingPanel::clearPendingGroups()
{
    for (const QList<QTreeWidgetItem *> &groups : std::as_const(m_pendingGroups))
        qDeleteAll(groups);
    m_pendingGroups.clear();
}

void PendingPanel::startScan()
{
    if (m_root.isEmpty()) {
        m_statusLabel->setText(tr("Abra uma pasta para varrer"));
        return;
    }
    if (RipgrepSearch::program().isEmpty()) {
        m_statusLabel->setText(tr("ripgrep (rg) não encontrado"));
        return;
    }
    m_attachTimer->stop();
    // A running search reports nothing more once restarted, but stop it before its groups go.
    m_search->stop();
    {
        const QSignalBlocker block(m_tree);
        clearPendingGroups();
        qDeleteAll(m_codeRoot->takeChildren());
        qDeleteAll(m_notesRoot->takeChildren());
    }
    m_codeGroups.clear();
    m_noteGroups.clear();
    m_codeCount = 0;
    m_taskCount = 0;
    m_scanned = false;
    m_fences.clear();
    m_specialFolders.emplace(m_root);
    ++m_scanNumber;

    m_statusLabel->setText(tr("Buscando..."));
    m_phase = 1;
    RipgrepSearch::Query query;
    query.pattern = QStringLiteral("(TODO|FIXME|HACK|XXX)\\b");
    query.root = m_root;
    query.regex = true;
    query.caseSensitive = true;
    query.wholeWord = false;
    query.globs = {QStringLiteral("!*.min.*"), QStringLiteral("!*.map")};
    for (const QString &dir : vaultwalk::skippedDirs())
        query.globs << QStringLiteral("!**/") + dir + QStringLiteral("/**");
    query.maxFileSizeKb = 512;
    query.maxMatchesPerFile = 0;
    m_search->start(query);
}

void PendingPanel::onMatch(const SearchMatch &m)
{
    if (m_phase == 0)
        return;
    if (m_specialFolders && m_specialFolders->contains(m.file))
        return;
    QDate date;
    if (m_phase == 2) {
        const bool inFence = m_fences.contains(m.file);
        if (opentask::trackFence(m_fences, m.file, m.text))
            return;
        if (inFence)
            return;
        const opentask::OpenTask task = opentask::parseLine(m.text, QDate::currentDate());
        if (task.text.isEmpty())
            return;
        date = task.date;
    }
    QTreeWidgetItem *section = m_phase == 1 ? m_codeRoot : m_notesRoot;
    QTreeWidgetItem *group = groupFor(section, m.file);

    QString shown = m.text.trimmed();
    if (shown.size() > kMaxShown)
        shown = shown.left(kMaxShown) + QChar(0x2026);
    const QSignalBlocker block(m_tree);
    auto *item = new QTreeWidgetItem(group);
    item->setText(0, tr("%1: %2").arg(m.line).arg(shown));
    item->setToolTip(0, shown);
    item->setData(0, PathRole, m.file);
    item->setData(0, LineRole, m.line);
    item->setData(0, ColumnRole, m.column);
    item->setData(0, TaskRole, m_phase == 2);
    if (m_phase == 2) {
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
        item->setData(0, DateRole, date);
        ++m_taskCount;
    } else {
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        ++m_codeCount;
    }
}

QString PendingPanel::groupLabel(const QString &path) const
{
    const QString rel = m_root.isEmpty() ? QString() : QDir(m_root).relativeFilePath(path);
    return rel.isEmpty() ? QFileInfo(path).fileName() : rel;
}

QTreeWidgetItem *PendingPanel::groupFor(QTreeWidgetItem *section, const QString &path)
{
    QHash<QString, QTreeWidgetItem *> &groups = section == m_codeRoot ? m_codeGroups : m_noteGroups;
    if (QTreeWidgetItem *group = groups.value(path))
        return group;
    auto *group = new QTreeWidgetItem(QStringList{groupLabel(path)});
    group->setIcon(0, icons::icon(QStringLiteral("document-text")));
    setBold(group);
    group->setData(0, PathRole, path);
    group->setFlags(Qt::ItemIsEnabled);
    groups.insert(path, group);
    m_pendingGroups[section].append(group);
    if (!m_attachTimer->isActive())
        m_attachTimer->start();
    return group;
}

void PendingPanel::attachPendingGroups()
{
    if (m_pendingGroups.isEmpty())
        return;
    m_tree->setUpdatesEnabled(false);
    {
        const QSignalBlocker block(m_tree);
        for (QTreeWidgetItem *section : {m_codeRoot, m_notesRoot}) {
            const QList<QTreeWidgetItem *> groups = m_pendingGroups.take(section);
            for (QTreeWidgetItem *group : groups) {
                section->addChild(group);
                group->setExpanded(true);
            }
        }
        m_pendingGroups.clear();
    }
    m_tree->setUpdatesEnabled(true);
}

void PendingPanel::onPhaseFinished(int)
{
    m_attachTimer->stop();
    attachPendingGroups();
    if (m_phase == 1) {
        relabelGroups(m_codeRoot);
        if (m_codeRoot->childCount() == 0)
            addPlaceholder(m_codeRoot, tr("Nenhuma pendência encontrada"));
        m_phase = 2;
        RipgrepSearch::Query query;
        query.pattern = opentask::searchPattern();
        query.root = m_root;
        query.regex = true;
        query.caseSensitive = false;
        query.wholeWord = false;
        query.globs = {QStringLiteral("*.md"), QStringLiteral("*.markdown")};
        // May report its end at once (ripgrep missing): nothing may follow this call.
        m_search->start(query);
        return;
    }
    if (m_phase == 2) {
        relabelGroups(m_notesRoot);
        if (m_notesRoot->childCount() == 0)
            addPlaceholder(m_notesRoot, tr("Nenhuma tarefa aberta"));
        m_phase = 0;
        m_scanned = true;
        updateSummary();
        updateCalendarMarks();
        if (m_filterDay.isValid())
            applyDayFilter();
    }
}

void PendingPanel::relabelGroups(QTreeWidgetItem *section)
{
    const QSignalBlocker block(m_tree);
    const QHash<QString, QTreeWidgetItem *> &groups
        = section == m_codeRoot ? m_codeGroups : m_noteGroups;
    for (auto it = groups.cbegin(); it != groups.cend(); ++it)
        it.value()->setText(
            0, QStringLiteral("%1  (%2)").arg(groupLabel(it.key())).arg(it.value()->childCount()));
}

void PendingPanel::addPlaceholder(QTreeWidgetItem *section, const QString &text)
{
    const QSignalBlocker block(m_tree);
    auto *item = new QTreeWidgetItem(section, QStringList{text});
    item->setFlags(Qt::NoItemFlags);
    item->setForeground(0, palette().color(QPalette::PlaceholderText));
}

void PendingPanel::updateSummary()
{
    if (!m_scanned || m_phase != 0)
        return;
    QStringList parts{tr("%n pendência(s) de código", nullptr, m_codeCount),
                      tr("%n tarefa(s) em notas", nullptr, m_taskCount)};
    if (m_cardTotal > 0)
        parts << tr("%n cartão(ões) de quadro", nullptr, m_cardTotal);
    for (QString &part : parts)
        part.replace(QLatin1Char(' '), QChar(0x00A0));
    const QString summary = parts.join(QStringLiteral(" · "));
    m_statusLabel->setText(summary);
    m_statusLabel->setToolTip(summary);
}

void PendingPanel::onItemActivated(QTreeWidgetItem *item, int)
{
    if (!item)
        return;
    const QDate day = item->data(0, DayNoteRole).toDate();
    if (day.isValid()) {
        emit dailyNoteRequested(day);
        return;
    }
    const QString path = item->data(0, PathRole).toString();
    if (path.isEmpty())
        return;
    const int line = item->data(0, LineRole).toInt();
    const int column = item->data(0, ColumnRole).toInt();
    emit openRequested(path, qMax(1, line), qMax(1, column));
}

void PendingPanel::onItemChanged(QTreeWidgetItem *item, int column)
{
    if (column != 0 || !item || !item->data(0, TaskRole).toBool())
        return;
    if (item->checkState(0) == Qt::Checked)
        completeTask(item);
}
