#include "support/quietplatform.h"
#include "tasks/activitycenter.h"
#include "tasks/activityindicator.h"
#include "tasks/activitypanel.h"
#include "tasks/activityservices.h"
#include "tasks/activitytask.h"

#include <QLabel>
#include <QLayout>
#include <QMutex>
#include <QProgressBar>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <ctime>
#include <memory>
#include <thread>
#include <vector>

namespace {

ActivityCenter *center()
{
    return ActivityCenter::instance();
}

void resetCenter()
{
    for (const ActivityCenter::Job &job : center()->jobs())
        center()->finish(job.id, true);
    center()->clear();
    QCoreApplication::processEvents();
}

QList<QWidget *> layoutRows(QWidget *box, const char *property = nullptr)
{
    QList<QWidget *> rows;
    QLayout *layout = box->layout();
    for (int i = 0; i < layout->count(); ++i) {
        QWidget *w = layout->itemAt(i)->widget();
        if (w && (!property || w->property(property).isValid()))
            rows.append(w);
    }
    return rows;
}

activityfeed::Message message(const QString &title, qint64 at, const QString &action = QString())
{
    activityfeed::Message m;
    m.source = QStringLiteral("feedback");
    m.title = title;
    m.at = at;
    m.action = action;
    return m;
}

} // namespace

class TestActivityPanel : public QObject
{
    Q_OBJECT

    std::unique_ptr<QWidget> host;
    ActivityPanel *panel = nullptr;

    template<typename T = QWidget>
    T *child(const char *name)
    {
        return panel->findChild<T *>(QLatin1String(name));
    }
    QList<QWidget *> messageRows()
    {
        return layoutRows(child("activityMessages"), "activityMessage");
    }
    QList<QWidget *> jobRows() { return layoutRows(child("activityJobs")); }

private slots:
    void initTestCase()
    {
        installQuietPlatformMessages();
        qputenv("TZ", "UTC");
        tzset();
        QLocale::setDefault(QLocale(QStringLiteral("pt_BR")));
    }

    void init()
    {
        resetCenter();
        activityservices::hooks() = activityservices::Hooks();
        host = std::make_unique<QWidget>();
        host->resize(500, 400);
        host->show();
        QVERIFY(QTest::qWaitForWindowExposed(host.get()));
        panel = new ActivityPanel(host.get());
    }

    void cleanup()
    {
        host.reset();
        panel = nullptr;
        resetCenter();
    }

    void emptyPanel()
    {
        panel->show();
        QVERIFY(!child("activityJobs")->isVisible());
        QVERIFY(child("activityJobsEmpty")->isVisible());
        QCOMPARE(child<QLabel>("activityJobsEmpty")->text(), QStringLiteral("Nada em andamento"));
        QVERIFY(child("activityMessagesEmpty")->isVisible());
        QVERIFY(!child("activityMessagesMore")->isVisible());
        QVERIFY(!child("activityClear")->isEnabled());
        const int emptyHint = child("activityMessagesEmpty")->sizeHint().height();
        QCOMPARE(child("activityMessagesScroll")->height(), qMax(24, emptyHint + 2));
        QCOMPARE(panel->width(), 380);
    }

    void newestFiftyMessages()
    {
        for (int i = 1; i <= 51; ++i)
            center()->postMessage(message(QStringLiteral("m%1").arg(i), 1000 * i));
        panel->show();
        QList<QWidget *> rows = messageRows();
        QCOMPARE(rows.size(), 50);
        QCOMPARE(
            rows.first()->findChild<QLabel *>(QStringLiteral("activityMessageTitle"))->toolTip(),
            QStringLiteral("m51"));
        QCOMPARE(rows.first()->property("activityMessage").toInt(), 0);
        auto *more = child<QLabel>("activityMessagesMore");
        QVERIFY(more->isVisible());
        QCOMPARE(more->text(), QStringLiteral("Mostrando as 50 mais recentes de 51."));
        auto *scroll = child<QScrollArea>("activityMessagesScroll");
        QCOMPARE(scroll->height(), 340);
        QCOMPARE(scroll->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

        center()->clear();
        for (int i = 1; i <= 50; ++i)
            center()->postMessage(message(QStringLiteral("m%1").arg(i), 1000 * i));
        QCOMPARE(messageRows().size(), 50);
        QVERIFY(!more->isVisible());
    }

    void relativeTime_data()
    {
        QTest::addColumn<qint64>("at");
        QTest::addColumn<qint64>("now");
        QTest::addColumn<QString>("text");
        const qint64 noon = QDateTime(QDate(2024, 5, 10), QTime(12, 0)).toMSecsSinceEpoch();
        const qint64 pastMidnight = QDateTime(QDate(2024, 5, 10), QTime(0, 30)).toMSecsSinceEpoch();
        QTest::newRow("59 s") << noon - 59999 << noon << "agora";
        QTest::newRow("future") << noon + 500000 << noon << "agora";
        QTest::newRow("60 s") << noon - 60000 << noon << "há 1 min";
        QTest::newRow("3599 s") << noon - 3599000 << noon << "há 59 min";
        QTest::newRow("3600 s") << noon - 3600000 << noon << "há 1 h";
        QTest::newRow("across midnight")
            << pastMidnight - 70 * 60000 << pastMidnight << "ontem 23:20";
        QTest::newRow("two days") << QDateTime(QDate(2024, 5, 8), QTime(9, 5)).toMSecsSinceEpoch()
                                  << noon << "08/05/2024 09:05";
    }

    void relativeTime()
    {
        QFETCH(qint64, at);
        QFETCH(qint64, now);
        QTEST(ActivityPanel::relativeTime(at, now), "text");
    }

    void jobRowsFollowTheCentre()
    {
        const quint64 busy = center()->begin(QStringLiteral("index"), QStringLiteral("Indexando"));
        const quint64 bytes
            = center()->begin(QStringLiteral("ai-setup"), QStringLiteral("Baixando modelo"), true);
        const quint64 over
            = center()->begin(QStringLiteral("import"), QStringLiteral("Importando"));
        const quint64 under = center()->begin(QStringLiteral("pdf"), QStringLiteral("PDF"));
        center()->progress(busy, 5, 0, QStringLiteral("lendo"));
        center()->progress(bytes, 1536, 4096, QString(), ActivityCenter::Bytes);
        center()->progress(over, 12, 10);
        center()->progress(under, -3, 10);
        panel->show();

        QList<QWidget *> rows = jobRows();
        QCOMPARE(rows.size(), 4);
        auto bar = [](QWidget *row) {
            return row->findChild<QProgressBar *>();
        };
        auto status = [](QWidget *row) {
            return row->findChild<QLabel *>(QStringLiteral("activityJobStatus"));
        };
        QCOMPARE(bar(rows[0])->maximum(), 0);
        QVERIFY(!bar(rows[0])->property("determinate").toBool());
        QVERIFY(bar(rows[0])->styleSheet().contains(QLatin1String("background:transparent")));
        QCOMPARE(status(rows[0])->text(), QStringLiteral("lendo"));
        QVERIFY(!rows[0]->findChild<QToolButton *>());
        QCOMPARE(status(rows[1])->text(), QStringLiteral("1,5 KiB de 4,0 KiB"));
        QCOMPARE(bar(rows[1])->value(), 375);
        QCOMPARE(bar(rows[2])->value(), 1000);
        QCOMPARE(bar(rows[3])->value(), 0);

        // Progress keeps the widgets; a stop shows only "Parando…".
        QProgressBar *kept = bar(rows[1]);
        center()->progress(bytes, 2048, 4096, QStringLiteral("quase"), ActivityCenter::Bytes);
        QCOMPARE(bar(jobRows()[1]), kept);
        QCOMPARE(kept->value(), 500);
        auto *stop = rows[1]->findChild<QToolButton *>(QStringLiteral("activityJobStop"));
        QCOMPARE(stop->accessibleName(), QStringLiteral("Parar Baixando modelo"));
        QTest::mouseClick(stop, Qt::LeftButton);
        QCOMPARE(status(rows[1])->text(), QStringLiteral("Parando…"));
        QVERIFY(!stop->isEnabled());

        // A job ending rebuilds every row.
        center()->finish(busy, true);
        QCOMPARE(jobRows().size(), 3);
        QVERIFY(bar(jobRows()[0]) != kept);
    }

    void messageRowsAndActions()
    {
        activityfeed::Message ai;
        ai.source = QStringLiteral("ai-session");
        ai.kind = QStringLiteral("ended");
        ai.label = QStringLiteral("Claude");
        ai.text = QStringLiteral("não mostrado");
        ai.at = QDateTime::currentMSecsSinceEpoch() - 1000;
        center()->postMessage(ai);
        activityfeed::Message error
            = message(QStringLiteral("Falhou"), ai.at + 10, QStringLiteral("app:x"));
        error.level = activityfeed::Error;
        error.text = QStringLiteral("detalhe");
        center()->postMessage(error);

        QSignalSpy actions(panel, &ActivityPanel::actionRequested);
        panel->show();
        const QList<QWidget *> rows = messageRows();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0]->property("level").toString(), QStringLiteral("error"));
        QCOMPARE(rows[0]->findChild<QLabel *>(QStringLiteral("activityMessageIcon"))->toolTip(),
                 QStringLiteral("Erro"));
        QVERIFY(rows[0]->findChild<QLabel *>(QStringLiteral("activityMessageText")));
        QCOMPARE(rows[1]->findChild<QLabel *>(QStringLiteral("activityMessageTitle"))->toolTip(),
                 QStringLiteral("Claude encerrou"));
        QVERIFY(!rows[1]->findChild<QLabel *>(QStringLiteral("activityMessageText")));

        auto *action = rows[0]->findChild<QToolButton *>(QStringLiteral("activityMessageAction"));
        QCOMPARE(action->text(), QStringLiteral("Abrir"));
        QTest::mouseClick(action, Qt::LeftButton);
        QCOMPARE(actions.size(), 1);
        QCOMPARE(actions.first().first().toString(), QStringLiteral("app:x"));
        QVERIFY(!panel->isVisible());
    }

    void unreadWhileOpen()
    {
        center()->postMessage(message(QStringLiteral("antes"), 1000));
        panel->show();
        QCOMPARE(center()->unreadCount(), 0);
        QVERIFY(messageRows().first()->property("unread").toBool());

        center()->postMessage(message(QStringLiteral("durante"), 2000));
        QCOMPARE(center()->unreadCount(), 1);
        const QList<QWidget *> rows = messageRows();
        QVERIFY(rows[0]->property("unread").toBool());
        QVERIFY(rows[1]->property("unread").toBool());
        QVERIFY(
            rows[0]->findChild<QLabel *>(QStringLiteral("activityMessageTitle"))->font().bold());

        panel->hide();
        QCOMPARE(center()->unreadCount(), 0);
        panel->show();
        QVERIFY(!messageRows().first()->property("unread").toBool());
    }

    void keyboardFocusAndAiButton_data()
    {
        QTest::addColumn<bool>("withJob");
        QTest::addColumn<bool>("withAction");
        QTest::addColumn<bool>("withMessage");
        QTest::addColumn<bool>("aiSessions");
        QTest::addColumn<QString>("focused");
        QTest::newRow("stop button") << true << true << true << true << "activityJobStop";
        QTest::newRow("message action") << false << true << true << true << "activityMessageAction";
        QTest::newRow("clear") << false << false << true << true << "activityClear";
        QTest::newRow("ai sessions") << false << false << false << true << "activityAiSessions";
        QTest::newRow("nothing") << false << false << false << false << QString();
    }

    void keyboardFocusAndAiButton()
    {
        QFETCH(bool, withJob);
        QFETCH(bool, withAction);
        QFETCH(bool, withMessage);
        QFETCH(bool, aiSessions);
        QFETCH(QString, focused);
        activityservices::hooks().aiSessionsEnabled = [aiSessions] {
            return aiSessions;
        };
        center()->workingAiSessions = [] {
            return 2;
        };
        std::unique_ptr<ActivityTask> job;
        if (withJob)
            job = std::make_unique<ActivityTask>(
                QStringLiteral("pdf"), QStringLiteral("PDF"), true);
        if (withMessage)
            center()->postMessage(
                message(QStringLiteral("m"), 1000, withAction ? QStringLiteral("x") : QString()));

        panel->focusFirstOnShow = true;
        panel->show();
        auto *ai = child<QToolButton>("activityAiSessions");
        QCOMPARE(ai->isVisible(), aiSessions);
        if (aiSessions)
            QCOMPARE(ai->text(), QStringLiteral("Sessões de IA (2 trabalhando)"));
        if (focused.isEmpty()) {
            QTest::qWait(50);
            QVERIFY(!panel->focusWidget() || !panel->focusWidget()->hasFocus());
        } else {
            QTRY_VERIFY(QApplication::focusWidget());
            QCOMPARE(QApplication::focusWidget()->objectName(), focused);
        }
        center()->workingAiSessions = nullptr;
    }

    // A handler of a message's action may change the feed (and so rebuild the list) before the
    // click returns, directly or from a nested event loop; the clicked button must outlive it.
    void actionRowOutlivesItsClick_data()
    {
        QTest::addColumn<bool>("nestedLoop");
        QTest::newRow("direct") << false;
        QTest::newRow("nested loop") << true;
    }

    void actionRowOutlivesItsClick()
    {
        QFETCH(bool, nestedLoop);
        center()->postMessage(message(QStringLiteral("com ação"), 1000, QStringLiteral("app:y")));
        panel->show();
        QPointer<QToolButton> button = messageRows().first()->findChild<QToolButton *>(
            QStringLiteral("activityMessageAction"));
        QVERIFY(button);
        bool aliveAfterRebuild = false;
        int rowsAfterRebuild = 0;
        connect(panel, &ActivityPanel::actionRequested, this, [&] {
            if (nestedLoop) {
                QEventLoop loop;
                QTimer::singleShot(0, &loop, [&] {
                    center()->notify(
                        activityfeed::Info, QStringLiteral("feedback"), QStringLiteral("nova"));
                });
                QTimer::singleShot(30, &loop, &QEventLoop::quit);
                loop.exec();
            } else {
                center()->notify(
                    activityfeed::Info, QStringLiteral("feedback"), QStringLiteral("nova"));
            }
            rowsAfterRebuild = int(messageRows().size());
            aliveAfterRebuild = !button.isNull();
        });
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(rowsAfterRebuild, 2);
        QVERIFY(aliveAfterRebuild);
        QTRY_VERIFY(button.isNull());
    }

    void manyThreadsWithPanelOpen()
    {
        ActivityIndicator *bell = new ActivityIndicator(host.get());
        bell->show();
        bell->openPanel(false);
        ActivityPanel *open = nullptr;
        for (ActivityPanel *p : host->findChildren<ActivityPanel *>()) {
            if (p->isVisible())
                open = p;
        }
        QVERIFY(open && open != panel);

        std::atomic<int> offGuiThread{0};
        QObject guard;
        auto check = [&offGuiThread] {
            if (QThread::currentThread() != qApp->thread())
                ++offGuiThread;
        };
        connect(center(), &ActivityCenter::jobsChanged, &guard, check, Qt::DirectConnection);
        connect(center(), &ActivityCenter::messagesChanged, &guard, check, Qt::DirectConnection);

        constexpr int threads = 8;
        constexpr int perThread = 64;
        QMutex mutex;
        QList<quint64> handedOver;
        std::atomic<int> finishedThreads{0};
        std::atomic<int> cancelHooksRun{0};
        std::vector<std::thread> pool;
        for (int t = 0; t < threads; ++t) {
            pool.emplace_back([&, t] {
                for (int i = 0; i < perThread; ++i) {
                    const QString title = QStringLiteral("Tarefa %1.%2").arg(t).arg(i);
                    switch (i % 4) {
                    case 0: {
                        auto task = std::make_shared<ActivityTask>(QStringLiteral("import"), title);
                        std::thread helper([task] { task->progress(1, 3, QStringLiteral("a")); });
                        for (int p = 0; p <= 3; ++p)
                            task->progress(p, 3);
                        helper.join();
                        if (i % 8 == 0)
                            task->finish(false, QStringLiteral("falhou"));
                        break;
                    }
                    case 1: {
                        const quint64 id
                            = center()->begin(QStringLiteral("pdf"), title, true, [&, check] {
                                  check();
                                  ++cancelHooksRun;
                              });
                        center()->progress(id, 1, 0, QStringLiteral("b"), ActivityCenter::Bytes);
                        QMutexLocker lock(&mutex);
                        handedOver.append(id);
                        break;
                    }
                    case 2: {
                        ActivityTask task(QStringLiteral("ocr"), title, true, [check] { check(); });
                        center()->cancel(task.id());
                        task.progress(2, 2);
                        break;
                    }
                    default: {
                        ActivityTask task(QStringLiteral("files"), title);
                        ActivityTask other(QStringLiteral("files"), title + QLatin1Char('b'));
                        task = std::move(other);
                        break;
                    }
                    }
                }
                ++finishedThreads;
            });
        }

        // The GUI thread finishes the handed-over jobs itself, often before their starts ran.
        int guiFailures = 0;
        for (;;) {
            QList<quint64> ids;
            {
                QMutexLocker lock(&mutex);
                ids.swap(handedOver);
            }
            for (quint64 id : std::as_const(ids)) {
                center()->cancel(id);
                center()->finish(id, false, QStringLiteral("entregue"));
                ++guiFailures;
            }
            if (ids.isEmpty() && finishedThreads.load() == threads)
                break;
            QCoreApplication::processEvents();
        }
        for (std::thread &t : pool)
            t.join();

        QTRY_VERIFY(center()->jobs().isEmpty());
        QCoreApplication::processEvents();
        QCOMPARE(offGuiThread.load(), 0);
        QCOMPARE(guiFailures, threads * perThread / 4);
        const QList<activityfeed::Message> &feed = center()->messages();
        QCOMPARE(int(feed.size()), threads * perThread / 8 + guiFailures);
        QCOMPARE(int(std::count_if(feed.begin(),
                                   feed.end(),
                                   [](const activityfeed::Message &m) {
                                       return m.level == activityfeed::Error
                                              && m.text == QLatin1String("entregue");
                                   })),
                 guiFailures);

        QVERIFY(open->isVisible());
        QVERIFY(open->findChild<QWidget *>(QStringLiteral("activityJobsEmpty"))->isVisible());
        QCOMPARE(layoutRows(open->findChild<QWidget *>(QStringLiteral("activityJobs"))).size(), 0);
        QCOMPARE(layoutRows(open->findChild<QWidget *>(QStringLiteral("activityMessages")),
                            "activityMessage")
                     .size(),
                 50);
    }
};

QTEST_MAIN(TestActivityPanel)
#include "tst_activitypanel.moc"
