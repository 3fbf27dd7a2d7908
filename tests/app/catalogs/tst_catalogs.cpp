#include "ai/aiprovider.h"
#include "app/catalogs/codethemecatalog.h"
#include "app/catalogs/dictionarycatalog.h"
#include "app/catalogs/mdthemecatalog.h"
#include "app/catalogs/themecatalog.h"
#include "app/catalogs/updatefeed.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

// The theme and dictionary catalogues and the update feed.
namespace {

// JSON written with single quotes, so that moc reads this file without raw strings.
QByteArray q(const char *text)
{
    return QByteArray(text).replace('\'', '"');
}

} // namespace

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
        const codethemecatalog::Catalog code = codethemecatalog::load({});
        QCOMPARE(code.themes.size(), 16);
        QCOMPARE(code.find(QStringLiteral("padrao-light"))->colors.number,
                 QStringLiteral("#b35400"));
        const mdthemecatalog::Catalog md = mdthemecatalog::load({});
        QCOMPARE(md.themes.size(), 13);
        QCOMPARE(md.find(QStringLiteral("serif-book"))->fonts,
                 (QStringList{"Literata", "Georgia"}));
        QCOMPARE(md.find(QStringLiteral("nord-dark"))->canvasColors.dark.size(), 6);
        const dictionarycatalog::Catalog dicts = dictionarycatalog::load({});
        QCOMPARE(dicts.dictionaries.size(), 8);
        QVERIFY(dicts.find(QStringLiteral("pt_BR"))->bundled);
        QVERIFY(!dicts.find(QStringLiteral("pt_br")));
    }

    void dictionaryCodes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("kept");
        QTest::newRow("underscore") << "pt_BR" << true;
        QTest::newRow("hyphen") << "pt-BR" << true;
        QTest::newRow("script and region") << "sr_Latn_RS" << true;
        QTest::newRow("one letter") << "p" << false;
        QTest::newRow("nine letters") << "abcdefghi" << false;
        QTest::newRow("blank") << "pt BR" << false;
        QTest::newRow("four subtags") << "aa_b_c_d_e" << false;
        QTest::newRow("line feed") << "pt\n" << false;
    }

    void dictionaryCodes()
    {
        QFETCH(QString, code);
        QFETCH(bool, kept);
        QJsonObject row{{"code", code}, {"sizeBytes", 12.9}};
        const QByteArray doc
            = QJsonDocument(QJsonObject{{"dictionaries", QJsonArray{row}}}).toJson();
        const auto cat = dictionarycatalog::parse(doc);
        QCOMPARE(cat.dictionaries.size(), kept ? 1 : 0);
        if (kept)
            QCOMPARE(cat.dictionaries.first().sizeBytes, qint64(12));
    }

    void dictionaryRowsAndOverride()
    {
        const auto cat = dictionarycatalog::parse(q("{'schema':1.5,'dictionaries':[{'name':'no "
                                                    "code'},{'code':'de_DE','sizeBytes':'9'},7]}"));
        QCOMPARE(cat.schema, 0);
        QCOMPARE(cat.dictionaries.size(), 1);
        QCOMPARE(cat.dictionaries.first().sizeBytes, qint64(0));
        // Rows that all fail their code rule leave the built-in catalogue as it is.
        const auto builtIn = dictionarycatalog::load({});
        const auto same = dictionarycatalog::load(q("{'schema':9,'dictionaries':[{'code':'x'}]}"));
        QCOMPARE(same.schema, builtIn.schema);
        QCOMPARE(same.dictionaries.size(), builtIn.dictionaries.size());
    }

    void themeRows()
    {
        const auto cat = themecatalog::parse(q("{'themes':[{'key':'a','name':'','colors':{'text':5,"
                                               "'accent':'#ff0000'}},{'name':'no key'}]}"));
        QCOMPARE(cat.themes.size(), 1);
        const themecatalog::Theme &t = cat.themes.first();
        QCOMPARE(t.name, QStringLiteral("a"));
        QCOMPARE(t.colors.value(QStringLiteral("text"), QStringLiteral("x")), QString());
        QCOMPARE(t.colors.keys(), (QStringList{"accent", "text"}));
    }

    void overrideReplacesWholeRowsAndAppends()
    {
        const QByteArray remote
            = q("{'schema':2,'updatedAt':'2030-01-01','themes':[{'key':'nord','name':'Nord 2',\n"
                "                "
                "'colors':{'text':'#111111','accent':'#222222'}},{'key':'new'},{'key':'new','name':"
                "'Twice'}]}");
        const themecatalog::Catalog cat = themecatalog::load(remote);
        QCOMPARE(cat.schema, 2);
        QCOMPARE(cat.updatedAt, QStringLiteral("2030-01-01"));
        QCOMPARE(cat.themes.size(), 11);
        const themecatalog::Theme *nord = cat.find(QStringLiteral("nord"));
        QCOMPARE(nord->name, QStringLiteral("Nord 2"));
        // The whole row is replaced: only the two roles of the override remain.
        QCOMPARE(nord->colors.size(), 2);
        QCOMPARE(cat.themes.last().name, QStringLiteral("Twice"));
        QVERIFY(!cat.find(QStringLiteral("NORD")));
        for (const QByteArray &bad : {QByteArray("not json"), QByteArray("[]"), QByteArray("{}")})
            QCOMPARE(themecatalog::load(bad).themes.size(), 10);
    }

    void markdownThemes()
    {
        const QByteArray doc
            = q("{'themes':[{'key':'k','fontSize':12.5,'fonts':['Inter','inter',' Segoe UI ',''],\n"
                "                "
                "'canvasColors':{'light':['#AABBCC','#aabbcc','#aabbcc','#aabbcc','#aabbcc'],\n"
                "                'dark':['#AABBCC',' #aabbcc "
                "','#aabbcc','#aabbcc','#aabbcc','#ABCDEF']},'future':1}]}");
        const mdthemecatalog::Theme t = mdthemecatalog::parse(doc).themes.first();
        QCOMPARE(t.fonts, (QStringList{"Inter", "Segoe UI"}));
        QCOMPARE(t.fontSize, 0);
        QVERIFY(t.canvasColors.light.isEmpty());
        QCOMPARE(t.canvasColors.dark.first(), QStringLiteral("#aabbcc"));
        QCOMPARE(t.canvasColors.dark.last(), QStringLiteral("#abcdef"));
        QCOMPARE(t.source.value(QLatin1String("future")).toInt(), 1);
        const QJsonObject out = mdthemecatalog::themeToJson(t);
        QCOMPARE(out.value(QLatin1String("future")).toInt(), 1);
        QVERIFY(
            !out.value(QLatin1String("canvasColors")).toObject().contains(QLatin1String("light")));
        mdthemecatalog::Theme fallback;
        fallback.font = QStringLiteral("Nope");
        fallback.fonts = {QStringLiteral("Nope2")};
        QCOMPARE(mdthemecatalog::familyFor(fallback), QStringLiteral("Nope"));
    }

    void canvasColors_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("size");
        const QByteArray six = q("['#000000','#111111','#222222','#333333','#444444','#555555']");
        QTest::newRow("six") << six << 6;
        QTest::newRow("five") << QByteArray(
            q("['#000000','#111111','#222222','#333333','#444444']"))
                              << 0;
        QTest::newRow("seven") << QByteArray(
            q("['#000000','#111111','#222222','#333333','#444444','#555555','#666666']"))
                               << 0;
        QTest::newRow("three digits")
            << QByteArray(q("['#000','#111111','#222222','#333333','#444444','#555555']")) << 0;
        QTest::newRow("number") << QByteArray(
            q("[7,'#111111','#222222','#333333','#444444','#555555']"))
                                << 0;
        QTest::newRow("not an array") << QByteArray(q("'#000000'")) << 0;
    }

    void canvasColors()
    {
        QFETCH(QByteArray, value);
        QFETCH(int, size);
        const QJsonDocument doc = QJsonDocument::fromJson("[" + value + "]");
        QCOMPARE(mdthemecatalog::readCanvasColors(doc.array().first()).size(), size);
    }

    void codeThemeColours()
    {
        const auto cat = codethemecatalog::parse(q("{'themes':[{'key':'k','dark':'yes','colors':{'"
                                                   "comment':'#112233','keyword':'nope'}}]}"));
        const codethemecatalog::Theme &t = cat.themes.first();
        QVERIFY(!t.dark);
        QCOMPARE(t.colors.paper, QString());
        const std::array<QColor, 6> d
            = {Qt::red, Qt::green, Qt::blue, Qt::cyan, Qt::magenta, Qt::yellow};
        const auto out = codethemecatalog::syntaxColors(t, d);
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

    void isNewer_data()
    {
        QTest::addColumn<QString>("candidate");
        QTest::addColumn<bool>("newer");
        QTest::newRow("shorter, higher") << "0.12" << true;
        QTest::newRow("same") << "0.11.0" << false;
        QTest::newRow("fourth part") << "0.11.0.1" << true;
        QTest::newRow("missing part is 0") << "0.11" << false;
        QTest::newRow("older") << "0.10.9" << false;
        QTest::newRow("suffix") << "1.0-rc1" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("two-digit part") << "0.11.10" << true;
    }

    void isNewer()
    {
        QFETCH(QString, candidate);
        QFETCH(bool, newer);
        QCOMPARE(updatefeed::isNewer(QStringLiteral("0.11.0"), candidate), newer);
    }

    void feedEntryAndHashes()
    {
        const updatefeed::Entry e = updatefeed::parse(
            q("{'version':'0.12.0','name':'Doze','url':'https://x/dl','notes':7}"));
        QCOMPARE(e.version, QStringLiteral("0.12.0"));
        QCOMPARE(e.name, QStringLiteral("Doze"));
        QCOMPARE(e.notes, QString());
        QCOMPARE(updatefeed::parse(q("{'version':12}")).version, QString());
        QCOMPARE(updatefeed::parse("not json").version, QString());

        const auto hashes = updatefeed::catalogHashes(
            q("{'catalogs':{'themes.json':' ABC ','tools.json':{'sha256':'def'},'x.json':'',\n"
              "                'y.json':{'hash':'1'},'z.json':{'sha256':'  '},'n.json':5}}"));
        QCOMPARE(hashes.size(), 2);
        QCOMPARE(hashes.value(QStringLiteral("themes.json")), QStringLiteral("abc"));
        QCOMPARE(hashes.value(QStringLiteral("tools.json")), QStringLiteral("def"));
        QVERIFY(updatefeed::catalogHashes("[1]").isEmpty());
    }
};

QTEST_MAIN(TestCatalogs)
#include "tst_catalogs.moc"
