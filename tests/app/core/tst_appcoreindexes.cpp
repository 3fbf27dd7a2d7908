#include "app/core/appcore.h"
#include "app/runtime/inflight.h"
#include "support/fixturefiles.h"
#include "support/mainwindows.h"
#include "support/realwindowprofile.h"
#include "window/mainwindow.h"
#include "workspace/aliasindex.h"
#include "workspace/links/notenames.h"
#include "workspace/noteindexcache.h"

#include <QTemporaryDir>
#include <QtTest>

// The note index of a workspace is brought up to date in the background when a window opens
// on it, once per folder at a time.
class TestAppCoreIndexes : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<AppCore> m_core;

private slots:
    void initTestCase()
    {
        QVERIFY(useTemporaryProfile(m_dir));
        m_core = std::make_unique<AppCore>();
    }

    void cleanup()
    {
        deleteMainWindows();
        QTRY_COMPARE(inflight::running(), 0);
    }

    void cleanupTestCase() { m_core.reset(); }

    void warmUpRunsOncePerFolderAndWritesTheCache()
    {
        const QString root = m_dir.filePath(QStringLiteral("notas"));
        QVERIFY(fixture::write(root, "a.md", "---\naliases: [Primeira]\n---\n#tag\n"));
        const QString cache = noteindex::cacheFile(root);
        // The memo answers from a cache that does not exist yet: no aliases.
        QVERIFY(noteindex::cachedAliases(root).paths.isEmpty());

        // A trailing separator and "." parts name the same folder.
        m_core->warmNoteIndexAsync(root + QStringLiteral("/./"));
        QVERIFY(m_core->isWarmingNoteIndex(root));
        m_core->warmNoteIndexAsync(root);
        QTRY_VERIFY(!m_core->isWarmingNoteIndex(root));
        QCOMPARE(noteindex::readCache(cache).value("a.md").tags, QStringList{"tag"});
        QCOMPARE(noteindex::cachedAliases(root).paths.value("primeira"), QStringList{"a.md"});
        // The note names are cached too, without a scan of their own.
        QTRY_COMPARE(notenames::pathFor(QDir::cleanPath(root), QStringLiteral("A")),
                     QDir::cleanPath(root) + QStringLiteral("/a.md"));

        // A missing folder or a file is not warmed.
        m_core->warmNoteIndexAsync(m_dir.filePath(QStringLiteral("nada")));
        QVERIFY(!m_core->isWarmingNoteIndex(m_dir.filePath(QStringLiteral("nada"))));
        m_core->warmNoteIndexAsync(root + QStringLiteral("/a.md"));
        QVERIFY(!m_core->isWarmingNoteIndex(root + QStringLiteral("/a.md")));
    }

    void openingAWindowWarmsItsFolder()
    {
        const QString root = m_dir.filePath(QStringLiteral("janela"));
        QVERIFY(fixture::write(root, "b.md", "#outra\n"));
        MainWindow *w = m_core->createWindow(root);
        QVERIFY(w);
        QVERIFY(m_core->isWarmingNoteIndex(root));
        QTRY_VERIFY(!m_core->isWarmingNoteIndex(root));
        QCOMPARE(noteindex::readCache(noteindex::cacheFile(root)).value("b.md").tags,
                 QStringList{"outra"});
    }
};

QTEST_MAIN(TestAppCoreIndexes)
#include "tst_appcoreindexes.moc"
