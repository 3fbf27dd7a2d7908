#include "codeintel/problems/problemspanel.h"

#include "codeintel/lint/externaltools.h"
#include "platform/regularfile.h"
#include "window/icons/icons.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QStackedLayout>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int kLineRole = Qt::UserRole;
constexpr int kColumnRole = Qt::UserRole + 1;
// The excerpt is read from the file on disk; a larger file gives none.
constexpr qint64 kMaxExcerptSource = 64 * 1024 * 1024;

ProblemsPanel::AskAiHandler &askAiHandler()
{
    static ProblemsPanel::AskAiHandler handler;
    return handler;
}

} // namespace

void ProblemsPanel::setAskAiHandler(AskAiHandler handler)
{
    askAiHandler() = std::move(handler);
}

bool ProblemsPanel::canAskAi()
{
    return bool(askAiHandler());
}

ProblemsPanel::ProblemsPanel(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_stack = new QStackedLayout;
    layout->addLayout(m_stack);

    m_emptyLabel = new QLabel(tr("Sem problemas encontrados."), this);
    m_emptyLabel->setAlignment(Qt::AlignCenter);
    m_emptyLabel->setEnabled(false);

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("problemsTree"));
    m_tree->setRootIsDecorated(false);
    m_tree->setAlternatingRowColors(true);
    m_tree->setUniformRowHeights(true);
    m_tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tree->setHeaderLabels({tr("Severidade"), tr("Local"), tr("Código"), tr("Mensagem")});
    m_tree->setProperty("zuFlatRows", true);
    m_tree->header()->setStretchLastSection(true);
    m_tree->setColumnWidth(0, 80);
    m_tree->setColumnWidth(1, 90);
    m_tree->setColumnWidth(2, 80);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);

    m_stack->addWidget(m_emptyLabel);
    m_stack->addWidget(m_tree);
    m_stack->setCurrentWidget(m_emptyLabel);

    connect(m_tree, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        activate(item);
    });
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        activate(item);
    });
    connect(m_tree, &QWidget::customContextMenuRequested, this, &ProblemsPanel::showContextMenu);
}

void ProblemsPanel::setDiagnostics(const QString &path, const QList<lint::Diagnostic> &diagnostics)
{
    m_path = path;
    m_tree->clear();
    const bool light = palette().color(QPalette::Window).lightness() >= 128;
    for (const lint::Diagnostic &d : diagnostics) {
        auto *item = new QTreeWidgetItem(m_tree);
        QString severity;
        QColor colour = palette().color(QPalette::WindowText);
        switch (d.severity) {
        case 0:
            severity = tr("Erro");
            colour = light ? QColor(198, 40, 40) : QColor(229, 115, 115);
            break;
        case 1:
            severity = tr("Aviso");
            colour = light ? QColor(160, 96, 0) : QColor(255, 213, 79);
            break;
        case 2:
            severity = tr("Info");
            break;
        default:
            break;
        }
        item->setText(0, severity);
        item->setForeground(0, colour);
        item->setText(1,
                      d.column > 0 ? QStringLiteral("%1:%2").arg(d.line).arg(d.column)
                                   : QString::number(d.line));
        item->setText(2, d.code);
        item->setText(3, d.message);
        item->setToolTip(3, d.message);
        item->setData(0, kLineRole, d.line);
        item->setData(0, kColumnRole, d.column);
    }
    if (diagnostics.isEmpty()) {
        m_stack->setCurrentWidget(m_emptyLabel);
    } else {
        m_stack->setCurrentWidget(m_tree);
        m_tree->setCurrentItem(m_tree->topLevelItem(0));
    }
}

void ProblemsPanel::activate(QTreeWidgetItem *item)
{
    if (!item || m_path.isEmpty())
        return;
    emit diagnosticActivated(
        m_path, item->data(0, kLineRole).toInt(), item->data(0, kColumnRole).toInt());
}

void ProblemsPanel::showContextMenu(const QPoint &pos)
{
    QTreeWidgetItem *item = m_tree->itemAt(pos);
    if (!item)
        return;
    m_tree->setCurrentItem(item);
    if (!canAskAi())
        return;
    QMenu menu(this);
    QAction *ask = menu.addAction(icons::icon(QStringLiteral("wand")), tr("Perguntar à IA"));
    ask->setObjectName(QStringLiteral("problemsAskAiAct"));
    connect(ask, &QAction::triggered, this, &ProblemsPanel::askAi);
    menu.exec(m_tree->viewport()->mapToGlobal(pos));
}

void ProblemsPanel::askAi()
{
    if (!m_tree->currentItem() || m_path.isEmpty() || !canAskAi())
        return;
    askAiHandler()(this, issueForCurrentRow());
}

ProblemsPanel::Issue ProblemsPanel::issueForCurrentRow() const
{
    Issue issue;
    QTreeWidgetItem *item = m_tree->currentItem();
    if (!item || m_path.isEmpty())
        return issue;
    const QFileInfo info(m_path);
    const QString suffix = info.suffix();
    const QString linter = scriptrun::linterNameFor(suffix);
    issue.tool = linter.isEmpty() ? suffix : linter;
    const QString code = item->text(2);
    const QString message = item->text(3);
    issue.error = code.isEmpty() ? message : QStringLiteral("%1: %2").arg(code, message);
    const int line = item->data(0, kLineRole).toInt();
    issue.detail = QStringLiteral("%1:%2").arg(info.fileName()).arg(line);

    QByteArray bytes;
    if (regularfile::read(m_path, kMaxExcerptSource, &bytes)) {
        const QStringList lines = QString::fromUtf8(bytes).split(u'\n');
        const int first = qMax(0, line - 7);
        const int last = qMin(int(lines.size()) - 1, line + 5);
        QStringList excerpt;
        for (int i = first; i <= last; ++i) {
            QString text = lines.at(i);
            if (text.endsWith(u'\r'))
                text.chop(1);
            excerpt << QStringLiteral("%1: %2").arg(i + 1).arg(text);
        }
        issue.subject = excerpt.join(u'\n');
    }
    return issue;
}
