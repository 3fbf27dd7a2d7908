#include "workspace/links/outlinepanel.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int kLineRole = Qt::UserRole;
constexpr int kOrdinalRole = Qt::UserRole + 1;
constexpr int kFileRole = Qt::UserRole + 2;

bool sameHeadings(const QList<mdoutline::Heading> &a, const QList<mdoutline::Heading> &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (a[i].level != b[i].level || a[i].line != b[i].line || a[i].title != b[i].title)
            return false;
    }
    return true;
}

bool sameChapters(const QList<binder::Entry> &a, const QList<binder::Entry> &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (a[i].name != b[i].name || a[i].title != b[i].title || a[i].inOrder != b[i].inOrder
            || a[i].missing != b[i].missing || a[i].isFolder != b[i].isFolder
            || a[i].depth != b[i].depth)
            return false;
    }
    return true;
}

void setBold(QTreeWidgetItem *item, bool bold)
{
    QFont font = item->font(0);
    font.setBold(bold);
    item->setFont(0, font);
}

} // namespace

OutlinePanel::OutlinePanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("outlinePanel"));
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("outlineTree"));
    m_tree->setHeaderHidden(true);
    m_tree->setIndentation(14);
    m_tree->setUniformRowHeights(true);
    m_tree->setExpandsOnDoubleClick(false);
    m_tree->setAnimated(true);
    auto *empty = new QLabel(tr("Sem cabeçalhos nesta nota.\nUse # para criar títulos."), this);
    empty->setAlignment(Qt::AlignCenter);
    empty->setWordWrap(true);
    empty->setEnabled(false);
    m_pages = new QStackedWidget(this);
    m_pages->addWidget(m_tree);
    m_pages->addWidget(empty);
    m_createMissing = new QPushButton(this);
    m_createMissing->setObjectName(QStringLiteral("outlineCreateMissing"));
    m_createMissing->setFlat(true);
    m_createMissing->hide();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pages, 1);
    layout->addWidget(m_createMissing);

    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setInterval(300);
    connect(m_timer, &QTimer::timeout, this, &OutlinePanel::recompute);
    connect(m_createMissing, &QPushButton::clicked, this, &OutlinePanel::createMissingRequested);
    connect(
        m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { activate(item); });
    connect(m_tree, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        activate(item);
    });
}

void OutlinePanel::activate(QTreeWidgetItem *item)
{
    if (!item)
        return;
    const QString file = item->data(0, kFileRole).toString();
    if (file.isEmpty() || file.compare(m_currentFile, Qt::CaseInsensitive) == 0) {
        if (item->data(0, kOrdinalRole).isValid())
            emit headingActivated(item->data(0, kLineRole).toInt(),
                                  item->data(0, kOrdinalRole).toInt());
        return;
    }
    emit chapterActivated(file);
}

void OutlinePanel::setText(const QString &text)
{
    if (!m_headingsGiven && text == m_text)
        return;
    m_headingsGiven = false;
    m_text = text;
    // Typing is coalesced once the panel shows something.
    if (!m_items.isEmpty() || m_pages->currentIndex() == 1)
        m_timer->start();
    else
        recompute();
}

void OutlinePanel::recompute()
{
    m_headings = mdoutline::headings(m_text);
    rebuild();
}

void OutlinePanel::setHeadings(const QList<mdoutline::Heading> &headings)
{
    m_timer->stop();
    if (m_headingsGiven && sameHeadings(headings, m_headings))
        return;
    m_headingsGiven = true;
    m_headings = headings;
    rebuild();
}

void OutlinePanel::setChapters(const QList<binder::Entry> &chapters, const QString &currentFile)
{
    if (currentFile == m_currentFile && sameChapters(chapters, m_chapters))
        return;
    m_chapters = chapters;
    m_currentFile = currentFile;
    rebuild();
}

void OutlinePanel::rebuild()
{
    m_tree->clear();
    m_items.clear();
    m_highlighted = nullptr;
    m_currentChapterItem = nullptr;
    m_createMissing->hide();
    if (m_headings.isEmpty() && m_chapters.isEmpty()) {
        m_pages->setCurrentIndex(1);
        return;
    }
    m_pages->setCurrentIndex(0);
    if (m_chapters.isEmpty()) {
        addHeadings(nullptr, false);
        m_tree->expandAll();
        return;
    }
    QList<QTreeWidgetItem *> folders;
    QList<int> counters;
    bool separator = false;
    int missing = 0;
    for (const binder::Entry &chapter : std::as_const(m_chapters)) {
        const int d = qMax(0, int(chapter.depth));
        while (folders.size() < d + 1) {
            folders.append(nullptr);
            counters.append(0);
        }
        for (int i = d + 1; i < counters.size(); ++i)
            counters[i] = 0;
        QTreeWidgetItem *parent = d >= 1 ? folders[d - 1] : nullptr;
        if (!chapter.inOrder && d == 0 && !separator) {
            auto *sep = new QTreeWidgetItem(m_tree, QStringList{tr("Fora da ordem")});
            sep->setFlags(Qt::NoItemFlags);
            QFont font = sep->font(0);
            font.setItalic(true);
            sep->setFont(0, font);
            separator = true;
        }
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
        const QString title = chapter.title.isEmpty() ? chapter.name : chapter.title;
        if (chapter.missing) {
            item->setText(0, tr("%1 (não encontrado)").arg(title));
        } else if (chapter.inOrder) {
            ++counters[d];
            item->setText(0, QStringLiteral("%1. %2").arg(counters[d]).arg(title));
        } else {
            item->setText(0, title);
        }
        item->setData(0, kFileRole, chapter.name);
        if (chapter.missing) {
            ++missing;
            item->setFlags(Qt::NoItemFlags);
            item->setToolTip(0, tr("%1 — o arquivo não está na pasta").arg(chapter.name));
            continue;
        }
        item->setToolTip(0, chapter.name);
        if (chapter.isFolder) {
            folders[d] = item;
            item->setExpanded(true);
        } else if (chapter.name.compare(m_currentFile, Qt::CaseInsensitive) == 0) {
            setBold(item, true);
            m_currentChapterItem = item;
            addHeadings(item, true);
            item->setExpanded(true);
        }
    }
    if (missing > 0) {
        m_createMissing->setText(tr("Criar os %n capítulo(s) que falta(m)", nullptr, missing));
        m_createMissing->show();
    }
}

void OutlinePanel::addHeadings(QTreeWidgetItem *parent, bool merge)
{
    QList<QPair<int, QTreeWidgetItem *>> stack;
    int first = 0;
    if (merge && parent && !m_headings.isEmpty() && m_headings.first().level == 1) {
        parent->setData(0, kLineRole, m_headings.first().line);
        parent->setData(0, kOrdinalRole, 0);
        m_items.append(parent);
        stack.append({1, parent});
        first = 1;
    }
    for (int i = first; i < m_headings.size(); ++i) {
        const mdoutline::Heading &heading = m_headings[i];
        while (!stack.isEmpty() && stack.last().first >= heading.level)
            stack.removeLast();
        QTreeWidgetItem *item = nullptr;
        if (!stack.isEmpty())
            item = new QTreeWidgetItem(stack.last().second);
        else if (parent)
            item = new QTreeWidgetItem(parent);
        else
            item = new QTreeWidgetItem(m_tree);
        item->setText(0, heading.title);
        item->setData(0, kLineRole, heading.line);
        item->setData(0, kOrdinalRole, int(m_items.size()));
        if (heading.line >= 0)
            item->setToolTip(0, tr("Linha %1").arg(heading.line + 1));
        m_items.append(item);
        stack.append({heading.level, item});
    }
}

void OutlinePanel::highlightHeading(int ordinal)
{
    if (m_items.isEmpty())
        return;
    QTreeWidgetItem *target = ordinal >= 0 && ordinal < m_items.size() ? m_items[ordinal] : nullptr;
    if (target == m_highlighted)
        return;
    if (m_highlighted && m_highlighted != m_currentChapterItem)
        setBold(m_highlighted, false);
    m_highlighted = target;
    if (target) {
        setBold(target, true);
        m_tree->scrollToItem(target);
    }
}

void OutlinePanel::highlightLine(int line)
{
    if (m_items.isEmpty())
        return;
    highlightHeading(mdoutline::headingAt(m_headings, line));
}
