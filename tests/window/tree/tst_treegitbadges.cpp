#include "support/realwindowprofile.h"
#include "window/mainwindow.h"
#include "window/tree/filetreedelegate.h"
#include "window/tree/filetreeroles.h"
#include "window/tree/gitstatusproxymodel.h"

#include <QFileSystemModel>
#include <QProcess>
#include <QTreeView>
#include <QtTest>

// The real window's file tree: version-control colours of the workspace's repository and
// the file badges after the names.
class TestTreeGitBadges : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;

    static bool git(const QString &dir, const QStringList &args)
    {
        QProcess p;
        p.setWorkingDirectory(dir);
        p.start(QStringLiteral("git"), args);
        return p.waitForFinished(20000) && p.exitCode() == 0;
    }
    static void write(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    static QModelIndex rowOf(QTreeView *tree, const QString &path)
    {
        auto *proxy = qobject_cast<GitStatusProxyModel *>(tree->model());
        return proxy ? proxy->mapFromSource(proxy->fileModel()->index(path)) : QModelIndex();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(useTemporaryProfile(m_tmp));
        QLocale::setDefault(QLocale(QStringLiteral("pt_BR")));
    }

    void treeShowsStatusAndBadges()
    {
        const QString root = m_tmp.filePath(QStringLiteral("ws"));
        QDir().mkpath(root);
        QVERIFY(git(root, {"init", "-q"}));
        QVERIFY(git(root, {"config", "user.email", "t@example.com"}));
        QVERIFY(git(root, {"config", "user.name", "T"}));
        write(root + "/notas.md", "# a\n");
        QVERIFY(git(root, {"add", "."}));
        QVERIFY(git(root, {"commit", "-q", "-m", "x"}));
        write(root + "/notas.md", "# b\n");
        write(root + "/prod.zuc", R"({"environment":"production","driver":"postgres"})");

        MainWindow w(root);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTreeView *tree = w.fileTree();
        QVERIFY(qobject_cast<GitStatusProxyModel *>(tree->model()));

        // Rows move while the tree loads and the status arrives: look them up afresh each time.
        auto colourOf = [&](const QString &name) {
            return rowOf(tree, root + name).data(GitColorRole).value<QColor>();
        };
        QTRY_COMPARE_WITH_TIMEOUT(colourOf("/notas.md"), QColor(217, 139, 0), 20000);
        QCOMPARE(colourOf("/prod.zuc"), QColor(58, 158, 58));

        // A new file on disk: the status follows without any action.
        write(root + "/outra.md", "x\n");
        QTRY_COMPARE_WITH_TIMEOUT(colourOf("/outra.md"), QColor(58, 158, 58), 20000);

        // Badges after the connection file's name, once the cache has read it.
        auto *delegate = qobject_cast<FileTreeDelegate *>(tree->itemDelegate());
        QVERIFY(delegate);
        QCOMPARE(delegate->badgeRoot(), root);
        const QPersistentModelIndex zuc = rowOf(tree, root + "/prod.zuc");
        QStyleOptionViewItem option;
        option.initFrom(tree->viewport());
        option.rect = tree->visualRect(zuc);
        option.widget = tree;
        QVERIFY(option.rect.width() > 0);
        QList<filebadge::PlacedBadge> placed;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                placed.clear();
                return !delegate->badgeRects(option, zuc, &placed).isEmpty();
            }(),
            10000);
        QCOMPARE(placed.size(), 2);
        QCOMPARE(placed[0].text, QStringLiteral("PRD"));
        QCOMPARE(placed[1].text, QStringLiteral("PG"));
        tree->viewport()->grab(); // paints the badges without trouble
    }
};

QTEST_MAIN(TestTreeGitBadges)
#include "tst_treegitbadges.moc"
