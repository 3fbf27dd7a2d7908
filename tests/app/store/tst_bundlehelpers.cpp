#include "app/store/bundleformat.h"
#include "app/store/jsonutil.h"
#include "app/store/ndjson.h"
#include "app/text/textutil.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestBundleHelpers : public QObject
{
    Q_OBJECT

private slots:
    void formatJson_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("version");
        QTest::newRow("empty object") << QByteArray("{}") << 1 << 1;
        QTest::newRow("version 3") << QByteArray(R"({"version": 3})") << 1 << 3;
        QTest::newRow("text version") << QByteArray(R"({"version": "3"})") << 1 << 2147483647;
        QTest::newRow("fraction") << QByteArray(R"({"version": 2.5})") << 1 << 2147483647;
        QTest::newRow("zero") << QByteArray(R"({"version": 0})") << 1 << 2147483647;
        QTest::newRow("array") << QByteArray("[1]") << 2 << 2147483647;
        QTest::newRow("broken") << QByteArray("{") << 2 << 2147483647;
        QByteArray big = "{\"version\":2,\"pad\":\"";
        big += QByteArray(65537 - big.size() - 2, 'x');
        big += "\"}";
        QTest::newRow("over 64 KiB") << big << 2 << 2147483647;
    }
    void formatJson()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, state);
        QFETCH(int, version);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("format.json"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        const bundleformat::Info info = bundleformat::read(path);
        QCOMPARE(int(info.state), state);
        QCOMPARE(info.version, version);
    }

    void formatJsonMissing()
    {
        QTemporaryDir dir;
        const auto info = bundleformat::read(dir.filePath(QStringLiteral("format.json")));
        QCOMPARE(info.state, bundleformat::State::Missing);
        QCOMPARE(info.version, 1);
    }

    void positiveInt()
    {
        QCOMPARE(jsonutil::positiveInt(QJsonValue(QJsonValue::Null), 30), 30);
        QCOMPARE(jsonutil::positiveInt(QJsonValue(QJsonValue::Undefined), 30), 30);
        QCOMPARE(jsonutil::positiveInt(QJsonValue(2147483646.0), 1), 2147483646);
        QCOMPARE(jsonutil::positiveInt(QJsonValue(2147483647.0), 1), 2147483647);
        QCOMPARE(jsonutil::positiveInt(QJsonValue(-1), 1), 2147483647);
        QCOMPARE(jsonutil::positiveInt(QJsonValue(true), 1), 2147483647);
    }

    void parseRecords()
    {
        const QByteArray text = "{\"id\":\"a\"}\r\n\r\n<<<<<<< ours\n{broken\n=======\n"
                                "{\"id\":\"b\"}\n>>>>>>> theirs\n{broken\n[1]\n{\"id\":\"c\"}";
        const ndjson::Records r = ndjson::parseRecords(text);
        QCOMPARE(r.objects.size(), 3);
        QCOMPARE(r.objects.at(2).value(QLatin1String("id")).toString(), QStringLiteral("c"));
        QCOMPARE(r.lines.at(0), QByteArray("{\"id\":\"a\"}"));
        QCOMPARE(r.unparsed, (QList<QByteArray>{"{broken", "{broken", "[1]"}));
        QCOMPARE(textutil::appendNewLines("{\"id\":\"a\"}\n", r.unparsed),
                 QByteArray("{\"id\":\"a\"}\n{broken\n[1]\n"));
    }

    void appendNewLines()
    {
        QCOMPARE(textutil::appendNewLines("x", {"y"}), QByteArray("x\ny\n"));
        QCOMPARE(textutil::appendNewLines("x", {}), QByteArray("x"));
        QCOMPARE(textutil::appendNewLines("x", {"", ""}), QByteArray("x"));
        QCOMPARE(textutil::appendNewLines("", {"a", "a"}), QByteArray("a\n"));
    }
};

QTEST_GUILESS_MAIN(TestBundleHelpers)
#include "tst_bundlehelpers.moc"
