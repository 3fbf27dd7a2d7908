#include "documents/readers/util/aijson.h"

#include <QtTest>

class TestAiJson : public QObject
{
    Q_OBJECT

private slots:
    void extractObject_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("expected"); // compact JSON, empty for no object
        QTest::newRow("bare") << R"({"a":1})"
                              << R"({"a":1})";
        QTest::newRow("prose around") << "Here you go: {\"a\": [1, 2]} Done."
                                      << R"({"a":[1,2]})";
        QTest::newRow("fence after braces in prose")
            << "Use {curly} braces like this:\n```json\n{\"ok\": true}\n```\nbye {x}"
            << R"({"ok":true})";
        QTest::newRow("fence without language") << "```\n{\"b\":\"c\"}\n```"
                                                << R"({"b":"c"})";
        QTest::newRow("empty fenced object falls through")
            << "```json\n{}\n```\nthe real one: {\"c\":3}"
            << "";
        QTest::newRow("empty fence alone") << "```json\n{}\n```"
                                           << "";
        QTest::newRow("fence without object") << "```text\nhello\n```\n{\"d\":4}"
                                              << R"({"d":4})";
        QTest::newRow("two objects") << R"({"a":1} and then {"b":2})"
                                     << "";
        QTest::newRow("array of one object") << R"([{"a":1}])"
                                             << R"({"a":1})";
        QTest::newRow("array of two objects") << R"([{"a":1},{"b":2}])"
                                              << "";
        QTest::newRow("no closing brace") << "{\"a\": 1"
                                          << "";
        QTest::newRow("closing before opening") << "} text {"
                                                << "";
        QTest::newRow("nothing") << "no json here"
                                 << "";
        QTest::newRow("unicode") << "{\"t\":\"ação\"}"
                                 << "{\"t\":\"ação\"}";
    }
    void extractObject()
    {
        QFETCH(QString, reply);
        QFETCH(QString, expected);
        const QJsonObject object = aijson::extractObject(reply);
        const QString got
            = object.isEmpty()
                  ? QString()
                  : QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
        QCOMPARE(got, expected);
    }

    void fencedObjectWinsOverWholeReply()
    {
        // The whole reply from its first "{" to its last "}" would be no valid JSON.
        const QString reply = "{ prose }\n```json\n{\"x\": 1}\n```\n{ more prose }";
        QCOMPARE(aijson::extractObject(reply).value("x").toInt(), 1);
    }

    void parseBracedTakesFirstAndLastBrace()
    {
        QCOMPARE(
            aijson::parseBraced("xx {\"a\":{\"b\":1}} yy").value("a").toObject().value("b").toInt(),
            1);
        QVERIFY(aijson::parseBraced("{").isEmpty());
        QVERIFY(aijson::parseBraced(QString()).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestAiJson)
#include "tst_aijson.moc"
