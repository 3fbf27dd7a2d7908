#include "app/store/rankkey.h"
#include "app/store/records.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QtTest>

namespace {
QJsonObject obj(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}
} // namespace

class TestRecords : public QObject
{
    Q_OBJECT

private slots:
    void newIdShape()
    {
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        const QString id = records::newId();
        const qint64 after = QDateTime::currentMSecsSinceEpoch();
        QCOMPARE(id.size(), 36);
        QCOMPARE(id, id.toLower());
        QCOMPARE(id.at(8), QLatin1Char('-'));
        QCOMPARE(id.at(13), QLatin1Char('-'));
        QCOMPARE(id.at(18), QLatin1Char('-'));
        QCOMPARE(id.at(23), QLatin1Char('-'));
        QCOMPARE(id.at(14), QLatin1Char('7'));
        QVERIFY(QStringLiteral("89ab").contains(id.at(19)));
        const qint64 ms = (id.left(8) + id.mid(9, 4)).toLongLong(nullptr, 16);
        QVERIFY(ms >= before && ms <= after);
        QVERIFY(records::newId() != id);
    }

    void nowIsoForm()
    {
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ$"))
                    .match(records::nowIso())
                    .hasMatch());
    }

    void isNewer_data()
    {
        QTest::addColumn<QString>("candidate");
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("wins");
        QTest::newRow("version beats time")
            << R"({"version":3,"updatedAt":"2000-01-01T00:00:00Z"})"
            << R"({"version":2,"updatedAt":"2030-01-01T00:00:00Z"})" << true;
        QTest::newRow("later time")
            << R"({"version":1,"updatedAt":"2025-01-02T00:00:00Z"})"
            << R"({"version":1,"updatedAt":"2025-01-01T23:59:59Z"})" << true;
        QTest::newRow("greater replica") << R"({"version":1,"replica":"b"})"
                                         << R"({"version":1,"replica":"a"})" << true;
        QTest::newRow("identical") << R"({"version":1,"replica":"a"})"
                                   << R"({"version":1,"replica":"a"})" << false;
        QTest::newRow("missing version loses") << R"({})"
                                               << R"({"version":1})" << false;
        QTest::newRow("fraction counts as 0") << R"({"version":1.5})"
                                              << R"({"version":1})" << false;
    }
    void isNewer()
    {
        QFETCH(QString, candidate);
        QFETCH(QString, current);
        QFETCH(bool, wins);
        QCOMPARE(records::isNewer(obj(candidate.toUtf8()), obj(current.toUtf8())), wins);
    }

    void mergeResolvesConflictMarkers()
    {
        const QByteArray text = "<<<<<<< HEAD\n"
                                "{\"id\":\"x\",\"version\":4}\n"
                                "=======\n"
                                "{\"id\":\"x\",\"version\":5}\n"
                                ">>>>>>> other\n";
        QCOMPARE(records::mergeConflicted(text, QByteArray()),
                 QByteArray("{\"id\":\"x\",\"version\":5}\n"));
    }

    void mergeSortsAndCarriesLines()
    {
        const QByteArray a = "{\"id\":\"b\",\"version\":1}\r\nnot json\n{\"noid\":1}\n";
        const QByteArray b = "not json\n{\"id\":\"a\",\"version\":1}\n{\"id\":\"b\",\"version\":1,"
                             "\"replica\":\"z\"}";
        QCOMPARE(records::mergeConflicted(a, b),
                 QByteArray("{\"id\":\"a\",\"version\":1}\n"
                            "{\"id\":\"b\",\"version\":1,\"replica\":\"z\"}\n"
                            "not json\n{\"noid\":1}\n"));
        QCOMPARE(records::mergeConflicted({}, {}), QByteArray());
    }

    void mergeTieKeepsFirst()
    {
        const QByteArray a = "{\"id\":\"a\", \"v\":1}\n";
        const QByteArray b = "{\"id\":\"a\",\"v\":2}\n";
        QCOMPARE(records::mergeConflicted(a, b), QByteArray("{\"id\":\"a\", \"v\":1}\n"));
    }

    void findRecordJson()
    {
        const QByteArray text = "junk\n{\"id\":\"a\",\"n\":1}\n{\"id\":\"b\"}\n";
        const QString found = records::findRecordJson(text, QStringLiteral("a"));
        QVERIFY(found.contains(QLatin1String("    \"n\": 1")));
        QVERIFY(found.endsWith(QLatin1Char('\n')));
        QVERIFY(records::findRecordJson(text, QStringLiteral("c")).isEmpty());
    }

    void between_data()
    {
        QTest::addColumn<QString>("lower");
        QTest::addColumn<QString>("upper");
        QTest::addColumn<QString>("expected");
        QTest::newRow("both empty") << ""
                                    << ""
                                    << "i";
        QTest::newRow("open upper") << "a"
                                    << ""
                                    << "n";
        QTest::newRow("open lower") << ""
                                    << "a"
                                    << "5";
        QTest::newRow("a b") << "a"
                             << "b"
                             << "ai";
        QTest::newRow("a0 a1") << "a0"
                               << "a1"
                               << "a0i";
        QTest::newRow("az b") << "az"
                              << "b"
                              << "azi";
        QTest::newRow("z open") << "z"
                                << ""
                                << "zi";
        QTest::newRow("empty 00") << ""
                                  << "00"
                                  << "0";
        QTest::newRow("equal") << "a"
                               << "a"
                               << "a";
        QTest::newRow("reversed") << "b"
                                  << "a"
                                  << "b";
        QTest::newRow("no room empty 0") << ""
                                         << "0"
                                         << "";
        QTest::newRow("no room a a0") << "a"
                                      << "a0"
                                      << "a";
    }
    void between()
    {
        QFETCH(QString, lower);
        QFETCH(QString, upper);
        QFETCH(QString, expected);
        const QString key = rankkey::between(lower, upper);
        QCOMPARE(key, expected);
        if (key != lower) {
            QVERIFY(key > lower);
            QVERIFY(upper.isEmpty() || key < upper);
        }
    }
};

QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
