#include "workspace/search/searchpanel.h"

#include "app/runtime/askaction.h"
#include "app/themes/busybar.h"
#include "window/icons/icons.h"
#include "workspace/search/rolestyle.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kFileRole = Qt::UserRole;
constexpr int kLineRole = Qt::UserRole + 1;
constexpr int kColumnRole = Qt::UserRole + 2;
constexpr int kAnchorRole = Qt::UserRole + 3;
constexpr int kLabelRole = Qt::UserRole + 10;
constexpr int kGroupRole = Qt::UserRole + 11;

QString relativeTo(const QString &base, const QString &path)
{
    if (base.isEmpty())
        return path;
    QString rel = QDir(base).relativeFilePath(path);
    if (rel == QLatin1String("."))
        rel.clear();
    return rel;
}

QToolButton *
makeToggle(QWidget *parent, const QString &name, const QString &text, const QString &tip)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(tip);
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setMinimumWidth(26);
    return button;
}

} // namespace

SearchPanel::SearchPanel(QWidget *parent)
    : QWidget(parent)
{
    m_search = new RipgrepSearch(this);
    buildWidgets();
    connect(m_search, &RipgrepSearch::matchFound, this, &SearchPanel::onMatch);
    connect(m_search, &RipgrepSearch::finished, this, &SearchPanel::onFinished);
    updateModeControls();
    checkRipgrep();
}

SearchPanel::~SearchPanel() = default;

void SearchPanel::buildWidgets()
{
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(6, 6, 6, 6);
    box->setSpacing(4);

    auto *row = new QHBoxLayout;
    row->setSpacing(2);
    m_query = new QLineEdit(this);
    m_query->setObjectName(QStringLiteral("searchQuery"));
    m_query->setPlaceholderText(tr("Buscar"));
    m_query->setClearButtonEnabled(true);
    m_query->setMinimumWidth(90);
    row->addWidget(m_query, 1);
    m_caseToggle = makeToggle(this,
                              QStringLiteral("searchCaseToggle"),
                              QStringLiteral("Aa"),
                              tr("Diferenciar maiúsculas"));
    m_wordToggle = makeToggle(
        this, QStringLiteral("searchWordToggle"), QStringLiteral("W"), tr("Palavra inteira"));
    m_regexToggle = makeToggle(
        this, QStringLiteral("searchRegexToggle"), QStringLiteral(".*"), tr("Expressão regular"));
    row->addWidget(m_caseToggle);
    row->addWidget(m_wordToggle);
    row->addWidget(m_regexToggle);
    m_globToggle = new QToolButton(this);
    m_globToggle->setObjectName(QStringLiteral("searchGlobToggle"));
    m_globToggle->setIcon(icons::icon(QStringLiteral("funnel")));
    m_globToggle->setToolTip(tr("Filtrar por tipo de arquivo"));
    m_globToggle->setCheckable(true);
    m_globToggle->setAutoRaise(true);
    row->addWidget(m_globToggle);
    auto *searchButton = new QToolButton(this);
    searchButton->setIcon(icons::icon(QStringLiteral("magnifier")));
    searchButton->setToolTip(tr("Buscar (Enter)"));
    searchButton->setAutoRaise(true);
    row->addWidget(searchButton);
    box->addLayout(row);

    m_globField = new QLineEdit(this);
    m_globField->setPlaceholderText(tr("Arquivos (ex.: *.md, src/**)"));
    m_globField->setClearButtonEnabled(true);
    m_globField->hide();
    box->addWidget(m_globField);

    m_replaceRow = new QWidget(this);
    auto *replaceBox = new QHBoxLayout(m_replaceRow);
    replaceBox->setContentsMargins(0, 0, 0, 0);
    m_replaceField = new QLineEdit(m_replaceRow);
    m_replaceField->setObjectName(QStringLiteral("searchReplace"));
    m_replaceField->setPlaceholderText(tr("Substituir por"));
    m_replaceField->setToolTip(
        tr("No modo de expressão regular, \\1, \\2… inserem os grupos capturados."));
    m_replaceField->setClearButtonEnabled(true);
    m_replaceField->setMinimumWidth(90);
    replaceBox->addWidget(m_replaceField, 1);
    m_replaceButton = new QPushButton(tr("Substituir tudo"), m_replaceRow);
    replaceBox->addWidget(m_replaceButton);
    box->addWidget(m_replaceRow);

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("searchResults"));
    m_tree->setColumnCount(1);
    m_tree->setHeaderHidden(true);
    m_tree->setUniformRowHeights(true);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    box->addWidget(m_tree, 1);

    m_busy = busybar::make(this);
    m_busy->setObjectName(QStringLiteral("searchBusy"));
    box->addWidget(m_busy);

    auto *statusRow = new QHBoxLayout;
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("searchStatus"));
    m_status->setWordWrap(true);
    rolestyle::set(m_status, rolestyle::Hint);
    statusRow->addWidget(m_status, 1);
    m_stop = new QToolButton(this);
    m_stop->setObjectName(QStringLiteral("searchStop"));
    m_stop->setText(tr("Parar"));
    m_stop->hide();
    statusRow->addWidget(m_stop);
    box->addLayout(statusRow);

    connect(searchButton, &QToolButton::clicked, this, &SearchPanel::runSearch);
    connect(m_query, &QLineEdit::returnPressed, this, &SearchPanel::runSearch);
    connect(m_query, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!text.isEmpty())
            restoreReplaceRow();
    });
    connect(m_globToggle, &QToolButton::toggled, this, [this](bool on) {
        updateModeControls();
        if (on)
            m_globField->setFocus(Qt::OtherFocusReason);
    });
    connect(m_replaceButton, &QPushButton::clicked, this, &SearchPanel::replaceAll);
    connect(m_tree, &QTreeWidget::itemActivated, this, &SearchPanel::onItemActivated);
    connect(m_tree, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        QMenu *menu = contextMenuFor(m_tree->itemAt(pos));
        if (!menu)
            return;
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(m_tree->viewport()->mapToGlobal(pos));
    });
    connect(m_stop, &QToolButton::clicked, this, &SearchPanel::stopSearch);
}

// ---- state of the controls

void SearchPanel::updateModeControls()
{
    // Searching by meaning is not offered here, so the text-search controls always show.
    m_globField->setVisible(m_globToggle->isChecked());
    m_replaceRow->setVisible(!m_replaceRowSuppressed);
    m_query->setPlaceholderText(tr("Buscar"));
}

void SearchPanel::checkRipgrep()
{
    m_ripgrepMissing = RipgrepSearch::program().isEmpty();
    if (m_ripgrepMissing)
        setStatus(tr("O ripgrep (rg) não foi encontrado: a busca por palavras precisa dele."));
    else
        setStatus(QString());
}

void SearchPanel::restoreReplaceRow()
{
    if (!m_replaceRowSuppressed)
        return;
    m_replaceRowSuppressed = false;
    m_replaceRow->show();
}

void SearchPanel::setStatus(const QString &text)
{
    m_status->setText(text);
    rolestyle::set(m_status, rolestyle::Hint);
}

// ---- public operations

void SearchPanel::setRoot(const QString &root)
{
    m_root = root;
}

void SearchPanel::focusQuery()
{
    m_query->setFocus(Qt::OtherFocusReason);
    m_query->selectAll();
}

QString SearchPanel::globFilter() const
{
    return m_globField->text();
}

void SearchPanel::setGlobFilter(const QString &globs)
{
    m_globField->setText(globs);
    m_globToggle->setChecked(!globs.trimmed().isEmpty());
    updateModeControls();
}

void SearchPanel::findOccurrences(const QString &word)
{
    m_regexToggle->setChecked(false);
    m_wordToggle->setChecked(true);
    m_query->setText(word);
    setStatus(tr("Ocorrências de \"%1\"").arg(word));
    runSearch();
}

RipgrepSearch::Query SearchPanel::currentQuery() const
{
    RipgrepSearch::Query query;
    query.pattern = m_query->text();
    query.root = m_root;
    query.regex = m_regexToggle->isChecked();
    query.caseSensitive = m_caseToggle->isChecked();
    query.wholeWord = m_wordToggle->isChecked();
    const QStringList parts = m_globField->text().split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        const QString glob = part.trimmed();
        if (!glob.isEmpty())
            query.globs.append(glob);
    }
    query.maxFileSizeKb = 0;
    query.maxMatchesPerFile = kMatchesPerFile;
    return query;
}

// ---- the text search

void SearchPanel::clearResults()
{
    m_tree->clear();
    m_fileItems.clear();
    m_matchedFiles.clear();
    m_removedPaths.clear();
    m_snapshotTaken = false;
    m_shownMatches = 0;
    m_capped = false;
}

void SearchPanel::runSearch()
{
    clearResults();
    // The list was just emptied: nothing of a run still going belongs in it, even when the new
    // search does not start.
    if (m_searching) {
        m_search->stop();
        m_searching = false;
        m_stop->hide();
        busybar::setBusy(m_busy, false);
    }
    if (m_query->text().isEmpty() || m_root.isEmpty())
        return;
    if (RipgrepSearch::program().isEmpty()) {
        m_ripgrepMissing = true;
        setStatus(tr("O ripgrep (rg) não foi encontrado: a busca por palavras precisa dele."));
        return;
    }
    m_ripgrepMissing = false;
    // ripgrep would end at once without a word, and the list would read as "nothing found".
    if (m_regexToggle->isChecked()) {
        const QRegularExpression check(m_query->text());
        if (!check.isValid()) {
            setStatus(tr("Regex inválida: %1").arg(check.errorString()));
            return;
        }
    }
    setStatus(tr("Buscando..."));
    m_searching = true;
    m_stop->setEnabled(true);
    m_stop->show();
    busybar::setBusy(m_busy, true);
    m_snapshot = currentQuery();
    m_snapshotTaken = true;
    m_search->start(m_snapshot);
}

QTreeWidgetItem *SearchPanel::fileItemFor(const SearchLabel &group, const QString &file)
{
    if (QTreeWidgetItem *existing = m_fileItems.value(group.container))
        return existing;
    QString rel = relativeTo(m_root, group.container);
    QString label;
    if (group.kind == 0) {
        if (rel.isEmpty())
            rel = QFileInfo(group.container).fileName();
        label = QDir::toNativeSeparators(rel);
    } else {
        const qsizetype dot = rel.lastIndexOf(QLatin1Char('.'));
        if (dot > rel.lastIndexOf(QLatin1Char('/')))
            rel.truncate(dot);
        label = QStringLiteral("%1  ·  %2").arg(QDir::toNativeSeparators(rel), group.label);
    }
    auto *item = new QTreeWidgetItem(m_tree);
    item->setText(0, label);
    item->setIcon(0, icons::icon(group.icon));
    QFont bold = item->font(0);
    bold.setBold(true);
    item->setFont(0, bold);
    item->setData(0, kFileRole, file);
    item->setData(0, kLabelRole, label);
    item->setData(0, kGroupRole, group.container);
    item->setExpanded(true);
    m_fileItems.insert(group.container, item);
    return item;
}

void SearchPanel::onMatch(const SearchMatch &match)
{
    if (m_capped)
        return;
    if (!m_snapshotTaken) {
        m_snapshot = currentQuery();
        m_snapshotTaken = true;
    }
    const SearchLabel group = SearchLabel::forPath(match.file);
    if (m_removedPaths.contains(group.container))
        return;
    if (m_shownMatches >= kResultCap) {
        m_capped = true;
        m_search->stop();
        onFinished(m_shownMatches);
        return;
    }
    ++m_shownMatches;
    QTreeWidgetItem *groupRow = fileItemFor(group, match.file);
    m_matchedFiles.insert(match.file);
    QString text;
    if (group.kind == 0) {
        text = QStringLiteral("%1: %2").arg(match.line).arg(match.text.trimmed());
    } else {
        QString file = match.file;
        file.replace(QLatin1Char('\\'), QLatin1Char('/'));
        QString rel = QDir(group.container).relativeFilePath(file);
        if (rel == QLatin1String("."))
            rel.clear();
        text = SearchLabel::hitText(group, rel, match.text);
    }
    auto *child = new QTreeWidgetItem(groupRow);
    child->setText(0, text);
    child->setData(0, kFileRole, match.file);
    child->setData(0, kLineRole, match.line);
    child->setData(0, kColumnRole, match.column);
}

void SearchPanel::relabelGroups()
{
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = m_tree->topLevelItem(i);
        // One arg() call: a name such as "a%2Cb.md" must not take the count.
        item->setText(
            0,
            QStringLiteral("%1  (%2)")
                .arg(item->data(0, kLabelRole).toString(), QString::number(item->childCount())));
    }
}

void SearchPanel::onFinished(int total)
{
    m_searching = false;
    m_stop->hide();
    busybar::setBusy(m_busy, false);
    relabelGroups();
    if (m_capped) {
        setStatus(tr("Mostrando as primeiras %1 ocorrências — refine a busca para ver o resto.")
                      .arg(kResultCap));
    } else if (!m_removedPaths.isEmpty()) {
        refreshSummary();
    } else {
        setStatus(tr("%1 em %2")
                      .arg(tr("%n ocorrência(s)", nullptr, total),
                           tr("%n arquivo(s)", nullptr, int(m_matchedFiles.size()))));
    }
}

void SearchPanel::refreshSummary()
{
    if (m_searching || m_capped)
        return;
    int rows = 0;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        rows += m_tree->topLevelItem(i)->childCount();
    setStatus(tr("%1 em %2")
                  .arg(tr("%n ocorrência(s)", nullptr, rows),
                       tr("%n arquivo(s)", nullptr, int(m_matchedFiles.size()))));
}

void SearchPanel::stopSearch()
{
    if (!m_searching)
        return;
    m_search->stop();
    m_searching = false;
    m_stop->hide();
    busybar::setBusy(m_busy, false);
    relabelGroups();
    setStatus(tr("Busca interrompida — %n ocorrência(s) até aqui.", nullptr, m_shownMatches));
}

void SearchPanel::showReferences(const QString &word, const QList<SearchMatch> &matches)
{
    if (m_searching) {
        m_search->stop();
        m_searching = false;
        m_stop->hide();
        busybar::setBusy(m_busy, false);
    }
    m_regexToggle->setChecked(false);
    m_wordToggle->setChecked(true);
    {
        const QSignalBlocker blocker(m_query);
        m_query->setText(word);
    }
    restoreReplaceRow();
    clearResults();
    for (const SearchMatch &match : matches)
        onMatch(match);
    onFinished(int(matches.size()));
    setStatus(tr("%n referência(s) a \"%1\" em %2 arquivo(s)", nullptr, int(matches.size()))
                  .arg(word, QString::number(m_matchedFiles.size())));
}

// ---- results

void SearchPanel::activate(QTreeWidgetItem *item)
{
    if (!item)
        return;
    const QString file = item->data(0, kFileRole).toString();
    if (file.isEmpty())
        return;
    const QString anchor = item->data(0, kAnchorRole).toString();
    if (!anchor.isEmpty()) {
        emit openAnchor(file, anchor);
        return;
    }
    emit openLocation(file,
                      std::max(1, item->data(0, kLineRole).toInt()),
                      std::max(1, item->data(0, kColumnRole).toInt()));
}

void SearchPanel::onItemActivated(QTreeWidgetItem *item, int column)
{
    Q_UNUSED(column);
    activate(item);
}

QMenu *SearchPanel::contextMenuFor(QTreeWidgetItem *item)
{
    if (!item)
        return nullptr;
    QTreeWidgetItem *top = item;
    while (top->parent())
        top = top->parent();
    const QString group = top->data(0, kGroupRole).toString();
    if (group.isEmpty())
        return nullptr;
    auto *menu = new QMenu(this);
    menu->setToolTipsVisible(true);
    QAction *open = menu->addAction(icons::icon(QStringLiteral("folder-open.png")), tr("Abrir"));
    if (!QFileInfo::exists(group)) {
        open->setEnabled(false);
        open->setToolTip(tr("O arquivo não está mais no disco"));
    }
    const QString file = item->data(0, kFileRole).toString();
    const QString anchor = item->data(0, kAnchorRole).toString();
    const int line = std::max(1, item->data(0, kLineRole).toInt());
    const int column = std::max(1, item->data(0, kColumnRole).toInt());
    connect(open, &QAction::triggered, this, [this, file, anchor, line, column] {
        if (file.isEmpty())
            return;
        if (!anchor.isEmpty())
            emit openAnchor(file, anchor);
        else
            emit openLocation(file, line, column);
    });
    if (m_pathMenuFiller) {
        menu->addSeparator();
        m_pathMenuFiller(menu, group, m_root);
    }
    menu->addSeparator();
    QAction *remove = menu->addAction(icons::icon(QStringLiteral("remove-from-list")),
                                      item->parent() ? tr("Remover o arquivo dos resultados")
                                                     : tr("Remover dos resultados"));
    remove->setToolTip(tr("O Substituir tudo deixa de alterá-lo"));
    connect(remove, &QAction::triggered, this, [this, group] {
        if (QTreeWidgetItem *row = m_fileItems.value(group))
            removeFileFromResults(row);
    });
    return menu;
}

void SearchPanel::removeFileFromResults(QTreeWidgetItem *groupRow)
{
    if (!groupRow || groupRow->parent())
        return;
    m_matchedFiles.remove(groupRow->data(0, kFileRole).toString());
    for (int i = 0; i < groupRow->childCount(); ++i)
        m_matchedFiles.remove(groupRow->child(i)->data(0, kFileRole).toString());
    const QString group = groupRow->data(0, kGroupRole).toString();
    m_fileItems.remove(group);
    m_removedPaths.insert(group);
    delete groupRow;
    refreshSummary();
}
