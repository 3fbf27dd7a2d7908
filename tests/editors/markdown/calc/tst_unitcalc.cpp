#include "editors/markdown/calc/codelinescanner.h"
#include "editors/markdown/calc/unitcalc.h"

#include <QtTest>

#include <ctime>

class TestUnitcalc : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        qputenv("TZ", "UTC");
        tzset();
        QLocale::setDefault(QLocale(QStringLiteral("pt_BR")));
    }

    void results_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("result");
        const QString pm = QString(" ") + QChar(0x00B1) + " ";
        const QString dot(QChar(0x00B7));
        QTest::newRow("sum") << "2 + 3 ="
                             << "5";
        QTest::newRow("decimal commas") << "1,5 + 2,25 ="
                                        << "3,75";
        QTest::newRow("exponent") << "2E-3 ="
                                  << "0,002";
        QTest::newRow("lengths") << "2 km + 300 m ="
                                 << "2,3 km";
        QTest::newRow("speed") << "10 km / 2 h ="
                               << "5 km/h";
        QTest::newRow("arrow conversion") << "36 km/h -> m/s ="
                                          << "10 m/s";
        QTest::newRow("temperature")
            << QString::fromUtf8("98,6 °F -> °C =") << QString::fromUtf8("37 °C");
        QTest::newRow("pressure") << "1 atm in mmHg ="
                                  << "760 mmHg";
        QTest::newRow("conversion with em") << "100 km/h em m/s ="
                                            << "27,7778 m/s";
        QTest::newRow("kelvin to celsius")
            << QString::fromUtf8("300 K to °C =") << QString::fromUtf8("26,85 °C");
        QTest::newRow("power") << "2^10 =" << QLocale().toString(1024.0, 'g', 6);
        QTest::newRow("sign after power") << "-2^2 ="
                                          << "-4";
        QTest::newRow("negative exponent") << "2 ^ -1 ="
                                           << "0,5";
        QTest::newRow("double star power") << "3**2 ="
                                           << "9";
        QTest::newRow("speed of light") << "c ="
                                        << "2,9979e+08 m/s";
        QTest::newRow("gravity") << "g ="
                                 << "9,80665 m/s^2";
        QTest::newRow("grams") << "5 g ="
                               << "5 g";
        QTest::newRow("unit alone") << "kg ="
                                    << "1 kg";
        QTest::newRow("constant over two") << "eps0 / 2 ="
                                           << "4,4271e-12 s^4" + dot + "A^2/kg" + dot + "m^3";
        QTest::newRow("uncertainties")
            << QString::fromUtf8("10 ± 0,5 m + 5 ± 0,5 m =") << "15,00" + pm + "0,71 m";
        QTest::newRow("plus-minus") << "3 +- 0,2 ="
                                    << "3,00" + pm + "0,20";
        QTest::newRow("after an equals sign") << "x = 2 + 3 ="
                                              << "5";
        QTest::newRow("list item") << "- 4 + 5 ="
                                   << "9";
        QTest::newRow("ordered item") << "1. 3 + 4 ="
                                      << "7";
        QTest::newRow("quote") << "> 3 + 4 ="
                               << "7";
        QTest::newRow("heading") << "# 3 + 4 ="
                                 << "7";
        QTest::newRow("task") << "- [x] 3 + 4 ="
                              << "7";
        QTest::newRow("parentheses") << "(1 + 2) * 3 ="
                                     << "9";
        QTest::newRow("parenthesised sum with a unit") << "(1 + 2) m ="
                                                       << "3 m";
        QTest::newRow("area") << "3 m * 4 m ="
                              << "12 m^2";
        QTest::newRow("cancel units") << "6 m / 2 m ="
                                      << "3";
        QTest::newRow("dimensionless with unit") << "2 * 3 m ="
                                                 << "6 m";
        QTest::newRow("per hour") << "120 km / 1 h in km/min ="
                                  << "2 km/min";
        QTest::newRow("small number") << "0,00001 ="
                                      << "1,0000e-05";
        QTest::newRow("big number") << "12345678 ="
                                    << "1,2346e+07";
        QTest::newRow("zero") << "2 - 2 ="
                              << "0";
        QTest::newRow("third") << "1/3 ="
                               << "0,333333";
        QTest::newRow("hours as unit after a number") << "2 h in min ="
                                                      << "120 min";
        QTest::newRow("hectopascal") << "1 hPa in Pa ="
                                     << "100 Pa";
        QTest::newRow("trailing blanks kept out") << "2 + 2 =   "
                                                  << "4";
    }
    void results()
    {
        QFETCH(QString, line);
        QFETCH(QString, result);
        const unitcalc::LineResult r = unitcalc::evaluate(line);
        QCOMPARE(r.status, int(unitcalc::Result));
        QCOMPARE(r.text, result);
        QCOMPARE(r.insertAt, int(line.trimmed().size() + line.indexOf(line.trimmed())));
    }

    void reportedErrors_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("message");
        QTest::newRow("add") << "1 m + 1 s ="
                             << QString::fromUtf8(
                                    "não dá para somar m e s: são grandezas diferentes.");
        QTest::newRow("subtract") << "1 kg - 1 s ="
                                  << QString::fromUtf8(
                                         "não dá para subtrair kg e s: são grandezas diferentes.");
        QTest::newRow("convert") << "5 m to s ="
                                 << QString::fromUtf8(
                                        "não dá para converter m e s: são grandezas diferentes.");
        QTest::newRow("convert to a composed unit")
            << "2 m in km/h ="
            << QString::fromUtf8("não dá para converter m e km/h: são grandezas diferentes.");
        QTest::newRow("dimension text of a constant")
            << "c + 1 m ="
            << QString::fromUtf8("não dá para somar m/s e m: são grandezas diferentes.");
    }
    void reportedErrors()
    {
        QFETCH(QString, line);
        QFETCH(QString, message);
        const unitcalc::LineResult r = unitcalc::evaluate(line);
        QCOMPARE(r.status, int(unitcalc::Error));
        QCOMPARE(r.text, message);
        QCOMPARE(r.insertAt, int(line.size()));
    }

    void silentLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::newRow("chained power") << "2^3^2 =";
        QTest::newRow("division by zero") << "1/0 =";
        QTest::newRow("zero to a negative power") << "0^-1 =";
        QTest::newRow("overflow") << "10^400 =";
        QTest::newRow("open parenthesis") << "3 + (4 =";
        QTest::newRow("words") << "Total: 5 =";
        QTest::newRow("double equals") << "5 ==";
        QTest::newRow("backtick") << "`2 + 3` =";
        QTest::newRow("dollar") << "$2 + 3 =";
        QTest::newRow("conversion without unit") << "5 in =";
        QTest::newRow("no equals") << "2 + 3";
        QTest::newRow("empty expression") << "x = =";
        QTest::newRow("dangling uncertainty") << QString::fromUtf8("3 ± =");
        QTest::newRow("fractional exponent") << "2^0.5 =";
        QTest::newRow("missing exponent") << "2^ =";
        QTest::newRow("unknown name") << "5 parsecs + 2 =";
        QTest::newRow("grouped thousands") << "1.000,5 =";
        QTest::newRow("huge exponent digits") << "2^99999999999 =";
        QTest::newRow("not a unit") << "5 m2 =";
        QTest::newRow("Greek mu") << QString("1 ") + QChar(0x03BC) + "m =";
        QTest::newRow("empty") << "";
        QTest::newRow("equals alone") << "=";
    }
    void silentLines()
    {
        QFETCH(QString, line);
        const unitcalc::LineResult r = unitcalc::evaluate(line);
        QCOMPARE(r.status, int(unitcalc::NoCalculation));
        QVERIFY(r.text.isEmpty());
        QCOMPARE(r.insertAt, -1);
    }

    void nestingLimit()
    {
        const QString deep64 = QString(64, u'(') + "1" + QString(64, u')') + " =";
        QCOMPARE(unitcalc::evaluate(deep64).text, QString("1"));
        const QString deep65 = QString(65, u'(') + "1" + QString(65, u')') + " =";
        QCOMPARE(unitcalc::evaluate(deep65).status, int(unitcalc::NoCalculation));
    }

    void fillResults()
    {
        const QString text = "Distância = 10 km / 2 h =\n"
                             "\n"
                             "```\n"
                             "2 + 2 =\n"
                             "```\n"
                             "\n"
                             "    3 + 3 =\n"
                             "\n"
                             "- item\n"
                             "\n"
                             "    4 + 4 =\n"
                             "1 m + 1 s = \n"
                             "5 ==";
        const QString filled = unitcalc::fillResults(text);
        const QStringList lines = filled.split('\n');
        QCOMPARE(lines[0], QString::fromUtf8("Distância = 10 km / 2 h = 5 km/h"));
        QCOMPARE(lines[3], QString("2 + 2 ="));
        QCOMPARE(lines[6], QString("    3 + 3 ="));
        QCOMPARE(lines[10], QString("    4 + 4 = 8"));
        QCOMPARE(
            lines[11],
            QString::fromUtf8("1 m + 1 s = não dá para somar m e s: são grandezas diferentes. "));
        QCOMPARE(lines[12], QString("5 =="));
        QCOMPARE(unitcalc::fillResults("no calculations here"), QString("no calculations here"));
    }

    void codeLines()
    {
        unitcalc::CodeLineScanner s;
        QVERIFY(!s.isCode("paragraph"));
        QVERIFY(!s.isCode("    continues the paragraph"));
        QVERIFY(!s.isCode(""));
        QVERIFY(s.isCode("\tindented code"));
        QVERIFY(s.isCode(""));
        QVERIFY(s.isCode("      still code"));
        QVERIFY(!s.isCode("text"));
        QVERIFY(s.isCode("~~~"));
        QVERIFY(s.isCode("inside"));
        QVERIFY(s.isCode("~~~"));
        QVERIFY(!s.isCode("1. item"));
        QVERIFY(!s.isCode(""));
        QVERIFY(!s.isCode("      item text")); // below the item's content column + 4
        QVERIFY(!s.isCode(""));
        QVERIFY(s.isCode("           code in the item"));
        QVERIFY(s.isCode(""));
        QVERIFY(!s.isCode("after")); // closes the list
        QVERIFY(!s.isCode(""));
        QVERIFY(s.isCode("    indented again"));
    }
};

QTEST_GUILESS_MAIN(TestUnitcalc)
#include "tst_unitcalc.moc"
