#include "app/runtime/inflight.h"
#include "support/fixturefiles.h"
#include "workspace/noteindexasync.h"

#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <stdexcept>

// The note index rebuilt on a worker thread and delivered on the GUI thread, to a context that
// still exists.
class TestNoteIndexAsync : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;
    QString m_root;

private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        qputenv("ORVELLE_PROFILE_DIR", m_tmp.filePath(QStringLiteral("profile")).toUtf8());
        m_root = m_tmp.filePath(QStringLiteral("ws"));
        QVERIFY(fixture::write(m_root, "nota.md", "#tag [[outra]]\n"));
        QVERIFY(fixture::write(m_root, "outra.md", "texto\n"));
        QVERIFY(fixture::write(
            m_root, "q.canvas", R"({"nodes":[{"id":"1","type":"file","file":"nota.md"}]})"));
    }

    void cleanup() { noteindexasync::setBuildForTest(nullptr); }

    void deliversOnTheGuiThread_data()
    {
        QTest::addColumn<bool>("withCanvases");
        QTest::newRow("with canvases") << true;
        QTest::newRow("notes only") << false;
    }

    void deliversOnTheGuiThread()
    {
        QFETCH(bool, withCanvases);
        QObject context;
        bool called = false;
        QThread *thread = nullptr;
        QList<noteindex::Entry> notes;
        QList<noteindex::CanvasEntry> canvases;
        noteindexasync::rebuild(
            m_root,
            &context,
            withCanvases,
            [&](const QList<noteindex::Entry> &e, const QList<noteindex::CanvasEntry> &c) {
                called = true;
                thread = QThread::currentThread();
                notes = e;
                canvases = c;
            });
        QVERIFY(!called);
        QTRY_VERIFY(called);
        QCOMPARE(thread, QThread::currentThread());
        QCOMPARE(notes.size(), 2);
        QCOMPARE(notes.at(0).path, QStringLiteral("nota.md"));
        QCOMPARE(notes.at(0).tags, QStringList{"tag"});
        QCOMPARE(notes.at(0).backlinks, 1); // the canvas
        // The build computed the canvases either way; they come only when asked for.
        QCOMPARE(canvases.size(), withCanvases ? 1 : 0);
    }

    void shortFormDeliversTheNotes()
    {
        QObject context;
        int count = -1;
        noteindexasync::rebuild(
            m_root, &context, [&](const QList<noteindex::Entry> &e) { count = int(e.size()); });
        QTRY_COMPARE(count, 2);
    }

    void goneContextHearsNothing()
    {
        // The build waits until the context is gone.
        QSemaphore release;
        noteindexasync::setBuildForTest(
            [&release](const QString &, QList<noteindex::CanvasEntry> *) {
                release.acquire();
                return QList<noteindex::Entry>{noteindex::Entry{}};
            });
        bool called = false;
        auto *context = new QObject;
        noteindexasync::rebuild(
            m_root, context, true, [&](const auto &, const auto &) { called = true; });
        delete context;
        release.release();
        QTRY_COMPARE(inflight::running(), 0);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QVERIFY(!called);

        release.release();
        noteindexasync::rebuild(m_root, nullptr, [&](const auto &) { called = true; });
        QTRY_COMPARE(inflight::running(), 0);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QVERIFY(!called);
    }

    void failedBuildDeliversEmptyLists()
    {
        noteindexasync::setBuildForTest(
            [](const QString &,
               QList<noteindex::CanvasEntry> *canvases) -> QList<noteindex::Entry> {
                canvases->append(noteindex::CanvasEntry{});
                throw std::runtime_error("disco sumiu");
            });
        QObject context;
        bool called = false;
        qsizetype notes = -1;
        qsizetype canvases = -1;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("note-index-rebuild-scan"));
        noteindexasync::rebuild(m_root, &context, true, [&](const auto &e, const auto &c) {
            called = true;
            notes = e.size();
            canvases = c.size();
        });
        QTRY_VERIFY(called);
        QCOMPARE(notes, 0);
        QCOMPARE(canvases, 0);
    }
};

QTEST_GUILESS_MAIN(TestNoteIndexAsync)
#include "tst_noteindexasync.moc"
