#include "git/ui/gituicontroller.h"
#include "support/fixturefiles.h"
#include "support/realwindowprofile.h"
#include "window/mainwindow.h"
#include "window/tabs/tesseltabwidget.h"
#include "window/tree/filetreemenu.h"

#include <QFileSystemModel>
#include <QMenu>
#include <QProcess>
#include <QSortFilterProxyModel>
#include <QStatusBar>
#include <QTreeView>
#include <QtTest>

// The Git sub-menu of the real window's tree: the ignore entries settle once git answered,
// and choosing them edits the repository's ".gitignore".
class TestFileTreeGitMenu : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;
    int m_counter = 0;

    static QByteArray git(const QString &folder, const QStringList &arguments)
    {
        QProcess p;
        p.setWorkingDirectory(folder);
        p.start("git", arguments);
        if (!p.waitForFinished(10000) || p.exitCode() != 0)
            return "failed";
        return p.readAllStandardOutput();
    }
    QString makeRepo()
    {
        const QString root = m_tmp.filePath(QString("repo%1").arg(++m_counter));
        QDir().mkpath(root + "/docs");
        fixture::write(root + "/a.txt", "a\n");
        fixture::write(root + "/b.txt", "b\n");
        fixture::write(root + "/c.log", "c\n");
        fixture::write(root + "/docs/d.md", "d\n");
        fixture::write(root + "/.gitignore", "*.log\n");
        if (git(root, {"init", "-q"}) == "failed")
            return {};
        return root;
    }
    static QModelIndex treeIndex(MainWindow &w, const QString &path)
    {
        const QModelIndex source = w.fileSystemModel()->index(path);
        return static_cast<QSortFilterProxyModel *>(w.fileTree()->model())->mapFromSource(source);
    }
    static bool selectInTree(MainWindow &w, const QStringList &paths)
    {
        QTreeView *tree = w.fileTree();
        tree->selectionModel()->clearSelection();
        for (const QString &p : paths) {
            QModelIndex index;
            if (!QTest::qWaitFor([&] { return (index = treeIndex(w, p)).isValid(); }))
                return false;
            tree->selectionModel()->setCurrentIndex(
                index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        return true;
    }
    // Fills the tree's menu over `clicked` with `selection` selected; the Git sub-menu.
    static QMenu *
    gitMenuFor(MainWindow &w, const QStringList &selection, const QString &clicked, QMenu &menu)
    {
        if (!selectInTree(w, selection))
            return nullptr;
        w.findChild<FileTreeMenu *>()->fill(
            &menu, w.fileTree()->visualRect(treeIndex(w, clicked)).center());
        for (QAction *a : menu.actions()) {
            if (a->text() == "Git" && a->menu())
                return a->menu();
        }
        return nullptr;
    }
    static QAction *named(QMenu *menu, const char *name)
    {
        return menu ? menu->findChild<QAction *>(name) : nullptr;
    }
    static bool openWindow(MainWindow &w)
    {
        w.resize(1000, 700);
        w.show();
        return QTest::qWaitForWindowExposed(&w);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(useTemporaryProfile(m_tmp));
        if (QStandardPaths::findExecutable("git").isEmpty())
            QSKIP("git is not installed");
    }

    void ignoreEntriesSettleOnceGitAnswers()
    {
        const QString root = makeRepo();
        QVERIFY(!root.isEmpty());
        MainWindow w(root);
        QVERIFY(openWindow(w));
        {
            QMenu menu;
            QMenu *gitMenu = gitMenuFor(
                w, {root + "/a.txt", root + "/b.txt", root + "/c.log"}, root + "/a.txt", menu);
            QVERIFY(gitMenu);
            QAction *ignore = named(gitMenu, "treeGitIgnoreAct");
            QAction *unignore = named(gitMenu, "treeGitUnignoreAct");
            QVERIFY(ignore && unignore);
            // Nothing is offered before git answered.
            QVERIFY(!gitMenu->menuAction()->isVisible());
            QTRY_VERIFY(gitMenu->menuAction()->isVisible());
            QVERIFY(ignore->isVisible());
            QCOMPARE(ignore->text(), QString("Ignorar 2 item(ns) no Git"));
            QVERIFY(unignore->isVisible());
            QCOMPARE(unignore->text(), QString("Deixar de ignorar no Git"));

            ignore->trigger();
            QTRY_COMPARE(fixture::read(root + "/.gitignore"),
                         QByteArray("*.log\n/a.txt\n/b.txt\n"));
            QTRY_COMPARE(w.statusBar()->currentMessage(),
                         QString("Acrescentado ao .gitignore: a.txt, b.txt"));
        }
        {
            // One file: no count.
            QMenu menu;
            QMenu *gitMenu = gitMenuFor(w, {root + "/docs/d.md"}, root + "/docs/d.md", menu);
            if (!gitMenu) {
                // The folder is collapsed: open it first.
                w.fileTree()->expand(treeIndex(w, root + "/docs"));
                gitMenu = gitMenuFor(w, {root + "/docs/d.md"}, root + "/docs/d.md", menu);
            }
            QVERIFY(gitMenu);
            QTRY_VERIFY(named(gitMenu, "treeGitIgnoreAct")->isVisible());
            QCOMPARE(named(gitMenu, "treeGitIgnoreAct")->text(), QString("Ignorar no Git"));
            QVERIFY(!named(gitMenu, "treeGitUnignoreAct")->isVisible());
        }
    }

    void unignoreRemovesOwnLinesAndExplainsTheOthers()
    {
        const QString root = makeRepo();
        QVERIFY(fixture::write(root + "/.gitignore", "*.log\r\n/a.txt\r\n"));
        MainWindow w(root);
        QVERIFY(openWindow(w));
        QStringList explained;
        w.gitUi()->explainHandWritten = [&](const QStringList &entries) {
            explained = entries;
            return true;
        };
        QMenu menu;
        QMenu *gitMenu = gitMenuFor(w, {root + "/a.txt", root + "/c.log"}, root + "/a.txt", menu);
        QVERIFY(gitMenu);
        QAction *unignore = named(gitMenu, "treeGitUnignoreAct");
        QTRY_VERIFY(unignore->isVisible());
        QCOMPARE(unignore->text(), QString("Deixar de ignorar 2 item(ns) no Git"));
        QVERIFY(!named(gitMenu, "treeGitIgnoreAct")->isVisible());
        unignore->trigger();
        QCOMPARE(fixture::read(root + "/.gitignore"), QByteArray("*.log\r\n"));
        QCOMPARE(explained, QStringList{"c.log: .gitignore:1:*.log"});
        // The rule's file opens at its line.
        QTRY_COMPARE(w.filePathOf(w.mainTabWidget()->currentWidget()), root + "/.gitignore");
    }

    void trackedFilesAreAskedAboutAndCanStopBeingTracked()
    {
        const QString root = makeRepo();
        QVERIFY(git(root, {"add", "b.txt"}) != "failed");
        MainWindow w(root);
        QVERIFY(openWindow(w));
        QStringList asked;
        w.gitUi()->askTracked = [&](const QStringList &tracked, bool *untrack) {
            asked = tracked;
            *untrack = true;
            return true;
        };
        QMenu menu;
        QMenu *gitMenu = gitMenuFor(w, {root + "/a.txt", root + "/b.txt"}, root + "/a.txt", menu);
        QVERIFY(gitMenu);
        QTRY_VERIFY(named(gitMenu, "treeGitIgnoreAct")->isVisible());
        named(gitMenu, "treeGitIgnoreAct")->trigger();
        QTRY_COMPARE(asked, QStringList{"b.txt"});
        QTRY_COMPARE(fixture::read(root + "/.gitignore"), QByteArray("*.log\n/a.txt\n/b.txt\n"));
        QCOMPARE(w.statusBar()->currentMessage(),
                 QString("Acrescentado ao .gitignore: a.txt, b.txt (parou de ser acompanhado)"));
        QTRY_COMPARE(git(root, {"ls-files"}), QByteArray());
        QVERIFY(QFile::exists(root + "/b.txt"));

        // Cancelling the question writes nothing.
        QVERIFY(git(root, {"add", "-f", "a.txt"}) != "failed");
        QVERIFY(fixture::write(root + "/.gitignore", "*.log\n"));
        bool cancelled = false;
        w.gitUi()->askTracked = [&](const QStringList &, bool *) {
            cancelled = true;
            return false;
        };
        w.gitUi()->ignoreFromTree({root + "/a.txt", root, root + "/.git"});
        QTRY_VERIFY(cancelled);
        QCOMPARE(fixture::read(root + "/.gitignore"), QByteArray("*.log\n"));
    }

    void noGitMenuOutsideARepository()
    {
        const QString root = m_tmp.filePath("plain");
        QVERIFY(fixture::write(root + "/a.txt", "a\n"));
        MainWindow w(root);
        QVERIFY(openWindow(w));
        QMenu menu;
        QVERIFY(!gitMenuFor(w, {root + "/a.txt"}, root + "/a.txt", menu));
    }
};

QTEST_MAIN(TestFileTreeGitMenu)
#include "tst_filetreegitmenu.moc"
