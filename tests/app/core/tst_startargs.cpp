#include "app/core/startargs.h"

#include <QtTest>

class TestStartArgs : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QDir(m_dir.path()).mkdir(QStringLiteral("-pasta"));
        QDir(m_dir.path()).mkdir(QStringLiteral("notas"));
        QFile f(path(QStringLiteral("nota.md")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QDir::setCurrent(m_dir.path());
    }

    void targetsAndOptions()
    {
        const QStringList args = {QStringLiteral("orvelle"),
                                  QStringLiteral("-x"),
                                  QStringLiteral("-pasta"),
                                  QStringLiteral("nota.md"),
                                  QStringLiteral("https://example.com/a"),
                                  QUrl::fromLocalFile(path(QStringLiteral("notas"))).toString(),
                                  QStringLiteral("--"),
                                  QStringLiteral("-y"),
                                  QStringLiteral("--")};
        const QList<startargs::Target> t = startargs::targets(args);
        QCOMPARE(t.size(), 5);
        QCOMPARE(t[0].path, path(QStringLiteral("-pasta")));
        QVERIFY(!t[0].isFile);
        QCOMPARE(t[1].path, path(QStringLiteral("nota.md")));
        QVERIFY(t[1].isFile);
        QCOMPARE(t[2].path, path(QStringLiteral("notas")));
        QVERIFY(!t[2].isFile);
        QCOMPARE(t[3].path, path(QStringLiteral("-y")));
        QCOMPARE(t[4].path, path(QStringLiteral("--")));
    }

    void networkPathIsDecidedByName()
    {
        const QList<startargs::Target> t = startargs::targets(
            {QStringLiteral("orvelle"), QStringLiteral("//servidor/share/relatorio.pdf")});
        QCOMPARE(t.size(), 1);
        QVERIFY(t[0].isFile);
    }

    // An app link is followed as a link and never also opened as a folder.
    void appLinkIsNeverATarget()
    {
        const QStringList args = {QStringLiteral("orvelle"),
                                  QStringLiteral("orvelle:settings/ai"),
                                  QStringLiteral("ORVELLE://help/x")};
        QVERIFY(startargs::targets(args).isEmpty());
        QCOMPARE(startargs::appLinks(args), args.mid(1));
        const QStringList messages = startargs::messages(
            startargs::targets(args), false, startargs::appLinks(args), false);
        QCOMPARE(messages,
                 QStringList({QStringLiteral("APPLINK\norvelle:settings/ai"),
                              QStringLiteral("APPLINK\nORVELLE://help/x")}));
    }

    void appLinkLimits()
    {
        const QString longLink = QStringLiteral("orvelle://help/") + QString(2048 - 15 + 1, u'a');
        QCOMPARE(longLink.size(), 2049);
        const QStringList args = {QStringLiteral("orvelle"),
                                  longLink,
                                  longLink.left(2048),
                                  QStringLiteral("--"),
                                  QStringLiteral("orvelle://settings/ai")};
        QCOMPARE(startargs::appLinks(args), QStringList{longLink.left(2048)});
    }

    void messages_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("nothing") << QStringList{QStringLiteral("orvelle")}
                                 << QStringList{QString()};
        QTest::newRow("standalone")
            << QStringList{QStringLiteral("orvelle"), QStringLiteral("--standalone")}
            << QStringList{QStringLiteral("STANDALONE")};
        QTest::newRow("tray") << QStringList{QStringLiteral("orvelle"), QStringLiteral("--tray")}
                              << QStringList{QStringLiteral("TRAY")};
        QTest::newRow("tray with file")
            << QStringList{QStringLiteral("orvelle"),
                           QStringLiteral("--tray"),
                           QStringLiteral("nota.md")}
            << QStringList{QStringLiteral("OPENFILE\n") + QDir::current().filePath("nota.md")};
    }

    void messages()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, expected);
        QCOMPARE(startargs::messages(startargs::targets(args),
                                     startargs::hasStandalone(args),
                                     startargs::appLinks(args),
                                     startargs::trayOnly(args)),
                 expected);
    }
};

QTEST_GUILESS_MAIN(TestStartArgs)
#include "tst_startargs.moc"
