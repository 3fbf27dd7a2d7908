#include "window/session/iwindowhost.h"

#include "app/store/store.h"
#include "window/viewapi/ifiletab.h"
#include "window/tabs/panemanager.h"
#include "window/tabs/tesseltabwidget.h"
#include "window/fileops/workspacecopy.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>

void IWindowHost::showStatusMessage(const QString &text, int timeoutMs)
{
    if (auto *window = qobject_cast<QMainWindow *>(hostWindow()))
        window->statusBar()->showMessage(text, timeoutMs);
}

void IWindowHost::showTabBarContextMenu(TesselTabBar *bar, const QPoint &pos)
{
    Q_UNUSED(bar);
    Q_UNUSED(pos);
}

bool IWindowHost::confirmClosePage(QWidget *page)
{
    if (bulkClosing())
        return true;
    auto *tab = dynamic_cast<IFileTab *>(page);
    if (!tab)
        return true;
    if (!tab->prepareClose())
        return false;
    if (!tab->isModified())
        return true;
    const auto answer = QMessageBox::warning(
        hostWindow(),
        QCoreApplication::translate("MainWindow", "Alterações não salvas"),
        QCoreApplication::translate("MainWindow", "Salvar as alterações em \"%1\"?")
            .arg(tab->title()),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    if (answer == QMessageBox::Cancel)
        return false;
    return answer == QMessageBox::Discard || tab->save();
}

bool IWindowHost::closeTabAt(TesselTabWidget *pane, int index)
{
    QWidget *page = pane ? pane->widget(index) : nullptr;
    if (!page)
        return true;
    if (!confirmClosePage(page))
        return false;
    const QString path = tabDocumentPath(page);
    pane->removeTab(index);
    page->deleteLater();
    if (!path.isEmpty())
        forgetClosedPath(path);
    paneManager()->collapseIfEmpty(pane);
    return true;
}

void IWindowHost::onPaneCurrentChanged(QTabWidget *pane, int index)
{
    Q_UNUSED(pane);
    Q_UNUSED(index);
}

QString IWindowHost::tabDocumentPath(QWidget *page)
{
    if (!page)
        return QString();
    if (auto *tab = dynamic_cast<IFileTab *>(page))
        return filetab::pagePath(tab);
    return QString();
}

QList<TesselTabWidget *> IWindowHost::terminalPanes()
{
    return PaneManager::panesOf(terminalArea());
}

QList<QTabWidget *> IWindowHost::allTabWidgets()
{
    QList<QTabWidget *> list;
    for (TesselTabWidget *pane : PaneManager::allPanes(paneRows()))
        list.append(pane);
    return list;
}

QTabWidget *IWindowHost::paneOf(QWidget *page)
{
    for (QTabWidget *pane : allTabWidgets()) {
        if (pane->indexOf(page) >= 0)
            return pane;
    }
    return nullptr;
}

int IWindowHost::openInMainPane(const QString &path)
{
    return paneManager()->addLazyTab(mainTabWidget(), path);
}

QWidget *IWindowHost::openScratchpad(const QString &text, bool makeCurrent)
{
    Q_UNUSED(text);
    Q_UNUSED(makeCurrent);
    return nullptr;
}

bool IWindowHost::isScratchpad(QWidget *page) const
{
    Q_UNUSED(page);
    return false;
}

QString IWindowHost::scratchpadText(QWidget *page) const
{
    Q_UNUSED(page);
    return QString();
}

bool IWindowHost::openDbObjectFromKey(const QString &key, bool restoring, int insertAt)
{
    Q_UNUSED(restoring);
    Q_UNUSED(insertAt);
    return key.startsWith(QLatin1String("orvelle://dbobject?"));
}

void IWindowHost::openZucConnection(const QString &path, bool restoreScripts)
{
    Q_UNUSED(path);
    Q_UNUSED(restoreScripts);
}

void IWindowHost::openInTab(const QString &path, int mode)
{
    Q_UNUSED(mode);
    const int index = openInMainPane(path);
    if (index >= 0)
        mainTabWidget()->setCurrentIndex(index);
}

bool IWindowHost::isEnabledForPath(const QString &path) const
{
    Q_UNUSED(path);
    return true;
}

QString IWindowHost::aiChatConversationId(QWidget *panel) const
{
    Q_UNUSED(panel);
    return QString();
}

bool IWindowHost::aiChatHasMessages(QWidget *panel) const
{
    Q_UNUSED(panel);
    return false;
}

QWidget *IWindowHost::openAiChatTab(bool activate, QTabWidget *pane)
{
    Q_UNUSED(activate);
    Q_UNUSED(pane);
    return nullptr;
}

bool IWindowHost::selectAiConversation(QWidget *panel, const QString &id)
{
    Q_UNUSED(panel);
    Q_UNUSED(id);
    return false;
}

bool IWindowHost::setWorkspaceConfigRoot(const QString &folder)
{
    Q_UNUSED(folder);
    return false;
}

bool IWindowHost::workspaceMcpEnabled() const
{
    auto *self = const_cast<IWindowHost *>(this);
    const QString root = rootPath();
    return !root.isEmpty() && self->store() && self->store()->mcpEnabled(root);
}

bool IWindowHost::workspaceGitEnabled() const
{
    auto *self = const_cast<IWindowHost *>(this);
    const QString root = rootPath();
    return !root.isEmpty() && self->store() && self->store()->gitEnabled(root);
}

bool IWindowHost::closeAllMainTabs(bool closingAllFlag)
{
    const bool previous = closingAll();
    setClosingAll(closingAllFlag);
    TesselTabWidget *main = mainTabWidget();
    bool closed = true;
    for (int i = main->count() - 1; i >= 0 && closed; --i)
        closed = closeTabAt(main, i);
    setClosingAll(previous);
    return closed;
}

QString IWindowHost::chooseFolder(const QString &title, const QString &startFolder)
{
    return QFileDialog::getExistingDirectory(
        hostWindow(), title, startFolder, QFileDialog::ShowDirsOnly);
}

QString
IWindowHost::chooseSaveFile(const QString &title, const QString &suggested, const QString &filter)
{
    return QFileDialog::getSaveFileName(hostWindow(), title, suggested, filter);
}

bool IWindowHost::confirmAction(const QString &title, const QString &text, const QString &verb)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, hostWindow());
    QPushButton *verbButton = box.addButton(verb, QMessageBox::AcceptRole);
    verbButton->setObjectName(QStringLiteral("askActionVerb"));
    QPushButton *cancel = box.addButton(QMessageBox::Cancel);
    cancel->setObjectName(QStringLiteral("askActionCancel"));
    box.setDefaultButton(verbButton);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == verbButton;
}

void IWindowHost::compressToZip(const QString &zipPath,
                                const QList<QPair<QString, QString>> &roots,
                                const QHash<QString, QByteArray> &extraEntries,
                                bool skipPrivate)
{
    workspacecopy::Summary summary;
    QString error;
    if (!workspacecopy::writeZip(zipPath, roots, extraEntries, skipPrivate, {}, &summary, &error)) {
        QMessageBox::warning(
            hostWindow(),
            QCoreApplication::translate("ImportExportController", "Comprimir"),
            QCoreApplication::translate("ImportExportController", "Falha ao gravar o .zip:\n%1")
                .arg(error));
        return;
    }
    showStatusMessage(workspacecopy::successMessage(QFileInfo(zipPath).fileName(), summary), 4000);
}
