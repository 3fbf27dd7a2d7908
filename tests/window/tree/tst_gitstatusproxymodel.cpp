#include "window/tree/gitstatusproxymodel.h"

#include "app/config/appconfig.h"
#include "git/status/gitdecor.h"
#include "git/status/gitstatusseam.h"
#include "window/tree/filetreeroles.h"

#include <QFileSystemModel>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

namespace {

bool git(const QString &dir, const QStringList &args)
{
    QProcess p;
    p.setWorkingDirectory(dir);
    p.start(QStringLiteral("git"), args);
    return p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Loads the folders on the way to the path and returns its source index (invalid on time-out).
QModelIndex loaded(QFileSystemModel &fs, const QString &path)
{
    const QString root = fs.rootPath();
    QStringList chain;
    for (QString p = QFileInfo(path).absolutePath(); p.size() >= root.size();
         p = QFileInfo(p).absolutePath()) {
        chain.prepend(p);
        if (p == root)
            break;
    }
    for (const QString &folder : chain) {
        const QModelIndex idx = fs.index(folder);
        if (fs.canFetchMore(idx))
            fs.fetchMore(idx);
        QTest::qWaitFor([&] { return fs.rowCount(fs.index(folder)) > 0; }, 10000);
    }
    QTest::qWaitFor([&] { return fs.index(path).isValid(); }, 10000);
    return fs.index(path);
}

} // namespace

class TestGitStatusProxyModel : public QObject
{
    Q_OBJECT

    QTemporaryDir m_profile;
    QTemporaryDir m_dir;
    QString m_repo;

    void makeRepo()
    {
        m_repo = m_dir.filePath("repo");
        QDir().mkpath(m_repo);
        QVERIFY(git(m_repo, {"init", "-q"}));
        QVERIFY(git(m_repo, {"config", "user.email", "t@example.com"}));
        QVERIFY(git(m_repo, {"config", "user.name", "T"}));
        writeFile(m_repo + "/a/b/c.txt", "one\n");
        writeFile(m_repo + "/keep.txt", "k\n");
        writeFile(m_repo + "/.gitignore", "*.log\n");
        QVERIFY(git(m_repo, {"add", "."}));
        QVERIFY(git(m_repo, {"commit", "-q", "-m", "start"}));
        writeFile(m_repo + "/a/b/c.txt", "two\n");
        writeFile(m_repo + "/new file.txt", "n\n");
        writeFile(m_repo + "/one.bin", "x");
    }

private slots:
    void initTestCase()
    {
        qputenv("ORVELLE_PROFILE_DIR", m_profile.path().toUtf8());
        qputenv("XDG_DATA_HOME", m_profile.filePath("data").toUtf8());
        QDir().mkpath(m_profile.filePath("data"));
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        makeRepo();
    }

    void decorations()
    {
        QCOMPARE(gitdecor::forStatus("??").letter, QStringLiteral("U"));
        QCOMPARE(gitdecor::forStatus("UU").letter, QStringLiteral("!"));
        QCOMPARE(gitdecor::forStatus("AA").letter, QStringLiteral("!"));
        QCOMPARE(gitdecor::forStatus("AM").letter, QStringLiteral("A"));
        QCOMPARE(gitdecor::forStatus("D").color, QColor(192, 57, 43));
        QCOMPARE(gitdecor::forStatus("R").letter, QStringLiteral("R"));
        QCOMPARE(gitdecor::forStatus("M").color, QColor(217, 139, 0));
        QVERIFY(!gitdecor::forStatus(QString()).shown);
    }

    void seamReadsTheRepository()
    {
        GitStatusSeam seam;
        QSignalSpy ready(&seam, &GitStatusSeam::statusReady);
        seam.setFolder(m_repo + "/a");
        QTRY_COMPARE_WITH_TIMEOUT(ready.count(), 1, 20000);
        const auto map = ready.first().at(0).value<QHash<QString, QString>>();
        const QString top = ready.first().at(1).toString();
        QCOMPARE(top, m_repo);
        QCOMPARE(map.value(m_repo + "/a/b/c.txt"), QStringLiteral("M"));
        QCOMPARE(map.value(m_repo + "/new file.txt"), QStringLiteral("??"));
        QVERIFY(!map.contains(m_repo + "/keep.txt"));

        QSignalSpy gone(&seam, &GitStatusSeam::statusUnavailable);
        QTemporaryDir plain;
        seam.setFolder(plain.path());
        QTRY_COMPARE_WITH_TIMEOUT(gone.count(), 1, 20000);
    }

    void parsesRenames()
    {
        const QByteArray out("R  new.txt\0old.txt\0 M x/y.txt\0?? dir/\0", 38);
        const auto map = GitStatusSeam::parsePorcelain(out, "/r");
        QCOMPARE(map.size(), 3);
        QCOMPARE(map.value("/r/new.txt"), QStringLiteral("R"));
        QCOMPARE(map.value("/r/x/y.txt"), QStringLiteral("M"));
        QCOMPARE(map.value("/r/dir"), QStringLiteral("??"));
    }

    void coloursRowsAndFolders()
    {
        QFileSystemModel fs;
        fs.setRootPath(m_repo);
        GitStatusProxyModel proxy;
        proxy.setFileModel(&fs);
        const QModelIndex file = loaded(fs, m_repo + "/a/b/c.txt");
        const QModelIndex pFile = proxy.mapFromSource(file);
        const QModelIndex pA = proxy.mapFromSource(fs.index(m_repo + "/a"));
        const QModelIndex pB = proxy.mapFromSource(fs.index(m_repo + "/a/b"));
        const QModelIndex pKeep = proxy.mapFromSource(loaded(fs, m_repo + "/keep.txt"));
        QVERIFY(pFile.isValid() && pA.isValid() && pB.isValid());

        QSignalSpy changed(&proxy, &QAbstractItemModel::dataChanged);
        proxy.setStatus({{m_repo + "/a/b/c.txt", "M"}});
        QCOMPARE(proxy.changedFolders(),
                 (QSet<QString>{m_repo + "/a/b", m_repo + "/a", m_repo, m_dir.path()} + [this] {
                     QSet<QString> up;
                     for (QString p = QFileInfo(m_dir.path()).absolutePath(); p.size() > 2;
                          p = QFileInfo(p).absolutePath())
                         up.insert(p);
                     return up;
                 }()));
        QCOMPARE(changed.count(), 4); // the file, a/b, a and the root
        QCOMPARE(pFile.data(GitColorRole).value<QColor>(), QColor(217, 139, 0));
        QCOMPARE(pFile.data(Qt::ForegroundRole).value<QColor>(), QColor(217, 139, 0));
        QCOMPARE(pA.data(Qt::ForegroundRole).value<QColor>(), QColor(217, 139, 0));
        QVERIFY(!pA.data(GitColorRole).isValid());
        QVERIFY(!pKeep.data(GitColorRole).isValid());
        QVERIFY(!pFile.siblingAtColumn(1).data(GitColorRole).isValid());
        QCOMPARE(pFile.data(FilePathRole).toString(), m_repo + "/a/b/c.txt");
        QCOMPARE(pFile.siblingAtColumn(3).data(FilePathRole).toString(), m_repo + "/a/b/c.txt");

        // The git column: a centred dot with the letter as tool tip, no text.
        const QModelIndex gitCell = pFile.siblingAtColumn(2);
        QCOMPARE(gitCell.data(Qt::DisplayRole).toString(), QString());
        QCOMPARE(gitCell.data(Qt::ToolTipRole).toString(), QStringLiteral("M"));
        QVERIFY(!gitCell.data(Qt::DecorationRole).value<QIcon>().isNull());
        QCOMPARE(gitCell.data(Qt::TextAlignmentRole).toInt(), 132);
        QVERIFY(!pKeep.siblingAtColumn(2).data(Qt::ToolTipRole).isValid());

        // One file's code changes: only that row repaints.
        changed.clear();
        proxy.setStatus({{m_repo + "/a/b/c.txt", "A"}});
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().at(0).value<QModelIndex>(), pFile);
        QCOMPARE(changed.first().at(1).value<QModelIndex>().column(), proxy.columnCount(pB) - 1);
        QCOMPARE(pFile.data(GitColorRole).value<QColor>(), QColor(58, 158, 58));

        // Same map again: nothing.
        changed.clear();
        proxy.setStatus({{m_repo + "/a/b/c.txt", "A"}});
        QCOMPARE(changed.count(), 0);

        // Many paths: one layout change instead of row updates.
        QSignalSpy layout(&proxy, &QAbstractItemModel::layoutChanged);
        QHash<QString, QString> many;
        for (int i = 0; i < 501; ++i)
            many.insert(m_repo + "/gone/f" + QString::number(i), "??");
        changed.clear();
        proxy.setStatus(many);
        QCOMPARE(layout.count(), 1);
        QCOMPARE(changed.count(), 0);

        proxy.clearStatus();
        QVERIFY(!pFile.data(GitColorRole).isValid());
        QVERIFY(!pA.data(Qt::ForegroundRole).value<QColor>().isValid()
                || pA.data(Qt::ForegroundRole).value<QColor>() != QColor(217, 139, 0));
    }

    void rebasesThroughALink()
    {
        const QString link = m_dir.filePath("link");
        QVERIFY(QFile::link(m_repo + "/a", link));
        const QHash<QString, QString> status{{m_repo + "/a/b/c.txt", "M"},
                                             {m_repo + "/keep.txt", "M"}};
        const auto moved = GitStatusProxyModel::rebaseStatus(status, m_repo, link);
        QCOMPARE(moved.value(link + "/b/c.txt"), QStringLiteral("M"));
        QCOMPARE(moved.value(m_repo + "/keep.txt"), QStringLiteral("M"));
        QCOMPARE(moved.size(), 2);
        // Same form, or a root outside the repository: unchanged.
        QCOMPARE(GitStatusProxyModel::rebaseStatus(status, m_repo, m_repo + "/a"), status);
        QCOMPARE(GitStatusProxyModel::rebaseStatus(status, m_repo, m_profile.path()), status);
        QCOMPARE(GitStatusProxyModel::rebaseStatus(status, QString(), link), status);
    }

    void hidesDotEntries()
    {
        QFileSystemModel fs;
        // As the window does: the file model lists hidden entries, the proxy decides.
        fs.setFilter(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        fs.setRootPath(m_repo);
        GitStatusProxyModel proxy;
        proxy.setFileModel(&fs);
        QVERIFY(loaded(fs, m_repo + "/.gitignore").isValid());
        QVERIFY(!proxy.mapFromSource(fs.index(m_repo + "/.gitignore")).isValid());
        QVERIFY(!proxy.mapFromSource(fs.index(m_repo + "/.git")).isValid());
        proxy.setHideDotFiles(false);
        QVERIFY(proxy.mapFromSource(fs.index(m_repo + "/.gitignore")).isValid());

        // A root inside a dot-named folder keeps its way up.
        const QString inside = m_dir.filePath(".hidden/ws");
        writeFile(inside + "/n.md", "x");
        QFileSystemModel fs2;
        fs2.setFilter(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        fs2.setRootPath(inside);
        GitStatusProxyModel proxy2;
        proxy2.setFileModel(&fs2);
        loaded(fs2, inside + "/n.md");
        QVERIFY(proxy2.mapFromSource(fs2.index(inside)).isValid());
        QVERIFY(proxy2.mapFromSource(fs2.index(inside + "/n.md")).isValid());
    }

    void sizesHeadersAndOrder()
    {
        QFileSystemModel fs;
        fs.setRootPath(m_repo);
        GitStatusProxyModel proxy;
        proxy.setFileModel(&fs);
        QDir().mkpath(m_repo + "/zz.zud");
        writeFile(m_repo + "/zz.zud/table.json", "{}");
        const QModelIndex one = proxy.mapFromSource(loaded(fs, m_repo + "/one.bin"));
        QCOMPARE(one.siblingAtColumn(1).data().toString(), QStringLiteral("1 byte"));
        QCOMPARE(proxy.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Git"));
        QCOMPARE(proxy.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Nome"));
        QCOMPARE(proxy.supportedDragActions(), Qt::CopyAction);
        QCOMPARE(GitStatusProxyModel::sortKeyFromName("size"), 2);
        QCOMPARE(GitStatusProxyModel::sortKeyFromName("Size"), 0);
        QCOMPARE(GitStatusProxyModel::sortKeyName(1), QStringLiteral("modified"));

        // Bundle folder: an item without children while custom tables are on.
        AppConfig::instance().setFeatureEnabled(Feature::CustomTables, true);
        const QModelIndex bundle = proxy.mapFromSource(loaded(fs, m_repo + "/zz.zud"));
        QVERIFY(proxy.isBundle(bundle));
        QVERIFY(!proxy.hasChildren(bundle));
        QVERIFY(!proxy.canFetchMore(bundle));

        // Size, descending: folders first, the bundle among the files.
        proxy.setSortOrder(2, true);
        const QModelIndex root = proxy.mapFromSource(fs.index(m_repo));
        QStringList names;
        for (int r = 0; r < proxy.rowCount(root); ++r)
            names << proxy.index(r, 0, root).data().toString();
        QCOMPARE(names.first(), QStringLiteral("a"));
        QVERIFY(names.indexOf("zz.zud") > names.indexOf("a"));

        QSignalSpy layout(&proxy, &QAbstractItemModel::layoutChanged);
        AppConfig::instance().setFeatureEnabled(Feature::CustomTables, false);
        QCOMPARE(layout.count(), 1);
        const QModelIndex folder = proxy.mapFromSource(fs.index(m_repo + "/zz.zud"));
        QVERIFY(!proxy.isBundle(folder));
        QVERIFY(proxy.hasChildren(folder));
        AppConfig::instance().setFeatureEnabled(Feature::CustomTables, true);
    }
};

QTEST_MAIN(TestGitStatusProxyModel)
#include "tst_gitstatusproxymodel.moc"
