#include "window/mainwindow.h"

#include "platform/shell.h"
#include "window/favorites/favoritespanel.h"
#include "window/session/sessioncontroller.h"
#include "window/tree/filetreecontroller.h"

#include <QDir>
#include <QFileInfo>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>

// ---- the favourites page of the sidebar

void MainWindow::buildFavoritesPanel(QWidget *sidebar)
{
    m_favoritesPanel = new FavoritesPanel(sidebar);
    m_favoritesPanel->setRoot(rootPath());
    m_favoritesPanel->hide();
    connect(m_favoritesPanel, &FavoritesPanel::openRequested, this, [this](const QString &path) {
        // A pinned folder is shown in the tree; a file opens in a tab.
        const QFileInfo info(path);
        if (info.isDir())
            revealPath(path);
        else if (info.exists())
            openInTab(path, false);
    });
    // The pinned list lives in the workspace session; the explorer window keeps none.
    connect(m_favoritesPanel, &FavoritesPanel::changed, this, [this] {
        if (!m_closing && m_mode != Explorer)
            session()->saveSession();
    });
    m_prebuiltPanels[kFavoritesPage] = m_favoritesPanel;
}

bool MainWindow::hasFavoritesPanel() const
{
    return m_favoritesPanel != nullptr;
}

QStringList MainWindow::favorites() const
{
    return m_favoritesPanel ? m_favoritesPanel->pinned() : QStringList();
}

QStringList MainWindow::hiddenRecents() const
{
    return m_favoritesPanel ? m_favoritesPanel->hiddenRecents() : QStringList();
}

void MainWindow::setFavoritesRoot(const QString &folder)
{
    if (m_favoritesPanel)
        m_favoritesPanel->setRoot(folder);
}

void MainWindow::setFavorites(const QStringList &paths)
{
    if (m_favoritesPanel)
        m_favoritesPanel->setPinned(paths);
}

void MainWindow::setHiddenRecents(const QStringList &paths)
{
    if (m_favoritesPanel)
        m_favoritesPanel->setHiddenRecents(paths);
}

bool MainWindow::isFavorite(const QString &path) const
{
    return m_favoritesPanel && !path.isEmpty() && m_favoritesPanel->isPinned(path);
}

bool MainWindow::offersFavorites() const
{
    return m_favoritesPanel && m_mode != Explorer;
}

void MainWindow::toggleFavorite(const QString &path)
{
    if (!m_favoritesPanel || path.isEmpty())
        return;
    if (m_favoritesPanel->isPinned(path))
        m_favoritesPanel->unpin(path);
    else
        m_favoritesPanel->pin(path);
}

void MainWindow::refreshFavoriteRecents()
{
    if (m_closing || !m_favoritesPanel)
        return;
    QStringList paths;
    for (QTabWidget *pane : editorPanes()) {
        for (int i = pane->count() - 1; i >= 0; --i) {
            const QString path = tabDocumentPath(pane->widget(i));
            if (!path.isEmpty() && !paths.contains(path))
                paths << path;
        }
    }
    m_favoritesPanel->setRecent(paths);
}

void MainWindow::queueFavoriteRecents()
{
    if (!m_closing && m_favoritesPanel)
        QTimer::singleShot(0, this, &MainWindow::refreshFavoriteRecents);
}

// ---- showing a path

void MainWindow::revealPath(const QString &path)
{
    if (path.isEmpty())
        return;
    const QString absolute = QDir::fromNativeSeparators(QFileInfo(path).absoluteFilePath());
    if (!QFileInfo::exists(absolute))
        return;
    // Compared as written, as the tree shows it: a folder linked into the workspace is inside.
    QString root = QDir::cleanPath(QDir::fromNativeSeparators(rootPath()));
    if (!root.isEmpty() && !root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    const bool inside = !root.isEmpty()
                        && (absolute.startsWith(root, Qt::CaseInsensitive)
                            || absolute.compare(root.chopped(1), Qt::CaseInsensitive) == 0);
    if (!inside) {
        shell::revealInExplorer(absolute);
        return;
    }
    showExplorerHome();
    m_fileTreeController->revealPath(absolute);
    m_fileTree->scrollTo(m_fileTree->currentIndex(), QAbstractItemView::PositionAtCenter);
}
