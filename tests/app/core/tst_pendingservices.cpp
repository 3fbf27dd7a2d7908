#include "app/core/pendingservices.h"

#include <QtTest>

// Stand-ins of services not built yet must not leave the program in a half state.
class TestPendingServices : public QObject
{
    Q_OBJECT

private slots:
    // Without the language dialog, a language the program has no translation for would give
    // Portuguese texts with English buttons and 12-hour times: Portuguese is taken instead.
    void interfaceLanguageNeedsItsTranslation_data()
    {
        QTest::addColumn<QString>("proposed");
        QTest::addColumn<QString>("taken");
        QTest::newRow("portuguese") << "pt_BR" << "pt_BR";
        QTest::newRow("english, not shipped") << "en" << "pt_BR";
        QTest::newRow("german, not shipped") << "de" << "pt_BR";
    }
    void interfaceLanguageNeedsItsTranslation()
    {
        QFETCH(QString, proposed);
        QFETCH(QString, taken);
        QCOMPARE(pendingservices::askInterfaceLanguage(proposed), taken);
    }
};

QTEST_MAIN(TestPendingServices)
#include "tst_pendingservices.moc"
