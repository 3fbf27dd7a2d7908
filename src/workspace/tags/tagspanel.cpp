#include "workspace/tags/tagspanel.h"

#include "window/icons/icons.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int kKeyRole = Qt::UserRole;
constexpr int kAbsPathRole = Qt::UserRole + 1;

} // namespace

TagsPanel::TagsPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("tagsPanel"));

    m_filter = new QLineEdit(this);
    m_filter->setObjectName(QStringLiteral("tagsFilter"));
    m_filter->setPlaceholderText(tr("Filtrar etiquetas..."));
    m_filter->setClearButtonEnabled(true);

    m_reindex = new QToolButton(this);
    m_reindex->setObjectName(QStringLiteral("tagsReindexBtn"));
    m_reindex->setIcon(icons::icon(QStringLiteral("arrow-circle")));
    m_reindex->setToolTip(tr("Reindexar as notas"));

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("tagsTree"));
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(2);
    m_tree->setUniformRowHeights(true);
    m_tree->setIndentation(14);
    m_tree->header()->setStretchLastSection(false);
    m_tree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_tree->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);

    m_notesList = new QListWidget(this);
    m_notesList->setObjectName(QStringLiteral("tagsNotes"));

    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->addWidget(m_tree);
    m_splitter->addWidget(m_notesList);
    m_splitter->setStretchFactor(0, 3);
    m_splitter->setStretchFactor(1, 2);

    m_empty = new QLabel(tr("Nenhuma etiqueta nas notas desta pasta.\nEscreva #assunto numa nota, "
                            "ou tags: [assunto] no frontmatter."),
                         this);
    m_empty->setObjectName(QStringLiteral("tagsEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    m_empty->setEnabled(false);
    m_empty->hide();

    auto *row = new QHBoxLayout;
    row->setContentsMargins(4, 4, 4, 0);
    row->addWidget(m_filter, 1);
    row->addWidget(m_reindex);
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(4);
    box->addLayout(row);
    box->addWidget(m_splitter, 1);
    box->addWidget(m_empty, 1);

    connect(m_filter, &QLineEdit::textChanged, this, &TagsPanel::applyFilter);
    connect(m_reindex, &QToolButton::clicked, this, &TagsPanel::refreshRequested);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current) {
        showNotesFor(current ? current->data(0, kKeyRole).toString() : QString());
    });
    const auto open = [this](QListWidgetItem *item) {
        if (item)
            emit openRequested(item->data(kAbsPathRole).toString());
    };
    connect(m_notesList, &QListWidget::itemActivated, this, open);
    connect(m_notesList, &QListWidget::itemDoubleClicked, this, open);
}

void TagsPanel::setNotes(const QString &root,
                         const QList<noteindex::Entry> &notes,
                         const QList<noteindex::CanvasEntry> &canvases)
{
    m_root = root;
    m_notes.clear();
    QList<QStringList> tagLists;
    for (const noteindex::Entry &e : notes) {
        if (e.tags.isEmpty())
            continue;
        tagLists << e.tags;
        m_notes << TaggedNote{e.path, e.title, e.tags};
    }
    for (const noteindex::CanvasEntry &c : canvases) {
        if (c.tags.isEmpty())
            continue;
        tagLists << c.tags;
        m_notes << TaggedNote{c.path, QFileInfo(c.path).completeBaseName(), c.tags};
    }
    m_roots = tagtree::build(tagLists);
    rebuildTree();
}

void TagsPanel::setIndexing(bool indexing)
{
    m_filter->setPlaceholderText(indexing ? tr("Indexando as notas…") : tr("Filtrar etiquetas..."));
}

void TagsPanel::addNodes(const QList<tagtree::Node> &nodes, QTreeWidgetItem *parent)
{
    for (const tagtree::Node &node : nodes) {
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
        item->setText(0, node.name);
        item->setData(0, kKeyRole, node.path);
        item->setToolTip(0, QStringLiteral("#%1").arg(node.path));
        item->setText(1, QString::number(node.count));
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        addNodes(node.children, item);
    }
}

QList<QTreeWidgetItem *> TagsPanel::itemsInOrder() const
{
    QList<QTreeWidgetItem *> out;
    QList<QTreeWidgetItem *> stack;
    for (int i = m_tree->topLevelItemCount() - 1; i >= 0; --i)
        stack << m_tree->topLevelItem(i);
    while (!stack.isEmpty()) {
        QTreeWidgetItem *item = stack.takeLast();
        out << item;
        for (int i = item->childCount() - 1; i >= 0; --i)
            stack << item->child(i);
    }
    return out;
}

void TagsPanel::rebuildTree()
{
    const QString remembered
        = m_tree->currentItem() ? m_tree->currentItem()->data(0, kKeyRole).toString() : QString();
    {
        // The list is refilled below for the restored tag, not for each step of the clear.
        const QSignalBlocker blocker(m_tree);
        m_tree->clear();
    }
    m_notesList->clear();
    addNodes(m_roots, nullptr);
    m_tree->expandAll();
    m_splitter->setVisible(!m_roots.isEmpty());
    m_empty->setVisible(m_roots.isEmpty());
    applyFilter();

    const QList<QTreeWidgetItem *> items = itemsInOrder();
    if (m_pendingTag.isEmpty()) {
        if (remembered.isEmpty())
            return;
        for (QTreeWidgetItem *item : items) {
            if (item->data(0, kKeyRole).toString().compare(remembered, Qt::CaseInsensitive) == 0) {
                // A new index leaves the view where the user put it instead of following the tag.
                const bool autoScroll = m_tree->hasAutoScroll();
                m_tree->setAutoScroll(false);
                m_tree->setCurrentItem(item);
                m_tree->setAutoScroll(autoScroll);
                return;
            }
        }
        return;
    }
    for (QTreeWidgetItem *item : items) {
        if (item->data(0, kKeyRole).toString().compare(m_pendingTag, Qt::CaseInsensitive) == 0) {
            m_tree->setCurrentItem(item);
            m_tree->scrollToItem(item);
            m_pendingTag.clear();
            return;
        }
    }
}

void TagsPanel::applyFilter()
{
    const QString text = m_filter->text().trimmed();
    const QList<QTreeWidgetItem *> items = itemsInOrder();
    for (QTreeWidgetItem *item : items) {
        item->setHidden(!text.isEmpty()
                        && !item->data(0, kKeyRole).toString().contains(text, Qt::CaseInsensitive));
    }
    if (text.isEmpty())
        return;
    for (QTreeWidgetItem *item : items) {
        if (item->isHidden())
            continue;
        for (QTreeWidgetItem *up = item->parent(); up; up = up->parent())
            up->setHidden(false);
    }
}

void TagsPanel::showNotesFor(const QString &tag)
{
    m_notesList->clear();
    if (tag.isEmpty())
        return;
    const QString folded = tag.toCaseFolded();
    const QString prefix = folded + QLatin1Char('/');
    const QDir root(m_root);
    for (const TaggedNote &note : std::as_const(m_notes)) {
        for (const QString &t : note.tags) {
            const QString f = t.toCaseFolded();
            if (f != folded && !f.startsWith(prefix))
                continue;
            auto *item
                = new QListWidgetItem(note.title.isEmpty() ? note.path : note.title, m_notesList);
            item->setData(kAbsPathRole, root.absoluteFilePath(note.path));
            item->setToolTip(note.path);
            break;
        }
    }
}

void TagsPanel::selectTag(const QString &tag)
{
    m_pendingTag = tag;
    if (tag.isEmpty())
        return;
    for (QTreeWidgetItem *item : itemsInOrder()) {
        if (item->data(0, kKeyRole).toString().compare(tag, Qt::CaseInsensitive) == 0) {
            m_tree->setCurrentItem(item);
            m_tree->scrollToItem(item);
            m_pendingTag.clear();
            return;
        }
    }
}
