#include "window/fileops/explorernavcontroller.h"

#include "platform/pathcase.h"
#include "window/tree/filetreedelegate.h"
#include "window/tree/filetreeroles.h"
#include "window/icons/icons.h"
#include "window/fileops/iexplorernavhost.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QToolButton>
#include <QTreeView>

namespace {

QString trWindow(const char *text)
{
    return QCoreApplication::translate("MainWindow", text);
}

QString slashes(const QString &path)
{
    return QDir::fromNativeSeparators(path);
}

bool sameFolder(const QString &a, const QString &b)
{
    return pathcase::sameName(a, b);
}

} // namespace

ExplorerNavController::ExplorerNavController(IExplorerNavHost *host, QObject *parent)
    : QObject(parent)
    , m_host(host)
{}

QString ExplorerNavController::rootPath() const
{
    QFileSystemModel *fs = m_host->fileSystemModel();
    return fs ? fs->rootPath() : QString();
}

void ExplorerNavController::navigateTo(const QString &path)
{
    if (path.isEmpty())
        return;
    const QString abs = QDir(path).absolutePath();
    if (QFileInfo(abs).isDir()) {
        pushHistory(abs);
        m_host->setTreeRoot(abs);
    }
    refreshNavBar();
}

void ExplorerNavController::showThisComputer()
{
    pushHistory(QString());
    if (QFileSystemModel *fs = m_host->fileSystemModel())
        fs->setRootPath(QString());
    if (QTreeView *tree = m_host->fileTreeView())
        tree->setRootIndex(QModelIndex());
    refreshNavBar();
}

void ExplorerNavController::pushHistory(const QString &path)
{
    ExplorerNavState &s = m_host->navState();
    if (s.navigating)
        return;
    if (s.index >= 0 && s.index < s.history.size() && s.history.at(s.index) == path)
        return;
    while (s.history.size() > s.index + 1 && !s.history.isEmpty())
        s.history.removeLast();
    s.history.append(path);
    while (s.history.size() > kHistoryLimit)
        s.history.removeFirst();
    s.index = int(s.history.size()) - 1;
}

void ExplorerNavController::goToHistory(int index)
{
    ExplorerNavState &s = m_host->navState();
    if (index < 0 || index >= s.history.size())
        return;
    s.index = index;
    s.navigating = true;
    const QString entry = s.history.at(index);
    if (entry.isEmpty())
        showThisComputer();
    else
        navigateTo(entry);
    m_host->navState().navigating = false;
    refreshNavBar();
}

void ExplorerNavController::back()
{
    const ExplorerNavState &s = m_host->navState();
    if (s.index > 0)
        goToHistory(s.index - 1);
}

void ExplorerNavController::forward()
{
    const ExplorerNavState &s = m_host->navState();
    if (s.index + 1 < s.history.size())
        goToHistory(s.index + 1);
}

void ExplorerNavController::up()
{
    const QString root = rootPath();
    if (root.isEmpty())
        return;
    QDir dir(root);
    if (dir.cdUp() && !sameFolder(slashes(dir.absolutePath()), slashes(QDir(root).absolutePath())))
        navigateTo(dir.absolutePath());
    else
        showThisComputer();
}

void ExplorerNavController::editPath()
{
    QStackedWidget *stack = m_host->pathStack();
    QLineEdit *field = m_host->pathField();
    if (!stack || !field)
        return;
    const QString root = rootPath();
    field->setText(root.isEmpty() ? QString() : QDir(root).absolutePath());
    stack->setCurrentIndex(1);
    field->setFocus();
    field->selectAll();
}

void ExplorerNavController::refreshNavBar()
{
    QLineEdit *field = m_host->pathField();
    if (!field)
        return;
    const ExplorerNavState &s = m_host->navState();
    if (QToolButton *b = m_host->backButton())
        b->setEnabled(s.index > 0);
    if (QToolButton *f = m_host->forwardButton())
        f->setEnabled(s.index + 1 < s.history.size());
    const QString root = rootPath();
    if (root.isEmpty()) {
        if (!field->text().isEmpty())
            field->clear();
        field->setPlaceholderText(trWindow("Este computador"));
        m_host->setBreadcrumbSegments({trWindow("Este computador")}, {QString()});
        if (QToolButton *u = m_host->upButton())
            u->setEnabled(false);
        return;
    }
    const QString abs = slashes(QDir(root).absolutePath());
    if (field->text() != abs)
        field->setText(abs);
    field->setPlaceholderText(trWindow("Caminho da pasta"));
    QStringList labels;
    QStringList paths;
    if (abs.startsWith(QLatin1String("//"))) {
        labels << abs;
        paths << abs;
    } else {
        const QStringList parts = abs.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        const QString prefix = abs.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : QString();
        QString cur;
        for (int i = 0; i < parts.size(); ++i) {
            cur = i == 0 ? prefix + parts.at(i) : cur + QLatin1Char('/') + parts.at(i);
            labels << parts.at(i);
            paths << (cur.endsWith(QLatin1Char(':')) ? cur + QLatin1Char('/') : cur);
        }
    }
    m_host->setBreadcrumbSegments(labels, paths);
    if (QToolButton *u = m_host->upButton())
        u->setEnabled(true);
}

void ExplorerNavController::refreshRootRow()
{
    QTreeView *row = m_host->rootRowView();
    QStandardItemModel *model = m_host->rootRowModel();
    if (!row || !model || !m_host->fileSystemModel())
        return;
    const QString root = slashes(rootPath());
    if (root.isEmpty()) {
        row->hide();
        return;
    }
    row->show();
    const QString target = slashes(m_host->newItemTargetFolder());
    const bool atRoot = target.isEmpty() || sameFolder(target, root);
    const bool listMode = m_host->isFlatListShown();
    QString name = QFileInfo(root).fileName();
    if (name.isEmpty())
        name = root;
    if (!atRoot && listMode)
        name += QStringLiteral(" \u203a ") + QDir(root).relativeFilePath(target);
    if (model->rowCount() != 1) {
        model->clear();
        model->appendRow(new QStandardItem);
    }
    QStandardItem *item = model->item(0);
    item->setText(name);
    item->setIcon(icons::icon(QStringLiteral("folder-open")));
    item->setData(root, FilePathRole);
    item->setToolTip(trWindow("%1\nO próximo \"Novo\" será criado aqui.")
                         .arg(QDir::toNativeSeparators(atRoot ? root : target)));
    int state = 0;
    QString status;
    QString detail;
    if (m_host->syncIndicator(&state, &status, &detail) && state != 0 && state != 8) {
        item->setData(trWindow("Orvelle Sync: %1").arg(detail.isEmpty() ? status : detail),
                      SyncToolTipRole);
        item->setData(state, SyncStateRole);
    } else {
        item->setData(QVariant(), SyncToolTipRole);
        item->setData(QVariant(), SyncStateRole);
    }
    row->setFixedHeight(std::max(18, row->sizeHintForRow(0)));
    if (QItemSelectionModel *sel = row->selectionModel()) {
        const QSignalBlocker block(sel);
        if (atRoot || listMode)
            sel->select(model->index(0, 0),
                        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        else
            sel->clearSelection();
    }
    row->viewport()->update();
}

void ExplorerNavController::refreshNewTarget()
{
    FileTreeDelegate *delegate = m_host->fileTreeDelegate();
    QTreeView *tree = m_host->fileTreeView();
    if (!delegate || !tree)
        return;
    const QString target = slashes(m_host->newItemTargetFolder());
    const QString root = slashes(rootPath());
    const QString mark = target.isEmpty() || sameFolder(target, root) ? QString() : target;
    if (delegate->targetFolder() != mark) {
        delegate->setTargetFolder(mark);
        tree->viewport()->update();
    }
    refreshRootRow();
}

void ExplorerNavController::resetNewTarget()
{
    QTreeView *tree = m_host->fileTreeView();
    if (!tree)
        return;
    if (QItemSelectionModel *sel = tree->selectionModel()) {
        sel->clearSelection();
        sel->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    refreshNewTarget();
}

void ExplorerNavController::watchSelection()
{
    QTreeView *tree = m_host->fileTreeView();
    if (tree && tree->selectionModel()) {
        QItemSelectionModel *sel = tree->selectionModel();
        connect(sel,
                &QItemSelectionModel::currentChanged,
                this,
                &ExplorerNavController::refreshNewTarget,
                Qt::UniqueConnection);
        connect(sel,
                &QItemSelectionModel::selectionChanged,
                this,
                &ExplorerNavController::refreshNewTarget,
                Qt::UniqueConnection);
    }
    refreshNewTarget();
}

void ExplorerNavController::showExplorerPane()
{
    m_host->showSidebarExplorerPage();
}

void ExplorerNavController::followCurrentTab()
{
    if (!m_host->isExplorerWindow() || !m_host->fileSystemModel())
        return;
    const QString path = m_host->currentTabPath();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    const QString folder = QFileInfo(path).absolutePath();
    const QString root = rootPath();
    if (!sameFolder(QDir(folder).absolutePath(), QDir(root).absolutePath()))
        navigateTo(folder);
}
