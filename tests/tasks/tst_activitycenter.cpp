#include "support/filefeedstorage.h"
#include "tasks/activitycenter.h"
#include "tasks/activitytask.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <thread>

namespace {

activityfeed::Message message(const QString &title, qint64 at = 1000)
{
    activityfeed::Message m;
    m.source = QStringLiteral("feedback");
    m.title = title;
    m.at = at;
    return m;
}

// Runs a call on a thread of its own and waits for it, so its queued half is pending.
template<typename F>
auto onWorker(F call)
{
    decltype(call()) result{};
    std::thread t([&] { result = call(); });
    t.join();
    return result;
}

} // namespace

class TestActivityCenter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The first use of the process-wide centre happens on a worker here: it must still
        // live on the application's thread.
        ActivityCenter *center = onWorker([] { return ActivityCenter::instance(); });
        QCOMPARE(center->thread(), qApp->thread());
        QCOMPARE(center, ActivityCenter::instance());
    }

    void idsAndWorkerStarts()
    {
        ActivityCenter center;
        QSignalSpy jobs(&center, &ActivityCenter::jobsChanged);
        QCOMPARE(center.begin(QStringLiteral("import"), QStringLiteral("A")), quint64(1));
        QCOMPARE(center.jobs().size(), 1);

        const quint64 id
            = onWorker([&] { return center.begin(QStringLiteral("pdf"), QStringLiteral("B")); });
        QCOMPARE(id, quint64(2));
        QCOMPARE(center.jobs().size(), 1);
        QCoreApplication::processEvents();
        QCOMPARE(center.jobs().size(), 2);
        QCOMPARE(center.jobs().last().source, QStringLiteral("pdf"));
        QVERIFY(center.jobs().last().startedAt > 0);
        QCOMPARE(jobs.size(), 2);
    }

    void finishPostsByOutcome_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("announce");
        QTest::addColumn<int>("messages");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("shown");
        QTest::newRow("silent success") << true << "feito" << false << 0 << 0 << QString();
        QTest::newRow("announced") << true << "feito" << true << 1 << 0 << "feito";
        QTest::newRow("failure without text")
            << false << QString() << false << 1 << 2 << "A tarefa falhou.";
        QTest::newRow("failure") << false << "disco cheio" << false << 1 << 2 << "disco cheio";
    }

    void finishPostsByOutcome()
    {
        QFETCH(bool, ok);
        QFETCH(QString, text);
        QFETCH(bool, announce);
        ActivityCenter center;
        const quint64 id = center.begin(QStringLiteral("export"), QStringLiteral("Exportando x"));
        center.finish(id, ok, text, announce);
        QVERIFY(center.jobs().isEmpty());
        QTEST(int(center.messages().size()), "messages");
        if (!center.messages().isEmpty()) {
            const activityfeed::Message &m = center.messages().first();
            QTEST(int(m.level), "level");
            QTEST(m.text, "shown");
            QCOMPARE(m.source, QStringLiteral("export"));
            QCOMPARE(m.title, QStringLiteral("Exportando x"));
            QVERIFY(m.at > 0);
        }

        // A second finish, and one for an id never handed out, change nothing.
        QSignalSpy jobs(&center, &ActivityCenter::jobsChanged);
        QSignalSpy messages(&center, &ActivityCenter::messagesChanged);
        center.finish(id, false);
        center.finish(99, false);
        center.finish(0, false);
        QCoreApplication::processEvents();
        QCOMPARE(jobs.size() + messages.size(), 0);
    }

    void finishOvertakingItsWorkerStart()
    {
        ActivityCenter center;
        QSignalSpy messages(&center, &ActivityCenter::messagesChanged);
        const quint64 failed = onWorker(
            [&] { return center.begin(QStringLiteral("git-clone"), QStringLiteral("Clonando")); });
        const quint64 quiet = onWorker([&] {
            return center.begin(QStringLiteral("ocr"), QStringLiteral("OCR"), true, [] {});
        });
        // The GUI thread finishes both before it ran the queued starts.
        center.finish(failed, false, QStringLiteral("repositório não encontrado"));
        center.finish(failed, true);
        center.finish(quiet, true);
        center.progress(quiet, 1, 2);
        QCoreApplication::processEvents();

        QVERIFY(center.jobs().isEmpty());
        QCOMPARE(center.messages().size(), 1);
        QCOMPARE(center.messages().first().level, activityfeed::Error);
        QCOMPARE(center.messages().first().text, QStringLiteral("repositório não encontrado"));
        QCOMPARE(center.messages().first().title, QStringLiteral("Clonando"));
    }

    void cancelAndProgress()
    {
        ActivityCenter center;
        int calls = 0;
        const quint64 stoppable
            = center.begin(QStringLiteral("ocr"), QStringLiteral("OCR"), true, [&] { ++calls; });
        const quint64 fixed
            = center.begin(QStringLiteral("pdf"), QStringLiteral("PDF"), false, [&] { ++calls; });
        const quint64 bare = center.begin(QStringLiteral("files"), QStringLiteral("F"), true);
        QSignalSpy jobs(&center, &ActivityCenter::jobsChanged);

        center.cancel(stoppable);
        center.cancel(stoppable);
        QCOMPARE(calls, 1);
        QCOMPARE(jobs.size(), 1);
        center.cancel(fixed);
        QCOMPARE(calls, 1);
        QCOMPARE(jobs.size(), 1);
        center.cancel(bare);
        QCOMPARE(jobs.size(), 2);
        QVERIFY(center.jobs().at(2).stopping);
        QVERIFY(!center.jobs().at(1).stopping);

        center.progress(fixed, 3, 10, QStringLiteral("x"), ActivityCenter::Bytes);
        QCOMPARE(jobs.size(), 3);
        center.progress(fixed, 3, 10, QStringLiteral("x"), ActivityCenter::Bytes);
        QCOMPARE(jobs.size(), 3);
        QCOMPARE(center.jobs().at(1).unit, ActivityCenter::Bytes);

        // The callback is gone with its job.
        center.finish(stoppable, true);
        center.cancel(stoppable);
        QCOMPARE(calls, 1);
    }

    void taskHandles()
    {
        ActivityCenter *center = ActivityCenter::instance();
        center->clear();
        const int before = int(center->messages().size());
        {
            ActivityTask task(QStringLiteral("import"), QStringLiteral("Importando"));
            QVERIFY(task.id() != 0);
            QCOMPARE(center->jobs().size(), 1);
        }
        QVERIFY(center->jobs().isEmpty());

        ActivityTask a(QStringLiteral("import"), QStringLiteral("A"));
        ActivityTask b(QStringLiteral("import"), QStringLiteral("B"));
        const quint64 bId = b.id();
        a = std::move(b);
        QCOMPARE(a.id(), bId);
        QCOMPARE(b.id(), quint64(0));
        QCOMPARE(center->jobs().size(), 1);
        QCOMPARE(center->jobs().first().title, QStringLiteral("B"));
        a.finish(false, QStringLiteral("erro"));
        a.finish(false, QStringLiteral("outra vez"));
        QCOMPARE(int(center->messages().size()), before + 1);

        // Shared by workers: the job ends with its last holder.
        auto shared
            = std::make_shared<ActivityTask>(QStringLiteral("http-import"), QStringLiteral("C"));
        std::thread t1([s = shared] { s->progress(1, 2); });
        std::thread t2([s = shared] { s->progress(2, 2); });
        shared.reset();
        t1.join();
        t2.join();
        QTRY_VERIFY(center->jobs().isEmpty());
        QCOMPARE(int(center->messages().size()), before + 1);
    }

    void readStateChanges()
    {
        QTemporaryDir dir;
        auto storage = std::make_shared<FileFeedStorage>(dir.path());
        ActivityCenter center;
        center.setFeedStorage(storage);
        QSignalSpy messages(&center, &ActivityCenter::messagesChanged);

        center.markAllRead();
        center.clear();
        center.resolve(QStringLiteral("cloud-sync"), QStringLiteral("quota"));
        QCOMPARE(messages.size(), 0);
        center.flushFeed();
        QCOMPARE(storage->writes, 0);

        activityfeed::Message quota = message(QStringLiteral("Cota"));
        quota.source = QStringLiteral("cloud-sync");
        quota.session = QStringLiteral("quota");
        center.postMessage(quota);
        center.postMessage(message(QStringLiteral("Resposta")));
        QCOMPARE(center.unreadCount(), 2);
        center.resolve(QStringLiteral("cloud-sync"), QStringLiteral("other"));
        QCOMPARE(center.unreadCount(), 2);
        center.resolve(QStringLiteral("cloud-sync"), QStringLiteral("quota"));
        QCOMPARE(center.unreadCount(), 1);
        center.markAllRead(QStringLiteral("index"));
        QCOMPARE(center.unreadCount(), 1);
        center.markAllRead(QStringLiteral("feedback"));
        QCOMPARE(center.unreadCount(), 0);
        QCOMPARE(messages.size(), 4);
    }

    void feedIsWrittenOncePerBurstAndSurvivesRestart()
    {
        QTemporaryDir dir;
        auto storage = std::make_shared<FileFeedStorage>(dir.path());
        {
            ActivityCenter center;
            center.setFeedStorage(storage);
            for (int i = 0; i < 3; ++i)
                center.postMessage(message(QStringLiteral("m%1").arg(i), 1000 + i));
            QCOMPARE(storage->writes, 0);
            QTRY_COMPARE_WITH_TIMEOUT(storage->writes, 1, 5000);
            QTest::qWait(200);
            QCOMPARE(storage->writes, 1);

            // A change just before quitting is written at once.
            center.notify(activityfeed::Warning, QStringLiteral("index"), QStringLiteral("Falhou"));
            center.flushFeed();
            QCOMPARE(storage->writes, 2);
        }

        ActivityCenter restarted;
        restarted.setFeedStorage(std::make_shared<FileFeedStorage>(dir.path()));
        const QList<activityfeed::Message> &list = restarted.messages();
        QCOMPARE(list.size(), 4);
        QCOMPARE(list.first().title, QStringLiteral("m0"));
        QCOMPARE(list.last().level, activityfeed::Warning);
        QVERIFY(list.last().at > 0);
    }

    void feedStaysWithinItsCapAcrossRestarts()
    {
        QTemporaryDir dir;
        for (int run = 0; run < 2; ++run) {
            ActivityCenter center;
            center.setFeedStorage(std::make_shared<FileFeedStorage>(dir.path()));
            for (int i = 0; i < 150; ++i)
                center.postMessage(
                    message(QStringLiteral("r%1-%2").arg(run).arg(i), 1 + run * 1000 + i));
            QCOMPARE(center.messages().size(), run == 0 ? 150 : 200);
            center.flushFeed();
        }
        QFile f(QDir(dir.path()).filePath(QStringLiteral("activityFeed")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QJsonObject stored = QJsonDocument::fromJson(f.readAll()).object();
        QCOMPARE(stored.value(QLatin1String("messages")).toArray().size(), 200);
        QCOMPARE(stored.value(QLatin1String("messages"))
                     .toArray()
                     .first()
                     .toObject()
                     .value("title")
                     .toString(),
                 QStringLiteral("r0-100"));
    }

    void newerStoredFeedIsNeverOverwritten()
    {
        QTemporaryDir dir;
        auto storage = std::make_shared<FileFeedStorage>(dir.path());
        const QString newer = R"({"v":2,"messages":[{"at":5,"title":"futuro"}]})";
        storage->put(QStringLiteral("activityFeed"), newer);
        ActivityCenter center;
        center.setFeedStorage(storage);
        QVERIFY(center.messages().isEmpty());
        center.postMessage(message(QStringLiteral("agora")));
        QCOMPARE(center.messages().size(), 1);
        center.flushFeed();
        QTest::qWait(1700);
        QCOMPARE(storage->writes, 0);
        QCOMPARE(storage->value(QStringLiteral("activityFeed")), newer);
    }

    void legacyAiFeedAndLateStorage()
    {
        QTemporaryDir dir;
        auto storage = std::make_shared<FileFeedStorage>(dir.path());
        storage->put(QStringLiteral("aiFeed"), R"([{"at":5,"session":"s","label":"Codex"}])");
        ActivityCenter center;
        // Messages posted before the storage is wired are kept after the stored ones.
        center.postMessage(message(QStringLiteral("cedo"), 9));
        center.setFeedStorage(storage);
        QCOMPARE(center.messages().size(), 2);
        QCOMPARE(center.messages().first().source, QStringLiteral("ai-session"));
        center.flushFeed();
        QCOMPARE(storage->writes, 1);
        QVERIFY(storage->value(QStringLiteral("activityFeed")).contains(QLatin1String("cedo")));
    }
};

QTEST_GUILESS_MAIN(TestActivityCenter)
#include "tst_activitycenter.moc"
