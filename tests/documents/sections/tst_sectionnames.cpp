#include "documents/sections/sectionnames.h"

#include <QtTest>

class TestSectionNames : public QObject
{
    Q_OBJECT

private slots:
    void folding()
    {
        QCOMPARE(academic::foldHeading(QStringLiteral("  **Seção** ")), QStringLiteral("secao"));
        QCOMPARE(academic::foldHeading(QString::fromUtf8("Й")), QString::fromUtf8("й"));
    }

    void generatedBlockHeadings_data()
    {
        QTest::addColumn<QString>("heading");
        QTest::addColumn<bool>("references");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("matches");
        QTest::newRow("contents name") << QString::fromUtf8("Sumário") << false << "" << true;
        QTest::newRow("contents asked for references")
            << QString::fromUtf8("Sumário") << true << "" << false;
        QTest::newRow("references")
            << QString::fromUtf8("Referências Bibliográficas") << true << "" << true;
        QTest::newRow("own title") << "Lista geral" << false << "lista GERAL" << true;
        QTest::newRow("empty") << "  " << false << "" << false;
        QTest::newRow("other") << "Introdução" << false << "Sumário" << false;
    }
    void generatedBlockHeadings()
    {
        QFETCH(QString, heading);
        QFETCH(bool, references);
        QFETCH(QString, title);
        QFETCH(bool, matches);
        QCOMPARE(academic::isGeneratedBlockHeading(heading, references, title), matches);
    }
};

QTEST_MAIN(TestSectionNames)
#include "tst_sectionnames.moc"
