#include "ai/conversation/conversation.h"

#include <QtTest>

using namespace chatsession;

namespace {

Turn turn(Role role, const QString &text)
{
    Turn t;
    t.role = role;
    t.text = text;
    return t;
}

Turn withCalls(const QString &text)
{
    Turn t = turn(Assistant, text);
    chatclient::ToolCall call;
    call.id = QStringLiteral("c1");
    call.name = QStringLiteral("read_note");
    call.arguments = QStringLiteral("{\"path\":\"a.md\"}");
    call.extraContent = QJsonObject{{"anthropic", "sig"}};
    t.toolCalls << call;
    t.toolResults << qMakePair(QStringLiteral("c1"), QStringLiteral("conteúdo"));
    return t;
}

} // namespace

class TestConversation : public QObject
{
    Q_OBJECT

private slots:
    void adding()
    {
        QList<Turn> turns;
        add(turns, User, QString());
        add(turns, User, QStringLiteral(" "));
        QCOMPARE(turns.size(), 1);
        addSummary(turns, QStringLiteral(" "), 1);
        QCOMPARE(turns.size(), 1);
        append(turns, turn(Assistant, QString()));
        QCOMPARE(turns.size(), 1);
        append(turns, withCalls(QString()));
        QCOMPARE(turns.size(), 2);
        for (int i = 0; i < 6; ++i)
            add(turns, User, QStringLiteral("q"));
        addSummary(turns, QStringLiteral("resumo"), 50);
        QCOMPARE(turns.last().covers, 8);
        addSummary(turns, QStringLiteral("resumo"), -3);
        QCOMPARE(turns.last().covers, 0);
        QCOMPARE(turns.last().role, Summary);
    }

    void names()
    {
        QCOMPARE(roleName(7), QStringLiteral("user"));
        QCOMPARE(roleName(Summary), QStringLiteral("summary"));
        bool ok = true;
        QCOMPARE(roleFromName(QStringLiteral("Assistant"), &ok), User);
        QVERIFY(!ok);
        QCOMPARE(roleFromName(QStringLiteral("system"), &ok), System);
        QVERIFY(ok);
    }

    void weight()
    {
        const Turn t = withCalls(QStringLiteral("abc"));
        QCOMPARE(turnChars(t), 3 + 9 + 15 + 8);
        QCOMPARE(totalChars({t, turn(User, QStringLiteral("é"))}), 36);
    }

    void takeLastQuestion_data()
    {
        QTest::addColumn<QList<Turn>>("turns");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("tool round")
            << QList<Turn>{turn(User, "Q"), withCalls("x"), turn(Assistant, "A")} << "Q"
            << QStringList{};
        QTest::newRow("two answers")
            << QList<Turn>{turn(User, "Q1"), turn(Assistant, "A1"), turn(Assistant, "A2")} << "Q1"
            << QStringList{"A1"};
        QTest::newRow("system first")
            << QList<Turn>{turn(System, "S"), turn(Assistant, "A")} << "" << QStringList{"S"};
        QTest::newRow("summary passed")
            << QList<Turn>{turn(User, "Q"), turn(Summary, "R"), turn(Assistant, "A")} << "Q"
            << QStringList{"R"};
        QTest::newRow("empty") << QList<Turn>{} << "" << QStringList{};
    }

    void takeLastQuestion()
    {
        QFETCH(QList<Turn>, turns);
        QFETCH(QString, question);
        QFETCH(QStringList, left);
        QCOMPARE(chatsession::takeLastQuestion(turns), question);
        QStringList texts;
        for (const Turn &t : turns)
            texts << t.text;
        QCOMPARE(texts, left);
    }

    void flattening()
    {
        QVERIFY(flatten({}).isEmpty());
        QVERIFY(flatten({turn(User, "  "), withCalls("feito")}).isEmpty());
        QCOMPARE(flatten({turn(Summary, "R")}),
                 QStringLiteral("[Summary of the earlier part of this conversation. The older "
                                "messages were compacted into it.]\n\nR"));
        QCOMPARE(
            flatten({turn(System, "S"), turn(User, " Q "), withCalls("t"), turn(Assistant, "A")}),
            QStringLiteral("S\n\nUser:  Q \n\nAssistant: A"));
    }

    void roundTrip()
    {
        Conversation c;
        c.turns << turn(System, "S") << turn(User, "Q") << withCalls("") << turn(Summary, "R");
        c.turns[1].backend = QStringLiteral("api:x");
        c.turns[3].covers = 2;
        Turn answer = turn(Assistant, "A");
        answer.model = QStringLiteral("m");
        answer.webSources << qMakePair(QStringLiteral("https://a.org"), QStringLiteral("A"));
        c.turns << answer;
        c.costUsd = 0.25;
        c.other = QJsonObject{{"title", "Conversa"}, {"version", 9}};
        const QJsonObject json = toJson(c);
        QCOMPARE(json.value("version").toInt(), 1);
        QCOMPARE(json.value("title").toString(), QStringLiteral("Conversa"));
        const QJsonArray turns = json.value("turns").toArray();
        QVERIFY(!turns.at(0).toObject().contains("covers"));
        QVERIFY(!turns.at(0).toObject().contains("backend"));
        QCOMPARE(turns.at(3).toObject().value("covers").toInt(), 2);
        QCOMPARE(turns.at(2).toObject().value("text").toString(), QString());

        bool ok = false;
        const Conversation back
            = fromJson(QJsonDocument::fromJson(QJsonDocument(json).toJson()).object(), &ok);
        QVERIFY(ok);
        QCOMPARE(back.turns, c.turns);
        QCOMPARE(back.costUsd, 0.25);
        QCOMPARE(back.other, QJsonObject({{"title", "Conversa"}}));

        Conversation cleared = back;
        clear(cleared);
        QVERIFY(cleared.turns.isEmpty());
        QCOMPARE(cleared.costUsd, 0.0);
        QCOMPARE(cleared.other.value("title").toString(), QStringLiteral("Conversa"));
        QVERIFY(!toJson(cleared).contains("costUsd"));
    }

    void loading()
    {
        bool ok = true;
        QVERIFY(fromJson(QJsonObject{{"version", 2},
                                     {"turns",
                                      QJsonArray{QJsonObject{{"role", "user"}, {"text", "q"}}}}},
                         &ok)
                    .turns.isEmpty());
        QVERIFY(!ok);
        const QJsonObject doc
            = QJsonDocument::fromJson(
                  "{"
                  "\"turns\": ["
                  "{\"role\": \"Assistant\", \"text\": \"x\"},"
                  "7,"
                  "{\"role\": \"user\", \"text\": \"\"},"
                  "{\"role\": \"user\", \"text\": 5},"
                  "{\"role\": \"user\", \"text\": \"q\", \"toolCalls\": [{\"name\": \"t\"}]},"
                  "{\"role\": \"assistant\", \"text\": \"\", \"webSources\": [{\"url\": "
                  "\"https://a\"}, {\"url\": \"https://b\"}]},"
                  "{\"role\": \"assistant\", \"text\": \"\", \"toolCalls\": [{\"name\": \"\"}]},"
                  "{\"role\": \"assistant\", \"text\": \"a\", \"webSources\": [{\"url\": "
                  "\"ftp://a\"}, {\"url\": \"HTTP://b\"}, {\"url\": \"http://c\", \"title\": "
                  "\"C\"}]},"
                  "{\"role\": \"summary\", \"text\": \"r\", \"covers\": 99},"
                  "{\"role\": \"summary\", \"text\": \"  \", \"covers\": 1}"
                  "],"
                  "\"costUsd\": -1"
                  "}")
                  .object();
        const Conversation c = fromJson(doc, &ok);
        QVERIFY(ok);
        QCOMPARE(c.turns.size(), 3);
        QVERIFY(c.turns.at(0).toolCalls.isEmpty());
        QCOMPARE(c.turns.at(1).webSources.size(), 1);
        QCOMPARE(c.turns.at(1).webSources.first().first, QStringLiteral("http://c"));
        QCOMPARE(c.turns.at(2).covers, 2);
        QCOMPARE(c.costUsd, 0.0);
        QCOMPARE(fromJson(QJsonObject{{"costUsd", "x"}}).costUsd, 0.0);
        QCOMPARE(fromJson(QJsonObject{{"costUsd", 0}}).costUsd, 0.0);
    }
};

QTEST_GUILESS_MAIN(TestConversation)
#include "tst_conversation.moc"
