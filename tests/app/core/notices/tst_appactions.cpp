#include "app/core/notices/appactions.h"

#include <QtTest>

class TestAppActions : public QObject
{
    Q_OBJECT

private slots:
    // A path with characters that mean something in a query comes back whole.
    void pathParameterRoundTrip_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("ampersand, number sign, spaces")
            << QStringLiteral("/tmp/Notas & ideias/#1 plano final.md");
        QTest::newRow("percent and plus") << QStringLiteral("/tmp/100%20 a+b/=c?.md");
        QTest::newRow("accents") << QStringLiteral("/tmp/ação/Comece aqui.md");
    }

    void pathParameterRoundTrip()
    {
        QFETCH(QString, path);
        AppActions actions;
        QString seen;
        QString root;
        actions.add(QStringLiteral("open-file"), [&](const QUrlQuery &query) {
            seen = AppActions::pathValue(query, QStringLiteral("path"));
            root = AppActions::value(query, QStringLiteral("root"));
            return true;
        });
        const QString action
            = AppActions::make(QStringLiteral("open-file"),
                               {{QStringLiteral("path"), path}, {QStringLiteral("root"), path}});
        QVERIFY(action.startsWith(QLatin1String("app:open-file?path=")));
        QVERIFY(!action.contains(QLatin1Char(' ')));
        QVERIFY(actions.handle(action));
        QCOMPARE(seen, path);
        QCOMPARE(root, path);
    }

    // Only the scheme "app" is routed, and only to ids that have a handler.
    void unknownActionsAreNotHandled()
    {
        AppActions actions;
        bool ran = false;
        actions.add(QStringLiteral("inbox"), [&](const QUrlQuery &) { return ran = true; });
        QVERIFY(!actions.handle(QStringLiteral("orvelle://settings/ai")));
        QVERIFY(!actions.handle(QStringLiteral("APP:inbox?root=x")));
        QVERIFY(!actions.handle(QStringLiteral("app:no-such-action")));
        QVERIFY(!actions.handle(QStringLiteral("https://example.com/inbox")));
        QVERIFY(!actions.handle(QString()));
        QVERIFY(!ran);
        QVERIFY(actions.handle(QStringLiteral("app:inbox?root=x")));
        QVERIFY(ran);
    }

    // With the sync group off, cloud actions do nothing but the account action, which opens the
    // features page, and the recovery alert, which still runs.
    void cloudActionsWhileSyncIsOff()
    {
        AppActions actions;
        bool syncOn = false;
        QList<int> pages;
        QStringList ran;
        actions.syncEnabled = [&] {
            return syncOn;
        };
        actions.openSettingsPage = [&](int page) {
            pages << page;
        };
        for (const char *id : {"cloud-account", "cloud-phrase-check", "cloud-recovery-alert"}) {
            const QString name = QString::fromLatin1(id);
            actions.add(name, [&ran, name](const QUrlQuery &) {
                ran << name;
                return true;
            });
        }
        QVERIFY(!actions.handle(QStringLiteral("app:cloud-phrase-check")));
        QVERIFY(actions.handle(QStringLiteral("app:cloud-account")));
        QCOMPARE(pages, QList<int>{AppActions::kFeaturesPage});
        QVERIFY(actions.handle(QStringLiteral("app:cloud-recovery-alert")));
        QCOMPARE(ran, QStringList{QStringLiteral("cloud-recovery-alert")});
        syncOn = true;
        QVERIFY(actions.handle(QStringLiteral("app:cloud-phrase-check")));
        QVERIFY(actions.handle(QStringLiteral("app:cloud-account")));
        QCOMPARE(pages.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestAppActions)
#include "tst_appactions.moc"
