#include "academic/bibliography/bibformat.h"

#include <QtTest>

class TestBibFormat : public QObject
{
    Q_OBJECT

private slots:
    void keys_data()
    {
        QTest::addColumn<QString>("citation");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("two parts") << QString::fromUtf8("see @smith2020, p. 3; -@doe2019")
                                   << QStringList{"smith2020", "doe2019"};
        QTest::newRow("trailing dot") << "@key." << QStringList{"key"};
        QTest::newRow("no at") << "p. 3" << QStringList{};
        QTest::newRow("repeats kept") << "@a; @a" << QStringList{"a", "a"};
    }
    void keys()
    {
        QFETCH(QString, citation);
        QFETCH(QStringList, keys);
        QCOMPARE(bibformat::citationKeys(citation), keys);
    }
};

QTEST_MAIN(TestBibFormat)
#include "tst_bibformat.moc"
