#include "academic/frontpages/pretextual.h"

#include <QtTest>

class TestPretextual : public QObject
{
    Q_OBJECT

private slots:
    void markers_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("kind");
        QTest::newRow("cover") << "[capa]" << 1;
        QTest::newRow("cover, english, double") << "  [[ Cover ]] " << 1;
        QTest::newRow("title page") << "[folha de rosto]" << 2;
        QTest::newRow("approval") << QString::fromUtf8("[[Folha de Aprovação]]") << 3;
        QTest::newRow("approval, plain letters") << "[folha de aprovacao]" << 3;
        QTest::newRow("approval, english") << "[approval page]" << 3;
        QTest::newRow("not a marker") << "capa" << 0;
        QTest::newRow("with text") << "[capa] e mais" << 0;
    }
    void markers()
    {
        QFETCH(QString, line);
        QFETCH(int, kind);
        QCOMPARE(academic::pretextualKind(line), kind);
    }
};

QTEST_MAIN(TestPretextual)
#include "tst_pretextual.moc"
