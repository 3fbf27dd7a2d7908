#include "ai/aiprovider.h"
#include "app/catalogs/codethemes.h"
#include "app/catalogs/dictcatalog.h"
#include "app/catalogs/mdthemes.h"
#include "app/catalogs/themecatalog.h"
#include "app/catalogs/toolcatalog.h"
#include "app/catalogs/updatefeed.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

class TestCatalogs : public QObject
{
    Q_OBJECT

private slots:
    void builtInCatalogues()
    {
        const themecatalog::Catalog themes = themecatalog::load({});
        QCOMPARE(themes.themes.size(), 10);
        for (const auto &t : themes.themes)
            QCOMPARE(t.colors.size(), 27);
        QCOMPARE(themes.find(QStringLiteral("nord"))->styleGroup, 1);
        QCOMPARE(codethemes::load({}).themes.size(), 16);
        QCOMPARE(codethemes::load({}).find(QStringLiteral("padrao-light"))->number,
                 QStringLiteral("#b35400"));
        const mdthemes::Catalog md = mdthemes::load({});
        QCOMPARE(md.themes.size(), 13);
        QCOMPARE(md.find(QStringLiteral("serif-book"))->fonts,
                 (QStringList{"Literata", "Georgia"}));
        QCOMPARE(md.find(QStringLiteral("nord-dark"))->canvasDark.size(), 6);
        QCOMPARE(dictcatalog::manifest({}).dictionaries.size(), 8);
        const auto tools = toolcatalog::readBuiltIn(QStringLiteral("en"));
        QCOMPARE(toolcatalog::aiClisFor(tools, QStringLiteral("windows")).size(), 7);
        QCOMPARE(toolcatalog::terminalsFor(tools, QStringLiteral("windows")).first().command,
                 QStringLiteral("powershell.exe"));
        QVERIFY(!toolcatalog::terminalsFor(tools, toolcatalog::platformKey()).isEmpty());
    }

    void remoteCopyReplacesAndExtends()
    {
        const QByteArray remote = "{\"schema\":2,\"updatedAt\":\"2030-01-01\",\"themes\":["
                                  "{\"key\":\"nord\",\"name\":\"Nord "
                                  "2\",\"styleGroup\":0,\"colors\":{}},{\"key\":\"new\"}]}";
        const themecatalog::Catalog cat = themecatalog::load(remote);
        QCOMPARE(cat.schema, 2);
        QCOMPARE(cat.themes.size(), 11);
        QCOMPARE(cat.themes.at(1).name, QStringLiteral("Nord 2"));
        QCOMPARE(cat.find(QStringLiteral("new"))->name, QStringLiteral("new"));
        QCOMPARE(themecatalog::load("not json").themes.size(), 10);
    }

    void markdownThemeReading()
    {
        const QByteArray doc
            = "{\"themes\":[{\"key\":\"k\",\"fonts\":[\" Inter \",\"inter\",\"\"],"
              "\"canvasColors\":{\"light\":[\"#AABBCC\",\"#aabbcc\",\"#aabbcc\",\"#aabbcc\",\"#"
              "aabbcc\"],"
              "\"dark\":[\"#AABBCC\",\"#aabbcc\",\"#aabbcc\",\"#aabbcc\",\"#aabbcc\",\"#ABCDEF\"]},"
              "\"future\":1}]}";
        const mdthemes::Theme t = mdthemes::parse(doc).themes.first();
        QCOMPARE(t.fonts, QStringList{QStringLiteral("Inter")});
        QVERIFY(t.canvasLight.isEmpty());
        QCOMPARE(t.canvasDark.first(), QStringLiteral("#aabbcc"));
        const QJsonObject out = mdthemes::themeToJson(t);
        QCOMPARE(out.value(QLatin1String("future")).toInt(), 1);
        QVERIFY(
            !out.value(QLatin1String("canvasColors")).toObject().contains(QLatin1String("light")));
        QCOMPARE(mdthemes::familyFor(mdthemes::Theme{.font = QStringLiteral("Nope"),
                                                     .fonts = {QStringLiteral("Nope2")}}),
                 QStringLiteral("Nope"));
    }

    void codeThemeColours()
    {
        codethemes::Theme t;
        t.keyword = QStringLiteral("not-a-colour");
        t.comment = QStringLiteral("#112233");
        const std::array<QColor, 6> d
            = {Qt::red, Qt::green, Qt::blue, Qt::cyan, Qt::magenta, Qt::yellow};
        const auto out = codethemes::syntaxColors(t, d);
        QCOMPARE(out[0], QColor(QStringLiteral("#112233")));
        QCOMPARE(out[1], QColor(Qt::green));
    }

    void providerModels()
    {
        ApiProvider p;
        p.model = QStringLiteral(" a ");
        p.models = {QStringLiteral("b"), QStringLiteral("a"), QString()};
        QCOMPARE(aiprovider::modelList(p), (QStringList{"a", "b"}));
        const QJsonObject o = aiprovider::listToJson({p}).first().toObject();
        QCOMPARE(o.value(QLatin1String("model")).toString(), QStringLiteral("a"));
        QCOMPARE(o.value(QLatin1String("models")).toArray().size(), 2);
        const auto back = aiprovider::listFromJson(
            QJsonArray{QJsonObject{{"name", "N"}, {"localModel", "m.gguf"}}, QJsonValue(3)});
        QCOMPARE(back.size(), 1);
        QCOMPARE(back.first().id, QStringLiteral("N"));
    }

    void updateFeed()
    {
        QVERIFY(updatefeed::isNewer(QStringLiteral("0.11.0"), QStringLiteral("0.12")));
        QVERIFY(!updatefeed::isNewer(QStringLiteral("0.11.0"), QStringLiteral("0.11.0")));
        QVERIFY(!updatefeed::isNewer(QStringLiteral("0.11.0"), QStringLiteral("0.11")));
        QVERIFY(updatefeed::isNewer(QStringLiteral("1.9"), QStringLiteral("1.10beta")));
        const auto sums
            = updatefeed::catalogChecksums("{\"catalogs\":{\"themes.json\":\" ABC "
                                           "\",\"tools.json\":{\"sha256\":\"def\"},\"x\":\"\"}}");
        QCOMPARE(sums.size(), 2);
        QCOMPARE(sums.value(QStringLiteral("themes.json")), QStringLiteral("abc"));
    }
};

QTEST_MAIN(TestCatalogs)
#include "tst_catalogs.moc"
