#include "app/text/jsonpeek.h"

#include <QtTest>

using jsonpeek::Scalar;

class TestJsonPeek : public QObject
{
    Q_OBJECT

private slots:
    void notAnObject_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("array") << QByteArray("[{\"a\":\"x\"}]");
        QTest::newRow("text") << QByteArray("a {\"a\":\"x\"}");
        QTest::newRow("empty") << QByteArray();
    }
    void notAnObject()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(jsonpeek::scalars(bytes, {QStringLiteral("a")}).isEmpty());
    }

    void readsScalars()
    {
        const QByteArray json = "\xEF\xBB\xBF \n{ \"n\": [ {\"a\": \"inner\"}, \"]}\" ],"
                                " \"a\" : \"top\\u00e9\\n\\\"\", \"b\": 1.5e3, \"c\": true,"
                                " \"d\": null, \"o\": {\"x\": 1}, \"a\": \"second\" }";
        const auto r = jsonpeek::scalars(json,
                                         {QStringLiteral("a"),
                                          QStringLiteral("b"),
                                          QStringLiteral("c"),
                                          QStringLiteral("d"),
                                          QStringLiteral("o"),
                                          QStringLiteral("a")});
        QCOMPARE(r.size(), 4);
        QCOMPARE(r.value("a").kind, int(Scalar::String));
        QCOMPARE(r.value("a").text, QStringLiteral("topé\n\""));
        QCOMPARE(r.value("b").kind, int(Scalar::Number));
        QCOMPARE(r.value("b").text, QStringLiteral("1.5e3"));
        QCOMPARE(r.value("c").kind, int(Scalar::Bool));
        QCOMPARE(r.value("d").kind, int(Scalar::Null));
        QVERIFY(!r.contains("o"));
    }

    void surrogatePairAndOrder()
    {
        const auto r = jsonpeek::scalars("{\"s\":\"a\\ud83d\\ude00b\"}", {QStringLiteral("s")});
        QCOMPARE(r.value("s").text, QStringLiteral("a😀b"));
    }

    void stopsAtFaults_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("cut value") << QByteArray("{\"a\":\"x\",\"b\":12") << QStringList{"a"};
        QTest::newRow("bad escape")
            << QByteArray("{\"a\":\"x\",\"b\":\"\\q\"}") << QStringList{"a"};
        QTest::newRow("bad literal")
            << QByteArray("{\"a\":\"x\",\"z\":tru,\"b\":\"y\"}") << QStringList{"a"};
        QTest::newRow("no comma") << QByteArray("{\"a\":\"x\" \"b\":\"y\"}") << QStringList{"a"};
        QTest::newRow("cut nested") << QByteArray("{\"a\":\"x\",\"n\":[1,2") << QStringList{"a"};
        QTest::newRow("short u") << QByteArray("{\"a\":\"x\",\"b\":\"\\u12\"}") << QStringList{"a"};
    }
    void stopsAtFaults()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, found);
        const auto r = jsonpeek::scalars(bytes, {QStringLiteral("a"), QStringLiteral("b")});
        QStringList keys = r.keys();
        keys.sort();
        QCOMPARE(keys, found);
    }

    void noKeysGivesNothing() { QVERIFY(jsonpeek::scalars("{\"a\":\"x\"}", {}).isEmpty()); }
};

QTEST_GUILESS_MAIN(TestJsonPeek)
#include "tst_jsonpeek.moc"
