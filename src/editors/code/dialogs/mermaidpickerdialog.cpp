#include "editors/code/dialogs/mermaidpickerdialog.h"

#include "diagrams/paint/mermaidgallery.h"
#include "diagrams/paint/mermaidpaint.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int kIdRole = Qt::UserRole + 1;
constexpr int kSearchRole = Qt::UserRole + 2;

} // namespace

MermaidPickerDialog::MermaidPickerDialog(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Inserir diagrama"));
    setModal(true);
    resize(860, 560);

    m_searchEdit = new QLineEdit(this);
    m_searchEdit->setPlaceholderText(tr("Buscar por nome ou pelo que o diagrama mostra…"));
    m_searchEdit->setClearButtonEnabled(true);

    m_tree = new QTreeWidget(this);
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(false);
    m_tree->setIndentation(12);
    m_tree->setUniformRowHeights(false);
    m_tree->setMinimumWidth(300);

    m_hintLabel = new QLabel(this);
    m_hintLabel->setObjectName(QStringLiteral("mermaidPickerHint"));
    m_hintLabel->setWordWrap(true);
    m_previewLabel = new QLabel;
    m_previewLabel->setObjectName(QStringLiteral("mermaidPickerPreview"));
    m_previewLabel->setAlignment(Qt::AlignCenter);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(false);
    scroll->setAlignment(Qt::AlignCenter);
    scroll->setWidget(m_previewLabel);

    auto *column = new QVBoxLayout;
    column->addWidget(m_hintLabel);
    column->addWidget(scroll, 1);
    auto *row = new QHBoxLayout;
    row->addWidget(m_tree, 2);
    row->addLayout(column, 3);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_insertButton = buttons->button(QDialogButtonBox::Ok);
    m_insertButton->setText(tr("Inserir"));
    m_insertButton->setIcon(QIcon());
    // Enter inserts: only this button may be the window's default.
    for (QPushButton *button : findChildren<QPushButton *>()) {
        if (button == m_insertButton)
            continue;
        button->setDefault(false);
        if (!qobject_cast<QDialogButtonBox *>(button->parentWidget()))
            button->setAutoDefault(false);
    }
    m_insertButton->setAutoDefault(true);
    m_insertButton->setDefault(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_searchEdit);
    layout->addLayout(row, 1);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    populate();
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] { refreshPreview(); });
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        if (item && item->data(0, kIdRole).isValid())
            accept();
    });
    connect(m_searchEdit, &QLineEdit::textChanged, this, &MermaidPickerDialog::applyFilter);
    connect(m_searchEdit, &QLineEdit::returnPressed, this, [this] {
        if (m_insertButton->isEnabled())
            accept();
    });
    m_searchEdit->installEventFilter(this);
    refreshPreview();
}

QString MermaidPickerDialog::selectedBlock() const
{
    return mermaid::exampleSource(m_selectedId);
}

void MermaidPickerDialog::populate()
{
    m_tree->clear();
    QTreeWidgetItem *group = nullptr;
    int groupNumber = -1;
    QTreeWidgetItem *first = nullptr;
    for (const mermaidpaint::GalleryEntry &entry : mermaidpaint::templateGallery()) {
        if (!group || entry.group != groupNumber) {
            groupNumber = entry.group;
            group = new QTreeWidgetItem(m_tree, {mermaidpaint::galleryGroupName(entry.group)});
            QFont bold = group->font(0);
            bold.setBold(true);
            group->setFont(0, bold);
            group->setFlags(Qt::ItemIsEnabled);
        }
        auto *item = new QTreeWidgetItem(group, {entry.title});
        item->setData(0, kIdRole, entry.kind);
        item->setData(0, kSearchRole, entry.title.toLower() + u' ' + entry.description.toLower());
        item->setToolTip(0, entry.description);
        if (!first)
            first = item;
    }
    if (first)
        m_tree->setCurrentItem(first);
    m_tree->expandAll();
}

void MermaidPickerDialog::applyFilter(const QString &text)
{
    const QString key = text.trimmed().toLower();
    if (m_tree->topLevelItemCount() == 0) {
        refreshPreview();
        return;
    }
    QTreeWidgetItem *firstShown = nullptr;
    for (int g = 0; g < m_tree->topLevelItemCount(); ++g) {
        QTreeWidgetItem *group = m_tree->topLevelItem(g);
        bool any = false;
        for (int i = 0; i < group->childCount(); ++i) {
            QTreeWidgetItem *item = group->child(i);
            const bool shown = key.isEmpty() || item->data(0, kSearchRole).toString().contains(key);
            item->setHidden(!shown);
            if (shown) {
                any = true;
                if (!firstShown)
                    firstShown = item;
            }
        }
        group->setHidden(!any);
    }
    if (firstShown && m_tree->currentItem() != firstShown)
        m_tree->setCurrentItem(firstShown);
    else
        refreshPreview();
}

void MermaidPickerDialog::refreshPreview()
{
    QTreeWidgetItem *item = m_tree->currentItem();
    const bool usable = item && !item->isHidden() && item->data(0, kIdRole).isValid();
    m_insertButton->setEnabled(usable);
    if (!usable) {
        m_hintLabel->clear();
        m_previewLabel->clear();
        m_previewLabel->resize(0, 0);
        return;
    }
    m_selectedId = item->data(0, kIdRole).toInt();
    m_hintLabel->setText(item->toolTip(0));
    QString text = selectedBlock();
    text.remove(QStringLiteral("```mermaid\n"));
    text.remove(QStringLiteral("```"));
    const QImage image = mermaidpaint::image(text.trimmed(), mermaidpaint::defaultStyle());
    if (image.isNull()) {
        m_previewLabel->clear();
        m_previewLabel->resize(0, 0);
        return;
    }
    const QPixmap pixmap = QPixmap::fromImage(image);
    m_previewLabel->setPixmap(pixmap);
    m_previewLabel->resize(pixmap.deviceIndependentSize().toSize());
}

bool MermaidPickerDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_searchEdit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp
            || key == Qt::Key_PageDown) {
            QApplication::sendEvent(m_tree, event);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
