#include "workspace/search/vaultwalk.h"

#include <QtTest>

namespace {

void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

QStringList walked(const QString &root, const vaultwalk::Options &options = {})
{
    QStringList out;
    vaultwalk::walk(root, options, [&](const QFileInfo &info) {
        out << QDir(root).relativeFilePath(info.absoluteFilePath());
        return true;
    });
    return out;
}

} // namespace

class TestVaultWalk : public QObject
{
    Q_OBJECT

private slots:
    void order()
    {
        QTemporaryDir dir;
        for (const char *name : {"b.md", "A.md", "a.md", "z/1.md", "m/2.md", "m/sub/3.md"})
            touch(dir.filePath(name));
        QCOMPARE(walked(dir.path()),
                 (QStringList{"A.md", "a.md", "b.md", "m/2.md", "m/sub/3.md", "z/1.md"}));
    }

    void nothingToWalk()
    {
        QTemporaryDir dir;
        touch(dir.filePath("f.md"));
        int calls = 0;
        auto count = [&](const QFileInfo &) {
            ++calls;
            return true;
        };
        QVERIFY(vaultwalk::walk(dir.filePath("f.md"), {}, count));
        QVERIFY(vaultwalk::walk(dir.filePath("none"), {}, count));
        QVERIFY(vaultwalk::walk(QString(), {}, count));
        QVERIFY(vaultwalk::walk(dir.path(), {}, {}));
        QCOMPARE(calls, 0);
    }

    void skippedFolders()
    {
        QTemporaryDir dir;
        for (const char *name : {"Node_Modules/a.md",
                                 ".GIT/b.md",
                                 "nb.zub/saida/c.md",
                                 "nb.zub/Saida/d.md",
                                 "nb.zub/saida2/e.md",
                                 "x/saida/f.md",
                                 ".obsidian/g.md",
                                 ".env"})
            touch(dir.filePath(name));
        // Names that begin with a dot are hidden here: only listed with includeHidden.
        QCOMPARE(walked(dir.path()), (QStringList{"nb.zub/saida2/e.md", "x/saida/f.md"}));
        vaultwalk::Options hidden;
        hidden.includeHidden = true;
        QCOMPARE(walked(dir.path(), hidden),
                 (QStringList{".env", ".obsidian/g.md", "nb.zub/saida2/e.md", "x/saida/f.md"}));
        vaultwalk::Options all = hidden;
        all.skipDefaultDirs = false;
        QCOMPARE(walked(dir.path(), all).size(), 8);
        vaultwalk::Options noDots = hidden;
        noDots.skipDotDirs = true;
        QVERIFY(!walked(dir.path(), noDots).contains(".obsidian/g.md"));
        QVERIFY(walked(dir.path(), noDots).contains(".env"));
        QVERIFY(vaultwalk::isSkippedDir("__PYCACHE__"));
        QVERIFY(!vaultwalk::isSkippedDir("saida"));
        QCOMPARE(vaultwalk::skippedDirs().size(), 10);
    }

    void links()
    {
        QTemporaryDir dir;
        QTemporaryDir other;
        touch(dir.filePath("root/a.md"));
        touch(other.filePath("t/x.md"));
        const QString root = dir.filePath("root");
        QVERIFY(QFile::link(root, root + "/loop"));
        QVERIFY(QFile::link(dir.path(), root + "/up"));
        QVERIFY(QFile::link(other.filePath("t"), root + "/l1"));
        QVERIFY(QFile::link(other.filePath("t"), root + "/l2"));
        QVERIFY(QFile::link(dir.filePath("gone"), root + "/dangling"));
        QCOMPARE(walked(root), QStringList{"a.md"});
        vaultwalk::Options follow;
        follow.followLinks = true;
        // Subfolders are examined from the last name to the first: "l2" takes the target.
        QCOMPARE(walked(root, follow), (QStringList{"a.md", "l2/x.md"}));
    }

    void stopAndFilters()
    {
        QTemporaryDir dir;
        for (const char *name : {"1.md", "2.md", "3.MD", "4.markdown", "5.txt", "s/6.md"})
            touch(dir.filePath(name));
        int calls = 0;
        QVERIFY(!vaultwalk::walk(dir.path(), {}, [&](const QFileInfo &) { return ++calls < 3; }));
        QCOMPARE(calls, 3);
        vaultwalk::Options md;
        md.nameFilters = {"*.md", "*.markdown"};
        QCOMPARE(walked(dir.path(), md),
                 (QStringList{"1.md", "2.md", "3.MD", "4.markdown", "s/6.md"}));
        QStringList seen;
        vaultwalk::walk(
            dir.path(),
            md,
            [&](const QFileInfo &i) {
                seen << i.fileName();
                return true;
            },
            [](const QFileInfo &f) { return f.fileName() != "s"; });
        QVERIFY(!seen.contains("6.md"));
    }
};

QTEST_GUILESS_MAIN(TestVaultWalk)
#include "tst_vaultwalk.moc"
