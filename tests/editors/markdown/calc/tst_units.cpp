#include "editors/markdown/calc/units.h"

#include <QtTest>

#include <ctime>

using namespace unitcalc;

namespace {

const QString dot(QChar(0x00B7));

Quantity withText(const QString &text)
{
    Quantity q;
    q.unitText = text;
    return q;
}

} // namespace

class TestUnits : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        qputenv("TZ", "UTC");
        tzset();
        QLocale::setDefault(QLocale(QStringLiteral("pt_BR")));
    }

    void lookups_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("found");
        QTest::addColumn<double>("factor");
        QTest::newRow("kg") << "kg" << true << 1.0;
        QTest::newRow("g") << "g" << true << 0.001;
        QTest::newRow("t") << "t" << true << 1000.0;
        QTest::newRow("kt") << "kt" << false << 0.0;
        QTest::newRow("hPa") << "hPa" << true << 100.0;
        QTest::newRow("ha") << "ha" << true << 10000.0;
        QTest::newRow("h") << "h" << true << 3600.0;
        QTest::newRow("micro sign") << QString(QChar(0x00B5)) + "m" << true << 1e-6;
        QTest::newRow("um") << "um" << true << 1e-6;
        QTest::newRow("Greek mu") << QString(QChar(0x03BC)) + "m" << false << 0.0;
        QTest::newRow("omega is no prefix") << QString(QChar(0x03A9)) + "m" << false << 0.0;
        QTest::newRow("kilo-ohm") << "k" + QString(QChar(0x03A9)) << true << 1000.0;
        QTest::newRow("ohm sign") << QString(QChar(0x2126)) << false << 0.0;
        QTest::newRow("mmHg whole") << "mmHg" << true << 133.322387415;
        QTest::newRow("min whole") << "min" << true << 60.0;
        QTest::newRow("cd whole") << "cd" << true << 1.0;
        QTest::newRow("Pa whole") << "Pa" << true << 1.0;
        QTest::newRow("Gy whole") << "Gy" << true << 1.0;
        QTest::newRow("mL") << "mL" << true << 1e-6;
        QTest::newRow("kWh") << "kWh" << true << 3.6e6;
        QTest::newRow("MeV") << "MeV" << true << 1.602176634e-13;
        QTest::newRow("kmin") << "kmin" << false << 0.0;
        QTest::newRow("mmi") << "mmi" << false << 0.0;
        QTest::newRow("case matters") << "KG" << false << 0.0;
    }
    void lookups()
    {
        QFETCH(QString, name);
        QFETCH(bool, found);
        QFETCH(double, factor);
        const UnitInfo u = lookupUnit(name);
        QCOMPARE(u.found, found);
        if (found)
            QVERIFY(qFuzzyCompare(u.factor, factor));
    }

    void temperatures()
    {
        const UnitInfo c = lookupUnit(QString::fromUtf8("°C"));
        QVERIFY(c.found);
        QCOMPARE(c.offset, 273.15);
        Quantity q;
        q.value = 20 * c.factor + c.offset;
        QCOMPARE(q.value, 293.15);
        q.unitText = QString::fromUtf8("°C");
        q.displayFactor = c.factor;
        q.displayOffset = c.offset;
        q.dims = c.dims;
        QCOMPARE(formatResult(q), QString::fromUtf8("20 °C"));
        QVERIFY(!lookupUnit(QString::fromUtf8("k°C")).found);
    }

    void constants()
    {
        QVERIFY(findConstant("k_B").found);
        QCOMPARE(findConstant("c").value, 299792458.0);
        QVERIFY(!findConstant("C").found);
        QCOMPARE(dimensionText(findConstant("R").dims),
                 "kg" + dot + "m^2/s^2" + dot + "K" + dot + "mol");
        QCOMPARE(dimensionText(findConstant("N_A").dims), QString("1/mol"));
        QCOMPARE(dimensionText(Dimension()), QString());
    }

    void exponents()
    {
        QCOMPARE(withExponent("m", 0), QString());
        QCOMPARE(withExponent("m", 1), QString("m"));
        QCOMPARE(withExponent("m", -2), QString("m^-2"));
    }

    void combinations()
    {
        QCOMPARE(combineUnitText(withText("km/h"), withText("h"), dot), QString("km"));
        QCOMPARE(combineUnitText(withText("m/s"), withText("s"), "/"), QString("m/s^2"));
        QCOMPARE(combineUnitText(withText("m"), withText("m"), "/"), QString());
        QCOMPARE(combineUnitText(withText("kg"), withText("m/s"), "/"), "kg" + dot + "s/m");
        QCOMPARE(combineUnitText(withText("km"), withText("m"), dot), "km" + dot + "m");
        QCOMPARE(combineUnitText(withText(""), withText("s"), "/"), QString("1/s"));
        QCOMPARE(combineUnitText(withText(""), withText("s"), dot), QString("s"));
        QCOMPARE(combineUnitText(withText("s"), withText(""), "/"), QString("s"));
        QCOMPARE(combineUnitText(withText(""), withText(""), dot), QString());
        QCOMPARE(combineUnitText(withText("1/s"), withText("m"), dot), QString("m/s"));
        // A text the calculator never builds is joined unchanged.
        QCOMPARE(combineUnitText(withText("m^x"), withText("s"), "/"), QString("m^x/s"));
    }

    void powers()
    {
        QCOMPARE(powerUnitText("m", 2), QString("m^2"));
        QCOMPARE(powerUnitText("km/h", 2), QString("km^2/h^2"));
        QCOMPARE(powerUnitText("m/s", -1), QString("s/m"));
        QCOMPARE(powerUnitText("m", 1), QString("m"));
        QCOMPARE(powerUnitText("m", 0), QString());
        QCOMPARE(powerUnitText("", 3), QString());
    }

    void results_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("uncertainty");
        QTest::addColumn<QString>("text");
        const QString pm = QString(" ") + QChar(0x00B1) + " ";
        QTest::newRow("three decimals") << 19.62 << 0.05 << "19,620" + pm + "0,050";
        QTest::newRow("one decimal") << 100.0 << 3.0 << "100,0" + pm + "3,0";
        QTest::newRow("no decimals") << 100.0 << 30.0 << "100" + pm + "30";
        QTest::newRow("six decimals") << 1.23456 << 0.00001 << "1,234560" + pm + "0,000010";
        QTest::newRow("large") << 12345678.0 << 0.0 << "1,2346e+07";
        QTest::newRow("small") << 0.00001 << 0.0 << "1,0000e-05";
        QTest::newRow("at the small edge") << 0.0001 << 0.0 << "0,0001";
        QTest::newRow("third") << 1.0 / 3 << 0.0 << "0,333333";
        QTest::newRow("zero") << 0.0 << 0.0 << "0";
        QTest::newRow("grouping") << 1234.5 << 0.0 << "1.234,5";
        QTest::newRow("decimal comma") << 2.5 << 0.0 << "2,5";
    }
    void results()
    {
        QFETCH(double, value);
        QFETCH(double, uncertainty);
        QFETCH(QString, text);
        Quantity q;
        q.value = value;
        q.uncertainty = uncertainty;
        QCOMPARE(formatResult(q), text);
    }

    void resultUnits()
    {
        Quantity q;
        q.value = 3;
        q.dims = lookupUnit("m").dims.minus(lookupUnit("s").dims);
        QCOMPARE(formatResult(q), QString("3 m/s"));
        q.unitText = "km/h";
        q.displayFactor = 1000.0 / 3600.0;
        QCOMPARE(formatResult(q), QString("10,8 km/h"));
        q.displayFactor = 0; // a zero factor counts as one
        QCOMPARE(formatResult(q), QString("3 km/h"));
    }
};

QTEST_GUILESS_MAIN(TestUnits)
#include "tst_units.moc"
