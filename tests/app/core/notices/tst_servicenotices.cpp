#include "app/config/appconfig.h"
#include "app/core/notices/appactions.h"
#include "app/core/notices/appnotifier.h"
#include "app/core/notices/servicenotices.h"
#include "support/realwindowprofile.h"
#include "tasks/activitycenter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

void write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Append));
    f.write(bytes);
}

ApiProvider provider(const QString &id, const QStringList &models)
{
    ApiProvider p;
    p.id = id;
    p.name = id == QLatin1String("openai") ? QStringLiteral("Minha OpenAI") : QString();
    p.baseUrl = QStringLiteral("https://api.example.com/v1");
    p.keyEnc = QStringLiteral("sealed");
    aiprovider::setModelList(p, models);
    return p;
}

} // namespace

class TestServiceNotices : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    AppNotifier m_notifier;
    ServiceNotices *m_notices = nullptr;
    int m_balloons = 0;
    QList<QPair<QString, QStringList>> m_processed;

    activityfeed::Message last() { return ActivityCenter::instance()->messages().last(); }
    int feedSize() { return int(ActivityCenter::instance()->messages().size()); }

    // An open workspace whose Inbox is watched.
    QString workspace(const QString &name)
    {
        const QString root = m_dir.filePath(name);
        QDir().mkpath(root + QStringLiteral("/Inbox"));
        m_notices->inboxRoots.insert(root + QStringLiteral("/Inbox"), root);
        return root;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(useTemporaryProfile(m_dir));
        m_notifier.setBalloonHook(
            [this](const QString &, const QString &, int, int) { ++m_balloons; });
        m_notices = new ServiceNotices(&m_notifier, this);
        m_notices->processInbox = [this](const QString &root, const QStringList &files) {
            m_processed << qMakePair(root, files);
        };
    }

    void init()
    {
        m_balloons = 0;
        m_processed.clear();
        m_notifier.pendingInboxRoots.clear();
        m_notifier.pendingModelRemoval = {};
        AppConfig::instance().setInboxAutoProcess(false);
    }

    void updateNotice()
    {
        m_notices->showUpdateNotice(QStringLiteral("0.12.0"));
        QCOMPARE(last().title, QStringLiteral("Atualização disponível"));
        QCOMPARE(last().text, QStringLiteral("Orvelle 0.12.0 disponível para baixar."));
        QCOMPARE(last().source, QStringLiteral("update"));
    }

    // Two arrivals give one notice whose action takes every file of that workspace's Inbox;
    // a download in progress and a temporary file are never offered. The balloon remembers the
    // root for a click.
    void arrivalsAreOfferedOnce()
    {
        const QString root = workspace(QStringLiteral("Inbox a"));
        const QString inboxDir = root + QStringLiteral("/Inbox");
        write(inboxDir + QStringLiteral("/b.md"), "texto");
        write(inboxDir + QStringLiteral("/a.png"), "png");
        write(inboxDir + QStringLiteral("/filme.crdownload"), "...");
        write(inboxDir + QStringLiteral("/~rascunho.md"), "...");
        const int before = feedSize();
        m_notices->onInboxChanged(inboxDir);
        m_notices->onInboxChanged(inboxDir);
        QTRY_COMPARE_WITH_TIMEOUT(feedSize(), before + 1, 5000);
        QTest::qWait(1500);
        QCOMPARE(feedSize(), before + 1);
        const activityfeed::Message m = last();
        QCOMPARE(m.title, QStringLiteral("Inbox"));
        QCOMPARE(m.text, QStringLiteral("2 item(ns) no Inbox — processar?"));
        QCOMPARE(m.source, QStringLiteral("inbox"));
        QCOMPARE(m.actionLabel, QStringLiteral("Processar"));
        QCOMPARE(m.action,
                 AppActions::make(QStringLiteral("inbox"), {{QStringLiteral("root"), root}}));
        QCOMPARE(m_balloons, 1);
        QVERIFY(m_notifier.pendingInboxRoots.contains(root));
        QVERIFY(m_processed.isEmpty());
    }

    // A file that still grows between the two looks is left for a later change.
    void growingFileIsNotOffered()
    {
        const QString root = workspace(QStringLiteral("Inbox b"));
        const QString inboxDir = root + QStringLiteral("/Inbox");
        const QString file = inboxDir + QStringLiteral("/grande.pdf");
        write(file, "1");
        AppConfig::instance().setInboxAutoProcess(true);
        m_notices->scanInbox(inboxDir);
        write(file, "2");
        QTest::qWait(ServiceNotices::kSettleMs + 400);
        QVERIFY(m_processed.isEmpty());
        m_notices->scanInbox(inboxDir);
        QTRY_COMPARE(m_processed.size(), 1);
        // Processed at once without a notice when the user asked for that.
        QCOMPARE(m_processed.first().first, root);
        QCOMPARE(m_processed.first().second, QStringList{file});
    }

    // A folder that is no watched Inbox, or an empty one, gives nothing.
    void nothingToOffer()
    {
        const int before = feedSize();
        m_notices->scanInbox(m_dir.filePath(QStringLiteral("elsewhere")));
        const QString root = workspace(QStringLiteral("Inbox c"));
        m_notices->scanInbox(root + QStringLiteral("/Inbox"));
        QTest::qWait(ServiceNotices::kSettleMs + 300);
        QCOMPARE(feedSize(), before);
    }

    // A model of the provider's list that failed may be taken out of it from the notice; the
    // balloon names that too and remembers the pair for a click.
    void fallbackOffersRemoval()
    {
        AppConfig::instance().setApiProviders(
            {provider(QStringLiteral("openai"), {QStringLiteral("a"), QStringLiteral("b")})});
        m_notices->onListFallback(QStringLiteral("openai"),
                                  QStringLiteral("a"),
                                  QStringLiteral("b"),
                                  QStringLiteral("fora do seu plano"),
                                  true);
        activityfeed::Message m = last();
        QCOMPARE(m.title, QStringLiteral("Provedor de IA — Minha OpenAI"));
        QCOMPARE(m.level, activityfeed::Warning);
        QCOMPARE(m.text,
                 QStringLiteral("O modelo a falhou (fora do seu plano); respondeu b, o próximo "
                                "da sua lista."));
        QCOMPARE(m.actionLabel, QStringLiteral("Tirar a da lista"));
        QCOMPARE(m_notifier.pendingModelRemoval.model, QStringLiteral("a"));

        // A model no longer on the list offers nothing.
        m_notices->onListFallback(
            QStringLiteral("openai"), QStringLiteral("zzz"), QStringLiteral("b"), QString(), false);
        m = last();
        QVERIFY(m.action.isEmpty());
        QVERIFY(m_notifier.pendingModelRemoval.isEmpty());

        QVERIFY(m_notices->removeProviderModel(QStringLiteral("openai"), QStringLiteral("a")));
        QCOMPARE(aiprovider::modelList(AppConfig::instance().apiProviders.first()),
                 QStringList{QStringLiteral("b")});
        // The last model stays.
        QVERIFY(!m_notices->removeProviderModel(QStringLiteral("openai"), QStringLiteral("b")));
        QVERIFY(!m_notices->removeProviderModel(QStringLiteral("nobody"), QStringLiteral("b")));
        QVERIFY(!m_notices->removeProviderModel(QString(), QString()));
    }

    // A change stored in the configuration links to the AI settings; an unknown provider is
    // named by its id.
    void modelSwitched()
    {
        m_notices->onModelSwitched(QStringLiteral("ghost"),
                                   QStringLiteral("a"),
                                   QStringLiteral("c"),
                                   QStringLiteral("O modelo a foi aposentado."),
                                   true);
        activityfeed::Message m = last();
        QCOMPARE(m.title, QStringLiteral("Provedor de IA — ghost"));
        QCOMPARE(m.action, QStringLiteral("orvelle://settings/ai"));
        QVERIFY(m.text.startsWith(QLatin1String("O modelo a foi aposentado. Agora c responde")));
        m_notices->onModelSwitched(
            QStringLiteral("ghost"), QStringLiteral("a"), QStringLiteral("c"), QString(), false);
        QVERIFY(last().action.isEmpty());
    }

    // One notice per provider and run; providers without a key are not in use.
    void retiredModelsOncePerRun()
    {
        ApiProvider keyless = provider(QStringLiteral("nokey"), {QStringLiteral("x")});
        keyless.keyEnc.clear();
        AppConfig::instance().setApiProviders(
            {provider(QStringLiteral("openai"), {QStringLiteral("gpt-old")}), keyless});
        const QList<ServiceNotices::RetiredModel> entries{{QStringLiteral("openai"),
                                                           QStringLiteral("Minha OpenAI"),
                                                           QStringLiteral("gpt-old"),
                                                           QStringLiteral("gpt-new")},
                                                          {QStringLiteral("nokey"),
                                                           QStringLiteral("nokey"),
                                                           QStringLiteral("x"),
                                                           QStringLiteral("y")},
                                                          {QStringLiteral("gone"),
                                                           QStringLiteral("gone"),
                                                           QStringLiteral("x"),
                                                           QStringLiteral("y")}};
        const int before = feedSize();
        m_notices->noticeRetiredModels(entries);
        m_notices->noticeRetiredModels(entries);
        QCOMPARE(feedSize(), before + 1);
        QCOMPARE(last().text,
                 QStringLiteral("O modelo gpt-old, que o Orvelle cadastrou para \"Minha OpenAI\", "
                                "saiu do catálogo. Em Configurações → Provedores de IA você pode "
                                "passar para gpt-new."));
        QCOMPARE(last().actionLabel, QStringLiteral("Abrir as Configurações de IA"));
    }
};

QTEST_MAIN(TestServiceNotices)
#include "tst_servicenotices.moc"
