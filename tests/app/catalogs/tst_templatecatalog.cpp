#include "app/catalogs/templatecatalog.h"

#include <QtTest>

class TestTemplateCatalog : public QObject
{
    Q_OBJECT

private slots:
    void fileNameFor_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("file");
        QTest::newRow("plain") << "tcc"
                               << "tcc.json";
        QTest::newRow("underscore") << "abnt_tcc"
                                    << "abnt_tcc.json";
        QTest::newRow("locale") << "pt_BR"
                                << "pt_BR.json";
        QTest::newRow("digit") << "tcc2"
                               << "";
        QTest::newRow("hyphen") << "pt-BR"
                                << "";
        QTest::newRow("dot") << "a.b"
                             << "";
        QTest::newRow("space") << "a b"
                               << "";
        QTest::newRow("accented") << "ação"
                                  << "";
        QTest::newRow("traversal") << "../x"
                                   << "";
        QTest::newRow("empty") << ""
                               << "";
    }

    void fileNameFor()
    {
        QFETCH(QString, id);
        QFETCH(QString, file);
        QCOMPARE(templatecatalog::fileNameFor(id), file);
    }

    void parse()
    {
        const QByteArray doc = R"({"templates": [
            {"name": "  Resumo  ", "description": " d ", "group": " G ", "body": "\n\n# R\n\n"},
            {"name": "a/b", "body": "x"},
            {"name": "tab\there", "body": "x"},
            {"name": "Sem corpo"},
            {"name": 5, "body": "x"},
            "text",
            {"name": "Ata", "body": "b", "extra": 1}
        ]})";
        const QList<templatecatalog::Template> list = templatecatalog::parse(doc);
        QCOMPARE(list.size(), 2);
        QCOMPARE(list.at(0).name, QStringLiteral("Resumo"));
        QCOMPARE(list.at(0).description, QStringLiteral("d"));
        QCOMPARE(list.at(0).group, QStringLiteral("G"));
        QCOMPARE(list.at(0).body, QStringLiteral("\n\n# R\n\n"));
        QCOMPARE(list.at(1).name, QStringLiteral("Ata"));
        QVERIFY(list.at(1).group.isEmpty());

        QVERIFY(templatecatalog::parse(R"([{"name":"a","body":"b"}])").isEmpty());
        QVERIFY(templatecatalog::parse(R"({"templates": {}})").isEmpty());
        QVERIFY(templatecatalog::parse("{broken").isEmpty());
        QVERIFY(templatecatalog::parse(QByteArray()).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestTemplateCatalog)
#include "tst_templatecatalog.moc"
