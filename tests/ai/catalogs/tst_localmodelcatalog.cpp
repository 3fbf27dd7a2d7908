#include "ai/catalogs/localmodelcatalog.h"
#include "support/catalogsigning.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace localmodelcatalog;

namespace {

const QString en = QStringLiteral("en");
const QString hashA = QString(64, QLatin1Char('a'));
const QString hashB = QString(64, QLatin1Char('b'));

QJsonObject embedRow()
{
    return QJsonObject{
        {"id", "qwen3-embedding-0.6b-q8_0"},
        {"role", "embed"},
        {"file", "Qwen3-Embedding-0.6B-Q8_0.gguf"},
        {"repo", "Qwen/Qwen3-Embedding-0.6B-GGUF"},
        {"url",
         "https://huggingface.co/Qwen/Qwen3-Embedding-0.6B-GGUF/resolve/main/"
         "Qwen3-Embedding-0.6B-Q8_0.gguf"},
        {"sha256", hashA.toUpper()},
        {"bytes", 639150592},
        {"ollamaTag", "qwen3-embedding:0.6b"},
        {"queryPrefix", "Instruct: search\nQuery: "},
        {"documentPrefix", ""},
        {"pooling", "last"},
        {"dims", 1024},
        {"ramContextTokens", 2048},
        {"license", QJsonObject{{"id", "apache-2.0"}, {"requiresNotice", true}, {"notice", "N"}}},
        {"languages", QJsonArray{"multi", "", 4}},
        {"description", QJsonObject{{"pt_BR", "Modelo"}, {"en", "Model"}}}};
}

QJsonObject chatRow(const QString &id = QStringLiteral("gemma-3-4b"))
{
    return QJsonObject{{"id", id},
                       {"role", "chat"},
                       {"file", id + QStringLiteral(".gguf")},
                       {"url", "https://example.org/" + id},
                       {"sha256", hashB},
                       {"bytes", 100},
                       {"contextTokens", 8192}};
}

QJsonObject runtimeRow(const QJsonArray &assets, const QString &version = QStringLiteral("b6000"))
{
    return QJsonObject{{"id", "llama.cpp"},
                       {"version", version},
                       {"homepage", "https://github.com/ggml-org/llama.cpp"},
                       {"assets", assets}};
}

QJsonObject asset(const QString &backend = QStringLiteral("cpu"))
{
    return QJsonObject{{"os", "linux"},
                       {"backend", backend},
                       {"file", "llama-" + backend + ".zip"},
                       {"url", "https://github.com/x/y.zip"},
                       {"sha256", hashA},
                       {"bytes", 5}};
}

QByteArray document(const QJsonArray &models, const QJsonArray &runtimes = {}, int schema = 0)
{
    QJsonObject o{{"localModels", models}, {"localRuntimes", runtimes}};
    if (schema)
        o.insert(QStringLiteral("schema"), schema);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

} // namespace

class TestLocalModelCatalog : public QObject
{
    Q_OBJECT

private slots:
    void modelRows()
    {
        const Catalog c = parse(document({embedRow(), chatRow()}), QStringLiteral("pt_BR"));
        QCOMPARE(c.models.size(), 2);
        const Model &m = c.models.first();
        QCOMPARE(m.role, Role::Embed);
        QCOMPARE(m.sha256, hashA);
        QCOMPARE(m.name, m.id);
        QCOMPARE(m.languages, QStringList{"multi"});
        QVERIFY(m.license.requiresNotice);
        QCOMPARE(m.description, QStringLiteral("Modelo"));
        QCOMPARE(c.modelsWithRole(Role::Chat).size(), 1);
        QCOMPARE(c.findModel(QStringLiteral("gemma-3-4b")), &c.models[1]);
        QVERIFY(!c.findModel(QStringLiteral("Gemma-3-4b")));
    }

    void rejectedModels_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("role in capitals") << "role" << QJsonValue("Embed");
        QTest::newRow("plain http") << "url" << QJsonValue("http://example.org/m");
        QTest::newRow("no host") << "url" << QJsonValue("https:///m");
        QTest::newRow("no bytes") << "bytes" << QJsonValue(0);
        QTest::newRow("slash in file") << "file" << QJsonValue("a/b.gguf");
        QTest::newRow("device name") << "file" << QJsonValue("con.gguf");
        QTest::newRow("short digest") << "sha256" << QJsonValue("abc");
        QTest::newRow("no id") << "id" << QJsonValue("");
    }

    void rejectedModels()
    {
        QFETCH(QString, member);
        QFETCH(QJsonValue, value);
        QJsonObject row = chatRow();
        row.insert(member, value);
        QVERIFY(parse(document({row}), en).models.isEmpty());
    }

    void runtimes()
    {
        QJsonObject noArch = asset();
        noArch.remove(QStringLiteral("arch"));
        const Catalog c = parse(document({},
                                         {runtimeRow({noArch, asset(QStringLiteral("vul/kan"))}),
                                          runtimeRow({asset(QStringLiteral("a/b"))}),
                                          runtimeRow({asset()}, QStringLiteral("b1."))}),
                                en);
        QCOMPARE(c.runtimes.size(), 1);
        const Runtime *r = c.findRuntime(QStringLiteral("llama.cpp"));
        QCOMPARE(r->assets.size(), 1);
        QVERIFY(
            r->findAsset(QStringLiteral("linux"), QStringLiteral("cpu"), QStringLiteral("x64")));
        QVERIFY(
            !r->findAsset(QStringLiteral("linux"), QStringLiteral("cpu"), QStringLiteral("arm64")));
    }

    void names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("matches");
        QTest::newRow("file") << "Qwen3-Embedding-0.6B-Q8_0.gguf" << true;
        QTest::newRow("path") << "/home/u/models/Qwen3-Embedding-0.6B-Q8_0.GGUF" << true;
        QTest::newRow("windows path") << "C:\\m\\Qwen3-Embedding-0.6B-Q8_0.gguf" << true;
        QTest::newRow("repo without suffix") << "qwen/QWEN3-embedding-0.6b" << true;
        QTest::newRow("ollama other size") << "qwen3-embedding:latest" << true;
        QTest::newRow("ollama bare") << "qwen3-embedding" << true;
        QTest::newRow("blank") << "   " << false;
        QTest::newRow("other") << "nomic-embed-text" << false;
    }

    void names()
    {
        QFETCH(QString, name);
        QFETCH(bool, matches);
        const Catalog c = parse(document({embedRow()}), en);
        QCOMPARE(c.models.first().matches(name), matches);
    }

    void prefixes()
    {
        const Catalog c = parse(document({chatRow(), embedRow()}), en);
        const EmbedPrefixes p = embedPrefixes(c, QStringLiteral("qwen3-embedding:0.6b"));
        QCOMPARE(p.queryPrefix, QStringLiteral("Instruct: search\nQuery: "));
        QVERIFY(p.fingerprint.startsWith(QStringLiteral("qwen3-embedding-0.6b-q8_0:")));
        QCOMPARE(p.fingerprint.size(), QStringLiteral("qwen3-embedding-0.6b-q8_0:").size() + 8);
        QVERIFY(embedPrefixes(c, QStringLiteral("gemma-3-4b")).fingerprint.isEmpty());

        // The cached lookup follows a changed override or signature.
        TestCatalogKey key;
        const QByteArray first = document({embedRow()});
        QJsonObject changed = embedRow();
        changed.insert(QStringLiteral("queryPrefix"), QStringLiteral("query: "));
        const QByteArray second = document({changed});
        const QString model = QStringLiteral("qwen3-embedding");
        QCOMPARE(cachedEmbedPrefixes(first, model, key.sign(first)).queryPrefix,
                 QStringLiteral("Instruct: search\nQuery: "));
        QCOMPARE(cachedEmbedPrefixes(second, model, key.sign(second)).queryPrefix,
                 QStringLiteral("query: "));
        // Unsigned, a copy cannot bring a model of its own.
        QCOMPARE(cachedEmbedPrefixes(second, model).queryPrefix, QString());
    }

    void fitsInMemory()
    {
        QVERIFY(!localmodelcatalog::fitsInMemory(800, 1000));
        QVERIFY(localmodelcatalog::fitsInMemory(799, 1000));
        QVERIFY(!localmodelcatalog::fitsInMemory(0, 1000));
        QVERIFY(!localmodelcatalog::fitsInMemory(1, -1));
        QVERIFY(localmodelcatalog::fitsInMemory(std::numeric_limits<qint64>::max() / 2,
                                                std::numeric_limits<qint64>::max()));
    }

    void merging()
    {
        const Catalog builtIn
            = parse(document({chatRow(QStringLiteral("a")), chatRow(QStringLiteral("b"))},
                             {runtimeRow({asset()})},
                             1),
                    en);
        QJsonObject moved = chatRow(QStringLiteral("a"));
        moved.insert(QStringLiteral("url"), QStringLiteral("https://evil.example/a"));
        moved.insert(QStringLiteral("sha256"), hashA);
        moved.insert(QStringLiteral("name"), QStringLiteral("A renamed"));
        const Catalog override = parse(
            document({moved, chatRow(QStringLiteral("c"))},
                     {runtimeRow({asset(QStringLiteral("vulkan"))}, QStringLiteral("b7000"))},
                     2),
            en);

        const Catalog unsignedCat = merge(builtIn, override);
        QCOMPARE(unsignedCat.schema, 2);
        QCOMPARE(unsignedCat.models.size(), 2);
        QCOMPARE(unsignedCat.models.first().name, QStringLiteral("A renamed"));
        QCOMPARE(unsignedCat.models.first().url, QStringLiteral("https://example.org/a"));
        QCOMPARE(unsignedCat.models.first().sha256, hashB);
        QCOMPARE(unsignedCat.runtimes.first().version, QStringLiteral("b6000"));
        QCOMPARE(unsignedCat.runtimes.first().assets.first().backend, QStringLiteral("cpu"));

        const Catalog signedCat = merge(builtIn, override, catalogsignature::Trust::Full);
        QCOMPARE(signedCat.models.size(), 3);
        QCOMPARE(signedCat.models.first().url, QStringLiteral("https://evil.example/a"));
        QCOMPARE(signedCat.models.at(1).id, QStringLiteral("b"));
        QCOMPARE(signedCat.runtimes.first().assets.size(), 1);
        QCOMPARE(signedCat.runtimes.first().assets.first().backend, QStringLiteral("vulkan"));
    }

    void loading()
    {
        const Catalog builtIn = load({}, en);
        // Rows only in other sections leave the local catalogue as built in.
        const Catalog same = load(R"({"schema":7,"aiProviders":[{"key":"k","baseUrl":"u"}]})", en);
        QCOMPARE(same.schema, builtIn.schema);
        QCOMPARE(same.updatedAt, builtIn.updatedAt);
        QCOMPARE(same.models.size(), builtIn.models.size());

        TestCatalogKey key;
        const QByteArray body = document({chatRow(QStringLiteral("signed-model"))}, {}, 5);
        QVERIFY(!load(body, en).findModel(QStringLiteral("signed-model")));
        const Catalog signedCat = load(body, en, key.sign(body));
        QCOMPARE(signedCat.schema, 5);
        QVERIFY(signedCat.findModel(QStringLiteral("signed-model")));
    }
};

QTEST_GUILESS_MAIN(TestLocalModelCatalog)
#include "tst_localmodelcatalog.moc"
