#include "app/runtime/inflight.h"
#include "workspace/aliasindex.h"
#include "workspace/links/notenames.h"
#include "workspace/noteindexcache.h"

#include <QtTest>

// The note names of workspaces for completion: the scan, the cache and its refresh.
class TestNoteNames : public QObject
{
    Q_OBJECT

    QTemporaryDir m_profile;
    QTemporaryDir m_tmp;

    static void write(const QString &path)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x\n");
    }

    QString root(const QString &name) const { return QDir::cleanPath(m_tmp.filePath(name)); }

private slots:
    void initTestCase()
    {
        qputenv("ORVELLE_PROFILE_DIR", m_profile.path().toUtf8());
        qputenv("XDG_CACHE_HOME", m_profile.filePath("cache").toUtf8());
    }

    void scan()
    {
        const QString r = root("scan");
        write(r + "/b/c/Plan.md");
        write(r + "/a/Plan.md");
        write(r + "/z/plan.markdown");
        write(r + "/m/Same.md");
        write(r + "/l/Same.md");
        write(r + "/.hidden/Secret.md");
        write(r + "/node_modules/Dep.md");
        write(r + "/texto.txt");
        const NoteScan scan = notelinks::scanNotes(r);
        QCOMPARE(scan.names.size(), 3);
        QVERIFY(scan.names.contains("Plan") && scan.names.contains("plan"));
        QCOMPARE(scan.names.last(), QStringLiteral("Same"));
        QCOMPARE(scan.pathByName.value("plan"), QStringLiteral("a/Plan.md"));
        QCOMPARE(scan.pathByName.value("same"), QStringLiteral("l/Same.md"));
        QVERIFY(!scan.pathByName.contains("secret"));
        QVERIFY(notelinks::scanNotes(QString()).names.isEmpty());
    }

    void cacheAndPathFor()
    {
        const QString r = root("cache");
        write(r + "/Um.md");
        QCOMPARE(notenames::pathFor(r, "um"), QString());
        QCOMPARE(notenames::forWorkspace(r), QStringList{"Um"});
        QCOMPARE(notenames::pathFor(r, "UM"), r + "/Um.md");
        QCOMPARE(notenames::pathFor(r, QString()), QString());
        // A note added while the scan is fresh shows only after a refresh.
        write(r + "/Dois.md");
        QCOMPARE(notenames::forWorkspace(r), QStringList{"Um"});
        {
            notenames::NameCache &cache = notenames::NameCache::instance();
            QMutexLocker lock(&cache.mutex);
            cache.entries[r].stamp
                = QDateTime::currentMSecsSinceEpoch() - notenames::kFreshMs - 1000;
        }
        // The stale names answer at once while one refresh runs.
        QCOMPARE(notenames::forWorkspace(r), QStringList{"Um"});
        QTRY_COMPARE(notenames::forWorkspace(r), (QStringList{"Dois", "Um"}));
        QTRY_COMPARE(inflight::running(), 0);
        QVERIFY(notenames::forWorkspace(QString()).isEmpty());
    }

    void evictsTheOldestRoot()
    {
        notenames::NameCache &cache = notenames::NameCache::instance();
        {
            QMutexLocker lock(&cache.mutex);
            cache.entries.clear();
        }
        for (int i = 0; i < notenames::kMaxRoots; ++i) {
            write(root(QString("ev%1").arg(i)) + "/N.md");
            notenames::forWorkspace(root(QString("ev%1").arg(i)));
            QMutexLocker lock(&cache.mutex);
            cache.entries[root(QString("ev%1").arg(i))].stamp = 1000 + i;
        }
        write(root("ev-new") + "/N.md");
        notenames::forWorkspace(root("ev-new"));
        QMutexLocker lock(&cache.mutex);
        QCOMPARE(cache.entries.size(), notenames::kMaxRoots);
        QVERIFY(!cache.entries.contains(root("ev0")));
        QVERIFY(cache.entries.contains(root("ev1")));
    }

    void completionAddsAliases()
    {
        const QString r = root("aliases");
        write(r + "/Projeto.md");
        write(r + "/Outro.md");
        noteindex::Entry a;
        a.path = "Projeto.md";
        a.aliases = {"PROJETO", "Zeta", "alfa"};
        noteindex::Entry b;
        b.path = "Outro.md";
        b.aliases = {"zeta"};
        QVERIFY(noteindex::writeCache(noteindex::cacheFile(r), {a, b}));
        noteindex::clearAliasMemo();
        QCOMPARE(notenames::completionNames(r), (QStringList{"Outro", "Projeto", "alfa", "zeta"}));
    }
};

QTEST_MAIN(TestNoteNames)
#include "tst_notenames.moc"
