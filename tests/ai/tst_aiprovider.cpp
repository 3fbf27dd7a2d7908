#include "ai/aiprovider.h"
#include "ai/providerfailures.h"
#include "app/catalogs/aiprovidercatalog.h"

#include <QtTest>

namespace {

ApiProvider provider(const QString &id, const QString &baseUrl)
{
    ApiProvider p;
    p.id = id;
    p.baseUrl = baseUrl;
    return p;
}

} // namespace

class TestAiProvider : public QObject
{
    Q_OBJECT

private slots:
    void findByNameIsExact()
    {
        QList<ApiProvider> list{provider(QStringLiteral("openai"), QStringLiteral("https://a")),
                                provider(QStringLiteral("OpenAI"), QStringLiteral("https://b"))};
        QCOMPARE(aiprovider::findByName(list, QStringLiteral("OpenAI"))->baseUrl,
                 QStringLiteral("https://b"));
        QVERIFY(!aiprovider::findByName(list, QStringLiteral("openai ")));
        aiprovider::findByName(list, QStringLiteral("openai"))->model = QStringLiteral("m");
        QCOMPARE(list.first().model, QStringLiteral("m"));
    }

    void isLocal_data()
    {
        QTest::addColumn<QString>("baseUrl");
        QTest::addColumn<bool>("local");
        QTest::newRow("capital localhost") << QStringLiteral("http://LOCALHOST:11434/v1") << true;
        QTest::newRow("ipv6 loopback") << QStringLiteral("http://[::1]:8080") << true;
        QTest::newRow("ipv4 loopback") << QStringLiteral("http://127.0.0.1") << true;
        QTest::newRow("any address") << QStringLiteral("http://0.0.0.0:8080") << false;
        QTest::newRow("remote") << QStringLiteral("https://api.openai.com/v1") << false;
    }

    void isLocal()
    {
        QFETCH(QString, baseUrl);
        QFETCH(bool, local);
        QCOMPARE(aiprovider::isLocal(provider(QStringLiteral("p"), baseUrl)), local);
    }

    void localModelOrFlagMakesLocal()
    {
        ApiProvider p = provider(QStringLiteral("p"), QStringLiteral("https://remote"));
        p.localModel = QStringLiteral("qwen.gguf");
        QVERIFY(aiprovider::isLocal(p));
        p.localModel.clear();
        p.local = true;
        QVERIFY(aiprovider::isLocal(p));
    }

    // The last model is never removed; a padded name is found.
    void dropModel()
    {
        ApiProvider one = provider(QStringLiteral("p"), QStringLiteral("https://x"));
        one.model = QStringLiteral("a");
        QVERIFY(!aiprovider::dropModel(one, QStringLiteral("a")));
        QCOMPARE(one.model, QStringLiteral("a"));

        ApiProvider two = one;
        aiprovider::setModelList(two, {QStringLiteral("a"), QStringLiteral("b")});
        QVERIFY(aiprovider::dropModel(two, QStringLiteral(" a ")));
        QCOMPARE(two.model, QStringLiteral("b"));
        QVERIFY(two.models.isEmpty());
        QVERIFY(!aiprovider::dropModel(two, QStringLiteral("c")));
    }

    // By kind ignoring case and spaces, else by host and port, where no port means the
    // scheme's.
    void presetMatching()
    {
        aiprovidercatalog::Provider openai;
        openai.key = QStringLiteral("openai");
        openai.baseUrl = QStringLiteral("https://api.openai.com/v1");
        aiprovidercatalog::Provider local;
        local.key = QStringLiteral("ollama");
        local.baseUrl = QStringLiteral("http://localhost:11434");
        const QList<aiprovidercatalog::Provider> catalogue{openai, local};

        ApiProvider p = provider(QStringLiteral("x"), QStringLiteral("https://other.example"));
        p.provider = QStringLiteral(" OpenAI ");
        QCOMPARE(p.preset(catalogue)->key, QStringLiteral("openai"));
        p.provider = QStringLiteral("custom");
        QVERIFY(!p.preset(catalogue));
        p.baseUrl = QStringLiteral("https://API.openai.com:443/v2");
        QCOMPARE(p.preset(catalogue)->key, QStringLiteral("openai"));
        p.baseUrl = QStringLiteral("http://api.openai.com/v1");
        QVERIFY(!p.preset(catalogue));
        p.baseUrl = QStringLiteral("http://localhost:11434/v1");
        QCOMPARE(p.preset(catalogue)->key, QStringLiteral("ollama"));
    }

    // Only a model the user kept as seeded, gone from the catalogue's list, is reported.
    void outdatedSeedModels()
    {
        aiprovidercatalog::Provider preset;
        preset.key = QStringLiteral("openai");
        preset.fallbackModels = {QStringLiteral("gpt-4"), QStringLiteral(" gpt-5 ")};
        preset.toolModels = {QStringLiteral("gpt-old")};
        ApiProvider seeded = provider(QStringLiteral("openai"), QStringLiteral("https://a"));
        seeded.provider = QStringLiteral("openai");
        seeded.model = QStringLiteral("gpt-old");
        ApiProvider kept = seeded;
        kept.name = QStringLiteral("Minha");
        ApiProvider changed = seeded;
        changed.id = QStringLiteral("second");
        changed.model = QStringLiteral("gpt-mine");
        ApiProvider off = seeded;
        off.id = QStringLiteral("third");
        off.disabled = true;
        ApiProvider seededSecond = changed;
        seededSecond.model = QStringLiteral("gpt-old");
        ApiProvider seededThird = off;
        const auto changes = aiprovider::outdatedSeedModels(
            {kept, changed, off}, {seeded, seededSecond, seededThird}, {preset});
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes.first().providerId, QStringLiteral("openai"));
        QCOMPARE(changes.first().providerLabel, QStringLiteral("Minha"));
        QCOMPARE(changes.first().oldModel, QStringLiteral("gpt-old"));
        QCOMPARE(changes.first().newModel, QStringLiteral("gpt-5"));
        // A model that is still listed is no change.
        preset.fallbackModels << QStringLiteral("gpt-old");
        QVERIFY(aiprovider::outdatedSeedModels({kept}, {seeded}, {preset}).isEmpty());
    }

    void fallbackNotice()
    {
        QCOMPARE(aiprovider::fallbackNotice(QStringLiteral("gpt-x"),
                                            QStringLiteral("  aposentado pelo provedor "),
                                            QStringLiteral("gpt-y"),
                                            true),
                 QStringLiteral("O modelo gpt-x falhou (aposentado pelo provedor); respondeu "
                                "gpt-y, o próximo da sua lista."));
        QCOMPARE(aiprovider::fallbackNotice(
                     QStringLiteral("a%2"), QStringLiteral(" "), QStringLiteral("b"), false),
                 QStringLiteral("O modelo a%2 falhou; respondeu b, da sua lista."));
    }

    void substituteNotice()
    {
        QCOMPARE(aiprovider::substituteNotice(QStringLiteral("Minha OpenAI"),
                                              QStringLiteral("gpt-5"),
                                              QStringLiteral(" O modelo caiu. "),
                                              true),
                 QStringLiteral("O modelo caiu. Agora gpt-5 responde por \"Minha OpenAI\". Altere "
                                "em Configurações → Provedores de IA se preferir outro."));
        QCOMPARE(aiprovider::substituteNotice(
                     QStringLiteral("P"), QStringLiteral("m"), QString(), false),
                 QStringLiteral("Só nesta chamada, m respondeu por \"P\". A sua escolha continua "
                                "valendo."));
    }
};

QTEST_GUILESS_MAIN(TestAiProvider)
#include "tst_aiprovider.moc"
