#include "app/core/ipcbridge.h"

#include <QtTest>

Q_DECLARE_METATYPE(ipcbridge::Opening)
Q_DECLARE_METATYPE(ipcbridge::HeaderState)

class TestIpcBridge : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void classify_data()
    {
        using O = ipcbridge::Opening;
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<O>("expected");
        QTest::newRow("ai") << QByteArray("AI\n3\n") << false << O::Bridge;
        QTest::newRow("sftp") << QByteArray("SFTP\n") << false << O::Bridge;
        QTest::newRow("nothing yet") << QByteArray() << false << O::NeedMore;
        QTest::newRow("kind cut short") << QByteArray("AI") << false << O::NeedMore;
        QTest::newRow("kind cut short, closed") << QByteArray("AI") << true << O::Message;
        QTest::newRow("htt") << QByteArray("HTT") << false << O::NeedMore;
        QTest::newRow("path") << QByteArray("/home") << false << O::Message;
        QTest::newRow("lower case") << QByteArray("ai\n") << false << O::Message;
        QTest::newRow("empty closed") << QByteArray() << true << O::Message;
    }

    void classify()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, closed);
        QFETCH(ipcbridge::Opening, expected);
        QCOMPARE(ipcbridge::classify(bytes, closed), expected);
    }

    void header_data()
    {
        using H = ipcbridge::HeaderState;
        QTest::addColumn<QByteArray>("buffer");
        QTest::addColumn<H>("expected");
        QTest::addColumn<qint64>("length");
        QTest::addColumn<qint64>("offset");
        QTest::newRow("zero") << QByteArray("AI\n0\n") << H::Ok << qint64(0) << qint64(5);
        QTest::newRow("max") << QByteArray("DB\n67108864\n") << H::Ok << qint64(67108864)
                             << qint64(12);
        QTest::newRow("over max") << QByteArray("DB\n67108865\n") << H::BadLength << qint64(-1)
                                  << qint64(0);
        QTest::newRow("negative") << QByteArray("AI\n-1\n") << H::BadLength << qint64(-1)
                                  << qint64(0);
        QTest::newRow("not a number")
            << QByteArray("AI\n1x\n") << H::BadLength << qint64(-1) << qint64(0);
        QTest::newRow("64 without line")
            << (QByteArray("AI\n") + QByteArray(61, '7')) << H::NeedMore << qint64(-1) << qint64(0);
        QTest::newRow("65 without line")
            << (QByteArray("AI\n") + QByteArray(62, '7')) << H::TooLong << qint64(-1) << qint64(0);
    }

    void header()
    {
        QFETCH(QByteArray, buffer);
        QFETCH(ipcbridge::HeaderState, expected);
        QFETCH(qint64, length);
        QFETCH(qint64, offset);
        qint64 gotLength = -1;
        qint64 gotOffset = 0;
        QCOMPARE(ipcbridge::parseHeader(buffer, &gotLength, &gotOffset), expected);
        QCOMPARE(gotLength, length);
        QCOMPARE(gotOffset, offset);
    }

    void aiPayload()
    {
        QString model;
        QString prompt;
        ipcbridge::splitAiPayload("api:x\nlinha 1\nlinha 2", &model, &prompt);
        QCOMPARE(model, QStringLiteral("api:x"));
        QCOMPARE(prompt, QStringLiteral("linha 1\nlinha 2"));
        ipcbridge::splitAiPayload("só modelo", &model, &prompt);
        QCOMPARE(model, QStringLiteral("só modelo"));
        QVERIFY(prompt.isEmpty());
    }

    void bestRoot()
    {
        QVERIFY(m_dir.isValid());
        QDir d(m_dir.path());
        d.mkpath(QStringLiteral("Notas/sub"));
        d.mkpath(QStringLiteral("NotasVelhas"));
        const QString notas = d.filePath(QStringLiteral("Notas"));
        const QString sub = d.filePath(QStringLiteral("Notas/sub"));
        const QStringList roots = {notas, QString(), sub};
        QCOMPARE(ipcbridge::bestRootIndex(roots, sub + QStringLiteral("/c.zuc")), 2);
        QCOMPARE(ipcbridge::bestRootIndex(roots, notas + QStringLiteral("/c.zuc")), 0);
        QCOMPARE(ipcbridge::bestRootIndex(roots, d.filePath(QStringLiteral("NotasVelhas/c.zuc"))),
                 -1);
        QCOMPARE(ipcbridge::bestRootIndex(roots, notas), -1);
        // ".." and links are resolved before the comparison.
        QCOMPARE(ipcbridge::bestRootIndex(roots, notas + QStringLiteral("/../NotasVelhas/c.zuc")),
                 -1);
        QVERIFY(
            QFile::link(d.filePath(QStringLiteral("NotasVelhas")), sub + QStringLiteral("/fuga")));
        QCOMPARE(ipcbridge::bestRootIndex(roots, sub + QStringLiteral("/fuga/c.zuc")), -1);
        // Equal roots: the first in list order.
        QCOMPARE(ipcbridge::bestRootIndex({notas, notas}, notas + QStringLiteral("/x")), 0);
    }
};

QTEST_GUILESS_MAIN(TestIpcBridge)
#include "tst_ipcbridge.moc"
