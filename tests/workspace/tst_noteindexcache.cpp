#include "workspace/aliasindex.h"
#include "workspace/noteindexcache.h"

#include <QtTest>

class TestNoteIndexCache : public QObject
{
    Q_OBJECT

    static void write(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

private slots:
    void initTestCase()
    {
        qputenv("ORVELLE_PROFILE_DIR", m_profile.path().toUtf8());
        qputenv("XDG_CACHE_HOME", m_profile.filePath("cache").toUtf8());
    }

    void cacheFileNames()
    {
        const QString a = noteindex::cacheFile("/tmp/Notas");
        QCOMPARE(noteindex::cacheFile("/tmp/Notas/"), a);
        QCOMPARE(noteindex::cacheFile("/tmp/Notas/./sub/.."), a);
        QVERIFY(noteindex::cacheFile("/tmp/notas") != a);
        QVERIFY(a.endsWith(".jsonl"));
        QVERIFY(noteindex::canvasCacheFile(a).endsWith(".canvas.jsonl"));
    }

    void readTolerates()
    {
        const QString p = m_profile.filePath("x/index.jsonl");
        const QByteArray longTitle(200 * 1024, 'a');
        write(p,
              "{\"path\":\"a.md\"}\n\n[1,2]\n{\"path\":\"\"}\n{\"title\":\"x\"}\nnot json\n"
              "{\"path\":\"b.md\",\"title\":\"one\"}\n{\"path\":\"b.md\",\"title\":\"two\"}\n"
              "{\"path\":\"c.md\",\"title\":\""
                  + longTitle + "\"}");
        const auto table = noteindex::readCache(p);
        QCOMPARE(table.size(), 3);
        QCOMPARE(table.value("a.md").size, qint64(-1));
        QCOMPARE(table.value("a.md").fmv, 0);
        QCOMPARE(table.value("b.md").title, QStringLiteral("two"));
        QCOMPARE(table.value("c.md").title.size(), longTitle.size());
    }

    void writeKeepsUnchangedFile()
    {
        const QString p = m_profile.filePath("w/index.jsonl");
        noteindex::Entry e;
        e.path = "n.md";
        e.title = "N";
        QVERIFY(noteindex::writeCache(p, {e}));
        QFile f(p);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QCOMPARE(
            bytes,
            QByteArray("{\"backlinks\":0,\"frontmatter\":{},\"linkTargets\":[],\"links\":0,"
                       "\"mtime\":0,\"path\":\"n.md\",\"tags\":[],\"title\":\"N\",\"words\":0}\n"));
        const QDateTime before = QFileInfo(p).lastModified();
        QTest::qWait(20);
        QVERIFY(noteindex::writeCache(p, {e}));
        QCOMPARE(QFileInfo(p).lastModified(), before);
        QVERIFY(noteindex::writeCache(p, {}));
        QCOMPARE(QFileInfo(p).size(), 0);
    }

    void aliasMemoFollowsCaches()
    {
        const QString root = m_profile.filePath("ws");
        const QString cache = noteindex::cacheFile(root);
        QVERIFY(noteindex::cachedAliases(root).paths.isEmpty());

        write(cache,
              "{\"aliases\":[\" Projeto X\"],\"path\":\"a.md\"}\n"
              "{\"aliases\":[\"projeto x\"],\"path\":\"B.md\"}\n");
        write(noteindex::canvasCacheFile(cache),
              "{\"aliases\":[\"Quadro\"],\"path\":\"q.canvas\"}\n");
        auto idx = noteindex::cachedAliases(root);
        QCOMPARE(idx.paths.value("projeto x"), (QStringList{"a.md", "B.md"}));
        QCOMPARE(idx.display.value("projeto x"), QStringLiteral("Projeto X"));
        QCOMPARE(idx.paths.value("quadro"), QStringList{"q.canvas"});

        // a changed cache is read again
        write(cache, "{\"aliases\":[\"outro\"],\"path\":\"c.md\"}\n");
        idx = noteindex::cachedAliases(root);
        QVERIFY(idx.paths.contains("outro"));
        noteindex::clearAliasMemo();
        QVERIFY(noteindex::cachedAliases(root).paths.contains("outro"));
        QVERIFY(noteindex::cachedAliases(QString()).paths.isEmpty());
    }

private:
    QTemporaryDir m_profile;
};

QTEST_GUILESS_MAIN(TestNoteIndexCache)
#include "tst_noteindexcache.moc"
