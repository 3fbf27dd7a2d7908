#include "app/config/appconfig.h"
#include "app/config/configmigrations.h"
#include "app/config/features.h"
#include "app/core/subsystemregistry.h"
#include "app/runtime/inflight.h"
#include "app/store/store.h"
#include "editors/markdown/notetab/markdownview.h"
#include "support/fixturefiles.h"
#include "window/mainwindow.h"
#include "window/session/sessioncontroller.h"
#include "workspace/noteindexasync.h"
#include "workspace/noteindexbuild.h"
#include "workspace/tags/tagspanel.h"

#include <QListWidget>
#include <QMessageBox>
#include <QSemaphore>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

// The tags page of the real window: created on first visit and filled from the note index,
// opening notes, following a tag clicked in a note, and released after a time off screen.
class TestMainWindowTags : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;
    int m_counter = 0;

    QString makeWorkspace()
    {
        const QString root = m_tmp.filePath(QStringLiteral("ws%1").arg(++m_counter));
        const bool written
            = fixture::write(root, "Reunião.md", "---\ntags: [projeto/alfa]\n---\n# Reunião\n")
              && fixture::write(root, "ideias.md", "# Ideias\n\n#projeto e #leitura\n")
              && fixture::write(root, "solta.md", "sem etiquetas\n");
        return written ? root : QString();
    }

    static QToolButton *tagsTab(MainWindow &w)
    {
        for (QToolButton *tab : w.findChildren<QToolButton *>(QStringLiteral("sidebarTab"))) {
            if (tab->toolTip() == QStringLiteral("Etiquetas das notas"))
                return tab;
        }
        return nullptr;
    }

    static QTreeWidgetItem *find(QTreeWidget *tree, const QString &key)
    {
        QTreeWidgetItemIterator it(tree);
        for (; *it; ++it) {
            if ((*it)->data(0, Qt::UserRole).toString() == key)
                return *it;
        }
        return nullptr;
    }

    static void quiet(MainWindow &w)
    {
        w.askSaveChanges = [](QWidget *, const QString &) {
            return int(QMessageBox::Discard);
        };
    }

    static void settle()
    {
        QTRY_COMPARE(inflight::running(), 0);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        qputenv("ORVELLE_PROFILE_DIR", m_tmp.filePath(QStringLiteral("profile")).toLocal8Bit());
        QLocale::setDefault(QLocale(QStringLiteral("pt_BR")));
        QVERIFY(Store::instance().isOpen());
        QVERIFY(configmigrations::run(Store::instance()));
        subsystemregistry::registerAll();
    }

    void tagsPageShowsTagsAndOpensNotes()
    {
        const QString root = makeWorkspace();
        QVERIFY(!root.isEmpty());
        MainWindow w(root);
        quiet(w);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QToolButton *tab = tagsTab(w);
        QVERIFY(tab);
        QVERIFY(tab->isVisible());
        QVERIFY(!w.tagsPanel()); // nothing is built before the first visit

        tab->click();
        QCOMPARE(w.sidebarStack()->currentIndex(), 6);
        TagsPanel *panel = w.tagsPanel();
        QVERIFY(panel);
        QCOMPARE(w.sidebarStack()->currentWidget(), panel);
        auto *tree = panel->findChild<QTreeWidget *>(QStringLiteral("tagsTree"));
        QTRY_VERIFY(find(tree, QStringLiteral("projeto")));
        QCOMPARE(panel->root(), root);
        QCOMPARE(find(tree, QStringLiteral("projeto"))->text(1), QStringLiteral("2"));
        QCOMPARE(find(tree, QStringLiteral("projeto/alfa"))->text(1), QStringLiteral("1"));
        QVERIFY(find(tree, QStringLiteral("leitura")));

        tree->setCurrentItem(find(tree, QStringLiteral("projeto/alfa")));
        auto *list = panel->findChild<QListWidget *>(QStringLiteral("tagsNotes"));
        QCOMPARE(list->count(), 1);
        QCOMPARE(list->item(0)->text(), QStringLiteral("Reunião"));
        emit list->itemActivated(list->item(0));
        QTRY_COMPARE(w.currentFilePath(), root + QStringLiteral("/Reunião.md"));

        // A note that is gone opens nothing.
        QVERIFY(QFile::remove(root + QStringLiteral("/ideias.md")));
        tree->setCurrentItem(find(tree, QStringLiteral("leitura")));
        emit list->itemActivated(list->item(0));
        QCOMPARE(w.currentFilePath(), root + QStringLiteral("/Reunião.md"));
        settle();
    }

    void tagClickedInANoteSelectsItOnTheTagsPage()
    {
        const QString root = makeWorkspace();
        MainWindow w(root);
        quiet(w);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.openInTab(root + QStringLiteral("/ideias.md"), false);
        auto *view = qobject_cast<MarkdownView *>(w.currentPageLoaded());
        QVERIFY(view);
        emit view->tagActivated(QStringLiteral("Leitura"));
        QCOMPARE(w.sidebarStack()->currentIndex(), 6);
        QVERIFY(w.tagsPanel());
        auto *tree = w.tagsPanel()->findChild<QTreeWidget *>(QStringLiteral("tagsTree"));
        QTRY_VERIFY(tree->currentItem());
        QCOMPARE(tree->currentItem()->data(0, Qt::UserRole).toString(), QStringLiteral("leitura"));
        settle();
    }

    void canvasTagsFollowTheCanvasFeature()
    {
        const QString root = makeWorkspace();
        QVERIFY(
            fixture::write(root,
                           "mapa.canvas",
                           "{\"nodes\":[],\"metadata\":{\"frontmatter\":{\"tags\":\"quadro\"}}}"));
        MainWindow w(root);
        quiet(w);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        tagsTab(w)->click();
        auto *tree = w.tagsPanel()->findChild<QTreeWidget *>(QStringLiteral("tagsTree"));
        QTRY_VERIFY(find(tree, QStringLiteral("quadro")));
        settle();

        AppConfig::instance().setFeatureEnabled(Feature::Canvas, false);
        w.refreshTagsPanel();
        QTRY_VERIFY(!find(tree, QStringLiteral("quadro")));
        QVERIFY(find(tree, QStringLiteral("projeto")));
        AppConfig::instance().setFeatureEnabled(Feature::Canvas, true);
        settle();
    }

    void indexOfAFolderLeftBehindIsDropped()
    {
        const QString root = makeWorkspace();
        const QString other = makeWorkspace();
        MainWindow w(root);
        quiet(w);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        tagsTab(w)->click();
        QVERIFY(w.tagsPanel());
        // The rebuild for the first folder is under way when the window moves on.
        w.setTreeRoot(other);
        settle();
        QVERIFY(w.tagsPanel()->root().isEmpty());
        w.refreshTagsPanel();
        QTRY_COMPARE(w.tagsPanel()->root(), QDir::cleanPath(other));
        settle();
    }

    // A folder opened while the page shows is indexed at once, not on the next visit.
    void folderOpenedWhileThePageShowsIsIndexed()
    {
        const QString root = makeWorkspace();
        const QString other = makeWorkspace();
        QVERIFY(fixture::write(other, "nova.md", "#exclusiva\n"));
        MainWindow w(root);
        quiet(w);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        tagsTab(w)->click();
        auto *tree = w.tagsPanel()->findChild<QTreeWidget *>(QStringLiteral("tagsTree"));
        QTRY_VERIFY(find(tree, QStringLiteral("projeto")));
        w.session()->setWorkspaceRoot(other);
        QTRY_VERIFY(find(tree, QStringLiteral("exclusiva")));
        QCOMPARE(w.tagsPanel()->root(), QDir::cleanPath(other));
        settle();
    }

    void idlePanelIsReleasedAndComesBack()
    {
        const QString root = makeWorkspace();
        MainWindow w(root);
        quiet(w);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.panelReleaseDelay(), 600000);
        w.setPanelReleaseDelay(150);
        QToolButton *tab = tagsTab(w);
        tab->click();
        QPointer<TagsPanel> first = w.tagsPanel();
        QVERIFY(first);
        settle();

        // Back on the page before the delay ends: the countdown stops.
        w.showExplorerPanel();
        tab->click();
        QTest::qWait(300);
        QCOMPARE(w.tagsPanel(), first.data());

        w.showExplorerPanel();
        QTRY_VERIFY(!w.tagsPanel());
        QVERIFY(w.sidebarStack()->widget(6)->property("zuSidebarPlaceholder").isValid());
        QTRY_VERIFY(!first);
        QCOMPARE(w.sidebarStack()->currentIndex(), 0);

        // The next visit builds a new panel that fills again.
        tab->click();
        QVERIFY(w.tagsPanel());
        QCOMPARE(w.sidebarStack()->currentWidget(), w.tagsPanel());
        auto *tree = w.tagsPanel()->findChild<QTreeWidget *>(QStringLiteral("tagsTree"));
        QTRY_VERIFY(find(tree, QStringLiteral("projeto")));
        settle();

        // Released while a page after it is open: that page stays the one shown.
        if (w.sidebarStack()->count() > 7) {
            QSignalSpy changed(w.sidebarStack(), &QStackedWidget::currentChanged);
            w.sidebarStack()->setCurrentIndex(7);
            QWidget *shown = w.sidebarStack()->currentWidget();
            QTRY_VERIFY(!w.tagsPanel());
            QCOMPARE(w.sidebarStack()->currentIndex(), 7);
            QCOMPARE(w.sidebarStack()->currentWidget(), shown);
            QCOMPARE(changed.count(), 1);
        }
    }

    void panelOrWindowGoneDuringTheRebuildHearsNothing()
    {
        const QString root = makeWorkspace();
        QSemaphore hold;
        noteindexasync::setBuildForTest(
            [&hold](const QString &r, QList<noteindex::CanvasEntry> *canvases) {
                hold.acquire();
                return noteindex::build(r, canvases);
            });
        {
            MainWindow w(root);
            quiet(w);
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            w.setPanelReleaseDelay(50);
            QToolButton *tab = tagsTab(w);
            tab->click();
            QPointer<TagsPanel> first = w.tagsPanel();
            QVERIFY(first);
            // Released while its index is still being built.
            w.showExplorerPanel();
            QTRY_VERIFY(!first);
            hold.release();
            QTRY_COMPARE(inflight::running(), 0);
            QCoreApplication::processEvents();

            // The next visit fills its own panel.
            hold.release();
            tab->click();
            auto *tree = w.tagsPanel()->findChild<QTreeWidget *>(QStringLiteral("tagsTree"));
            QTRY_VERIFY(find(tree, QStringLiteral("projeto")));
            settle();

            // The window closes while a rebuild waits.
            w.refreshTagsPanel();
        }
        hold.release(4);
        settle();
        noteindexasync::setBuildForTest(nullptr);
    }

    void explorerWindowHasNoTagsPage()
    {
        MainWindow w(m_tmp.path(), MainWindow::Explorer);
        quiet(w);
        QToolButton *tab = tagsTab(w);
        QVERIFY(tab);
        QVERIFY(tab->isHidden());
        w.showTagsPage(QStringLiteral("projeto"));
        QVERIFY(!w.tagsPanel());
    }
};

QTEST_MAIN(TestMainWindowTags)
#include "tst_mainwindowtags.moc"
