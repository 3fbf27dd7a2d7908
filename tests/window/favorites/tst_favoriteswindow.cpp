#include "app/store/store.h"
#include "support/realwindowprofile.h"
#include "window/favorites/favoritespanel.h"
#include "window/mainwindow.h"
#include "window/menus/tabcontextmenu.h"
#include "window/tabs/tesseltabbar.h"
#include "window/tabs/tesseltabwidget.h"
#include "window/tree/filetreemenu.h"

#include <QButtonGroup>
#include <QFileSystemModel>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QMessageBox>
#include <QSortFilterProxyModel>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

// The favourites page in the real window: pinning from the tree and the tab menu, the list,
// opening, the recent group that follows the tabs, and the session that keeps the pins.
class TestFavoritesWindow : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_tmp;
    QString m_root;
    int m_counter = 0;

    QString file(const QString &name) const { return m_root + QLatin1Char('/') + name; }

    static std::unique_ptr<MainWindow> openWindow(const QString &root,
                                                  int mode = MainWindow::Workspace)
    {
        auto w = std::make_unique<MainWindow>(root, mode);
        w->askSaveChanges = [](QWidget *, const QString &) {
            return int(QMessageBox::Discard);
        };
        w->resize(1400, 800);
        w->show();
        if (!QTest::qWaitForWindowExposed(w.get()))
            return nullptr;
        return w;
    }

    static QModelIndex treeIndex(MainWindow &w, const QString &path)
    {
        const QModelIndex source = w.fileSystemModel()->index(path);
        return static_cast<QSortFilterProxyModel *>(w.fileTree()->model())->mapFromSource(source);
    }

    static bool selectInTree(MainWindow &w, const QString &path)
    {
        QModelIndex index;
        if (!QTest::qWaitFor([&] {
                index = treeIndex(w, path);
                return index.isValid() && w.fileTree()->visualRect(index).isValid();
            }))
            return false;
        w.fileTree()->selectionModel()->setCurrentIndex(
            index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        return true;
    }

    static QAction *actionNamed(QMenu *menu, const QString &text)
    {
        for (QAction *a : menu->actions()) {
            if (a->text() == text && a->isVisible())
                return a;
        }
        return nullptr;
    }

    static QStringList childTexts(QTreeWidgetItem *group)
    {
        QStringList out;
        for (int i = 0; group && i < group->childCount(); ++i)
            out << group->child(i)->text(0);
        return out;
    }

    QJsonObject storedSession() const
    {
        return QJsonDocument::fromJson(Store::instance().workspaceSession(m_root).toUtf8())
            .object();
    }

    // Runs the tree's menu on the path's row and triggers the entry with that text.
    static bool triggerTreeEntry(MainWindow &w, const QString &path, const QString &text)
    {
        if (!selectInTree(w, path))
            return false;
        auto *menus = w.findChild<FileTreeMenu *>();
        if (!menus)
            return false;
        QMenu menu;
        menus->fill(&menu, w.fileTree()->visualRect(treeIndex(w, path)).center());
        QAction *entry = actionNamed(&menu, text);
        if (!entry)
            return false;
        entry->trigger();
        return true;
    }

private slots:
    void initTestCase() { QVERIFY(useTemporaryProfile(m_tmp)); }

    void init()
    {
        m_root = m_tmp.filePath(QStringLiteral("ws%1").arg(++m_counter));
        for (const char *name : {"a.md", "b.txt", "c.txt"}) {
            QDir().mkpath(m_root);
            QFile f(file(QLatin1String(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("linha\n");
        }
    }

    void pinFromTreeListOpenAndRestore()
    {
        {
            auto w = openWindow(m_root);
            QVERIFY(w);
            FavoritesPanel *panel = w->favoritesPanel();
            QVERIFY(panel);
            QCOMPARE(panel->root(), m_root);

            // The favourites tab shows and opens its page.
            auto *group = w->findChild<QButtonGroup *>();
            QVERIFY(group);
            QAbstractButton *tab = group->button(MainWindow::kFavoritesPage);
            QVERIFY(tab && !tab->isHidden());
            QCOMPARE(tab->toolTip(), QStringLiteral("Favoritos (fixados e recentes)"));

            QVERIFY(triggerTreeEntry(*w, file("a.md"), QStringLiteral("Adicionar aos favoritos")));
            QCOMPARE(panel->pinned(), QStringList{"a.md"});
            // The change went into the stored session at once.
            QCOMPARE(storedSession().value("favorites").toArray(), QJsonArray{"a.md"});
            // The entry now reads the other way.
            QVERIFY(selectInTree(*w, file("a.md")));
            {
                QMenu menu;
                w->findChild<FileTreeMenu *>()->fill(
                    &menu, w->fileTree()->visualRect(treeIndex(*w, file("a.md"))).center());
                QVERIFY(actionNamed(&menu, QStringLiteral("Remover dos favoritos")));
            }

            tab->click();
            QCOMPARE(w->sidebarStack()->currentWidget(), panel);
            QTreeWidgetItem *pinned = panel->tree()->topLevelItem(0);
            QCOMPARE(childTexts(pinned), QStringList{"a.md"});

            // Opening the entry opens a tab that is not a preview.
            emit panel->tree()->itemActivated(pinned->child(0), 0);
            QTRY_COMPARE(w->mainTabWidget()->count(), 1);
            QCOMPARE(w->tabDocumentPath(w->mainTabWidget()->widget(0)), file("a.md"));
            QVERIFY(!TesselTabWidget::barOf(w->mainTabWidget())->isPreview(0));
        }
        // A new window of the same workspace restores the pinned list.
        auto again = openWindow(m_root);
        QVERIFY(again);
        QCOMPARE(again->favoritesPanel()->pinned(), QStringList{"a.md"});
        QVERIFY(again->isFavorite(file("a.md")));
    }

    void tabMenuTogglesAndRecentsFollowTheTabs()
    {
        auto w = openWindow(m_root);
        QVERIFY(w);
        for (const char *name : {"a.md", "b.txt", "c.txt"})
            w->openInTab(file(QLatin1String(name)), false);
        QTabWidget *tabs = w->mainTabWidget();
        QCOMPARE(tabs->count(), 3);
        FavoritesPanel *panel = w->favoritesPanel();

        {
            QMenu menu;
            w->tabContextMenu()->fill(&menu, w->mainTabWidget(), 1);
            QAction *add = actionNamed(&menu, QStringLiteral("Adicionar aos favoritos"));
            QVERIFY(add);
            add->trigger();
        }
        QCOMPARE(panel->pinned(), QStringList{"b.txt"});
        {
            QMenu menu;
            w->tabContextMenu()->fill(&menu, w->mainTabWidget(), 1);
            QAction *remove = actionNamed(&menu, QStringLiteral("Remover dos favoritos"));
            QVERIFY(remove);
            remove->trigger();
        }
        QVERIFY(panel->pinned().isEmpty());
        QVERIFY(!storedSession().contains("favorites"));

        // Switching to the page hands over the open tabs, last first.
        w->findChild<QButtonGroup *>()->button(MainWindow::kFavoritesPage)->click();
        QCOMPARE(panel->recents(), (QStringList{file("c.txt"), file("b.txt"), file("a.md")}));
        QCOMPARE(panel->tree()->topLevelItem(1)->text(0), QStringLiteral("Recentes"));
        // Closing a tab updates the group on the next turn of the event loop.
        QVERIFY(w->closeTab(2));
        QTRY_COMPARE(panel->recents(), (QStringList{file("b.txt"), file("a.md")}));
    }

    void treeEntryAppliesToTheWholeSelection()
    {
        auto w = openWindow(m_root);
        QVERIFY(w);
        QVERIFY(selectInTree(*w, file("b.txt")));
        const QModelIndex second = treeIndex(*w, file("c.txt"));
        w->fileTree()->selectionModel()->select(
            second, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QMenu menu;
        w->findChild<FileTreeMenu *>()->fill(&menu, w->fileTree()->visualRect(second).center());
        QAction *add = actionNamed(&menu, QStringLiteral("Adicionar aos favoritos"));
        QVERIFY(add);
        add->trigger();
        QCOMPARE(w->favoritesPanel()->pinned(), (QStringList{"b.txt", "c.txt"}));
    }

    void deletedFavouriteShowsGreyedAndDoesNotOpen()
    {
        {
            auto w = openWindow(m_root);
            QVERIFY(w);
            w->toggleFavorite(file("b.txt"));
            QVERIFY(w->isFavorite(file("b.txt")));
        }
        QVERIFY(QFile::remove(file("b.txt")));
        auto w = openWindow(m_root);
        QVERIFY(w);
        FavoritesPanel *panel = w->favoritesPanel();
        QCOMPARE(panel->pinned(), QStringList{"b.txt"});
        QTreeWidgetItem *item = panel->tree()->topLevelItem(0)->child(0);
        QVERIFY(item->isDisabled());
        emit panel->openRequested(file("b.txt"));
        QTest::qWait(50);
        QCOMPARE(w->mainTabWidget()->count(), 0);
    }

    // A pinned folder opens no tab: the tree shows it.
    void pinnedFolderIsShownInTheTree()
    {
        QDir().mkpath(file("pasta"));
        auto w = openWindow(m_root);
        QVERIFY(w);
        w->toggleFavorite(file("pasta"));
        w->findChild<QButtonGroup *>()->button(MainWindow::kFavoritesPage)->click();
        emit w->favoritesPanel()->openRequested(file("pasta"));
        QCOMPARE(w->sidebarStack()->currentIndex(), 0);
        QTRY_COMPARE(w->fileTree()->currentIndex(), treeIndex(*w, file("pasta")));
        QCOMPARE(w->mainTabWidget()->count(), 0);
    }

    void revealPathShowsTheTreeRow()
    {
        auto w = openWindow(m_root);
        QVERIFY(w);
        QDir().mkpath(file("sub"));
        QFile f(file("sub/d.txt"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        w->findChild<QButtonGroup *>()->button(MainWindow::kFavoritesPage)->click();
        QVERIFY(w->sidebarStack()->currentIndex() != 0);
        w->revealPath(file("sub/d.txt"));
        QCOMPARE(w->sidebarStack()->currentIndex(), 0);
        QTRY_COMPARE(w->fileTree()->currentIndex(), treeIndex(*w, file("sub/d.txt")));
        // A path that is not on the disk changes nothing.
        w->findChild<QButtonGroup *>()->button(MainWindow::kFavoritesPage)->click();
        w->revealPath(file("nada.txt"));
        QVERIFY(w->sidebarStack()->currentIndex() != 0);
    }

    // A folder linked into the workspace is part of its tree: its files show there.
    void revealPathFollowsTheTreeThroughLinkedFolders()
    {
        const QString outside = m_tmp.filePath(QStringLiteral("fora%1").arg(m_counter));
        QDir().mkpath(outside);
        QFile f(outside + QStringLiteral("/e.txt"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QVERIFY(QFile::link(outside, file("ligada")));
        auto w = openWindow(m_root);
        QVERIFY(w);
        w->findChild<QButtonGroup *>()->button(MainWindow::kFavoritesPage)->click();
        w->revealPath(file("ligada/e.txt"));
        QCOMPARE(w->sidebarStack()->currentIndex(), 0);
        QTRY_COMPARE(w->fileTree()->currentIndex(), treeIndex(*w, file("ligada/e.txt")));
    }

    void explorerWindowOffersNoPinning()
    {
        auto w = openWindow(m_root, MainWindow::Explorer);
        QVERIFY(w);
        QVERIFY(!w->offersFavorites());
        w->openInTab(file("a.md"), false);
        QMenu menu;
        w->tabContextMenu()->fill(&menu, w->mainTabWidget(), 0);
        QVERIFY(!actionNamed(&menu, QStringLiteral("Adicionar aos favoritos")));
    }
};

QTEST_MAIN(TestFavoritesWindow)
#include "tst_favoriteswindow.moc"
