#include "tasks/activityfeed.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using activityfeed::Message;

namespace {

Message msg(const QString &source, const QString &kind, const QString &session, qint64 at)
{
    Message m;
    m.source = source;
    m.kind = kind;
    m.session = session;
    m.at = at;
    m.title = QStringLiteral("%1 %2").arg(source).arg(at);
    return m;
}

QJsonObject parseObject(const QString &text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

} // namespace

class TestActivityFeed : public QObject
{
    Q_OBJECT

private slots:
    void levelsAndEvents()
    {
        QCOMPARE(activityfeed::levelName(2), QStringLiteral("error"));
        QCOMPARE(activityfeed::levelName(7), QStringLiteral("info"));
        QCOMPARE(activityfeed::sessionEventName(3), QStringLiteral("hibernated"));
        QCOMPARE(activityfeed::sessionEventName(-1), QStringLiteral("finished"));
        QCOMPARE(activityfeed::sessionEventFromName(QStringLiteral("worktree")), 1);
        QCOMPARE(activityfeed::sessionEventFromName(QStringLiteral("Ended")), 0);
        QCOMPARE(activityfeed::sessionEventFromName(QString()), 0);
        QCOMPARE(activityfeed::knownKeys().size(), 13);
    }

    void readMessage_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<int>("level");
        QTest::addColumn<qint64>("at");
        QTest::addColumn<bool>("read");
        QTest::newRow("capital level") << R"({"level":"Error","at":5})" << 0 << qint64(5) << false;
        QTest::newRow("warning") << R"({"level":"warning","at":5.9,"read":true})" << 1 << qint64(5)
                                 << true;
        QTest::newRow("non-string level") << R"({"level":2,"at":-3.7})" << 0 << qint64(-3) << false;
        QTest::newRow("huge at") << R"({"at":1e300})" << 0 << std::numeric_limits<qint64>::max()
                                 << false;
    }

    void readMessage()
    {
        QFETCH(QString, json);
        const Message m = activityfeed::messageFromJson(parseObject(json));
        QTEST(int(m.level), "level");
        QTEST(m.at, "at");
        QTEST(m.read, "read");
    }

    void unknownMembersSurviveAndEmptyFieldsAreOmitted()
    {
        const QJsonObject stored = parseObject(
            R"({"level":"info","title":7,"at":10,"zuFuture":{"a":[1,2]},"read":false})");
        const Message m = activityfeed::messageFromJson(stored);
        QVERIFY(m.title.isEmpty());
        QCOMPARE(m.extra.keys(), QStringList{QStringLiteral("zuFuture")});
        const QJsonObject back = activityfeed::messageToJson(m);
        QCOMPARE(back.value(QLatin1String("zuFuture")), stored.value(QLatin1String("zuFuture")));
        QCOMPARE(back.keys(),
                 (QStringList{
                     QStringLiteral("at"), QStringLiteral("level"), QStringLiteral("zuFuture")}));

        const QJsonObject bare = activityfeed::messageToJson(Message());
        QCOMPARE(bare.keys(), (QStringList{QStringLiteral("at"), QStringLiteral("level")}));
    }

    void capKeepsNewest()
    {
        QList<Message> list;
        for (int i = 1; i <= 201; ++i)
            activityfeed::append(list, msg(QStringLiteral("import"), QString(), QString(), i));
        QCOMPARE(list.size(), 200);
        QCOMPARE(list.first().at, qint64(2));
        QCOMPARE(list.last().at, qint64(201));
    }

    void replacementRules()
    {
        const QString ai = QStringLiteral("ai-session");
        QList<Message> list;
        activityfeed::append(list, msg(ai, QStringLiteral("finished"), QStringLiteral("s1"), 1));
        activityfeed::append(list, msg(ai, QStringLiteral("finished"), QStringLiteral("s2"), 2));
        activityfeed::append(list, msg(ai, QStringLiteral("finished"), QStringLiteral("s1"), 3));
        QCOMPARE(list.size(), 2);
        QCOMPARE(list.last().at, qint64(3));

        list.clear();
        activityfeed::append(list, msg(ai, QStringLiteral("finished"), QStringLiteral("s1"), 1));
        activityfeed::append(list, msg(ai, QStringLiteral("worktree"), QStringLiteral("s1"), 2));
        activityfeed::append(list, msg(ai, QStringLiteral("finished"), QStringLiteral("s1"), 3));
        QCOMPARE(list.size(), 3);

        const QString cloud = QStringLiteral("cloud-sync");
        list.clear();
        Message readNews = msg(cloud, QStringLiteral("news"), QStringLiteral("t"), 1);
        readNews.read = true;
        activityfeed::append(list, readNews);
        activityfeed::append(list, msg(cloud, QStringLiteral("news"), QStringLiteral("t"), 2));
        activityfeed::append(list, msg(cloud, QStringLiteral("news"), QStringLiteral("u"), 3));
        activityfeed::append(list, msg(cloud, QStringLiteral("error"), QStringLiteral("t"), 4));
        activityfeed::append(list, msg(cloud, QStringLiteral("news"), QStringLiteral("t"), 5));
        QCOMPARE(list.size(), 3);
        QCOMPARE(list.at(0).session, QStringLiteral("u"));
        QCOMPARE(list.at(1).kind, QStringLiteral("error"));
        QCOMPARE(list.at(2).at, qint64(5));
    }

    void orderAndReading()
    {
        QList<Message> list;
        activityfeed::append(list, msg(QStringLiteral("a"), QString(), QString(), 10));
        activityfeed::append(list, msg(QStringLiteral("b"), QString(), QString(), 20));
        activityfeed::append(list, msg(QStringLiteral("feedback"), QString(), QString(), 10));
        const QList<Message> shown = activityfeed::newestFirst(list);
        QCOMPARE(shown.at(0).source, QStringLiteral("b"));
        QCOMPARE(shown.at(1).source, QStringLiteral("feedback"));
        QCOMPARE(shown.at(2).source, QStringLiteral("a"));

        activityfeed::markRead(list, QStringLiteral("feedback"));
        QCOMPARE(activityfeed::unreadCount(list), 2);
        activityfeed::markRead(list, QString());
        QCOMPARE(activityfeed::unreadCount(list), 0);
    }

    void parseStoredFeed()
    {
        const activityfeed::Feed feed = activityfeed::parseFeed(
            R"({"messages":[{"at":0,"title":"zero"},{"title":"none"},5,{"at":7,"title":"ok"}]})");
        QVERIFY(!feed.newerFormat);
        QCOMPARE(feed.messages.size(), 1);
        QCOMPARE(feed.messages.first().title, QStringLiteral("ok"));

        const activityfeed::Feed newer
            = activityfeed::parseFeed(R"({"v":2,"messages":[{"at":7,"title":"ok"}]})");
        QVERIFY(newer.newerFormat);
        QVERIFY(newer.messages.isEmpty());

        QVERIFY(activityfeed::parseFeed(QStringLiteral("[1,2]")).messages.isEmpty());
        QVERIFY(activityfeed::parseFeed(QStringLiteral("{broken")).messages.isEmpty());
    }

    void storedFeedIsCappedAndRoundTrips()
    {
        QJsonArray many;
        for (int i = 1; i <= 230; ++i)
            many.append(QJsonObject{{QStringLiteral("at"), i},
                                    {QStringLiteral("source"), QStringLiteral("x")}});
        const QString text = QString::fromUtf8(
            QJsonDocument(QJsonObject{{QStringLiteral("v"), 1}, {QStringLiteral("messages"), many}})
                .toJson(QJsonDocument::Compact));
        const activityfeed::Feed feed = activityfeed::parseFeed(text);
        QCOMPARE(feed.messages.size(), 200);
        QCOMPARE(feed.messages.first().at, qint64(31));

        const QString written = activityfeed::serializeFeed(feed.messages);
        QVERIFY(!written.contains(QLatin1Char('\n')));
        QCOMPARE(parseObject(written).value(QLatin1String("v")).toInt(), 1);
        const activityfeed::Feed again = activityfeed::parseFeed(written);
        QCOMPARE(again.messages.size(), 200);
        QCOMPARE(activityfeed::serializeFeed(again.messages), written);
    }

    void legacyAiFeedOnlyWhileFeedEmpty()
    {
        const QString aiFeed = R"([{"at":9,"session":"s","label":"Claude","level":"error"},"x"])";
        const activityfeed::Feed feed = activityfeed::loadFeed(QString(), aiFeed);
        QCOMPARE(feed.messages.size(), 1);
        const Message &m = feed.messages.first();
        QCOMPARE(m.source, QStringLiteral("ai-session"));
        QCOMPARE(m.kind, QStringLiteral("finished"));
        QCOMPARE(m.level, activityfeed::Info);

        const activityfeed::Feed chosen
            = activityfeed::loadFeed(R"({"v":1,"messages":[]})", aiFeed);
        QVERIFY(chosen.messages.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestActivityFeed)
#include "tst_activityfeed.moc"
