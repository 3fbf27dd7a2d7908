#include "tasks/activityactionrouter.h"

#include <QSignalSpy>
#include <QtTest>

class TestActivityActionRouter : public QObject
{
    Q_OBJECT

private slots:
    void routes_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("payload");
        QTest::newRow("ai sessions") << "ai-sessions" << true << "ai" << QString();
        QTest::newRow("unread docs") << "search-unread:/home/u/notas" << true << "unread"
                                     << "/home/u/notas";
        QTest::newRow("unread, no folder") << "search-unread:" << true << "unread" << QString();
        QTest::newRow("app action") << "app:sync.reconnect" << true << "app"
                                    << "app:sync.reconnect";
        QTest::newRow("app link") << "orvelle://settings/ai" << true << "link"
                                  << "orvelle://settings/ai";
        QTest::newRow("app link, capitals") << "Orvelle://chat" << true << "link"
                                            << "orvelle://chat";
        QTest::newRow("https") << "https://example.org/a?b=1" << true << "web"
                               << "https://example.org/a?b=1";
        QTest::newRow("http") << "HTTP://example.org" << true << "web"
                              << "http://example.org";
        QTest::newRow("file url") << "file:///usr/bin/xterm" << false << "" << QString();
        QTest::newRow("bare path") << "/usr/bin/xterm" << false << "" << QString();
        QTest::newRow("relative") << "notas/a.md" << false << "" << QString();
        QTest::newRow("other scheme") << "ssh://host" << false << "" << QString();
        QTest::newRow("javascript") << "javascript:alert(1)" << false << "" << QString();
        QTest::newRow("http without host") << "http:/etc/passwd" << false << "" << QString();
        QTest::newRow("empty") << "" << false << "" << QString();
    }

    void routes()
    {
        QFETCH(QString, action);
        ActivityActionRouter router;
        QList<QUrl> opened;
        router.openUrl = [&opened](const QUrl &url) {
            opened.append(url);
            return true;
        };
        QString route;
        QString payload;
        connect(&router, &ActivityActionRouter::aiSessionsRequested, this, [&] { route = "ai"; });
        connect(
            &router, &ActivityActionRouter::unreadDocsRequested, this, [&](const QString &folder) {
                route = "unread";
                payload = folder;
            });
        connect(&router, &ActivityActionRouter::appActionRequested, this, [&](const QString &text) {
            route = "app";
            payload = text;
        });
        connect(&router, &ActivityActionRouter::appLinkRequested, this, [&](const QUrl &url) {
            route = "link";
            payload = url.toString();
        });

        QFETCH(bool, accepted);
        if (!accepted)
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(QStringLiteral("^activity: action refused")));
        const bool routed = router.route(action);
        if (!opened.isEmpty()) {
            route = "web";
            payload = opened.first().toString();
        }
        QCOMPARE(routed, accepted);
        QTEST(route, "route");
        QTEST(payload, "payload");
        QVERIFY(opened.size() <= 1);
    }
};

QTEST_GUILESS_MAIN(TestActivityActionRouter)
#include "tst_activityactionrouter.moc"
